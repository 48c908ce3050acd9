/*
 * Carries out the commands of a signed-in player and builds the shared refusal outcomes. Each
 * command checks its inputs in a fixed order and returns the first refusal, with a code and
 * message, without changing anything. Once every check passes it calls commandApplied, then
 * changes cash, cars, lots and news through World's private helpers, and reports money, experience
 * or a car id in the Outcome. recentReporters answers a query but also prunes the player's old
 * reports.
 */
#include <algorithm>

#include "world/catalogue.h"
#include "world/markup.h"
#include "world/model.h"

namespace world {

Outcome badRequest() {
    return Outcome{kBadRequest, 0, 0, "请求有误。"};
}

Outcome notAFriend() {
    return Outcome{"-31035", 0, 0, "他现在还不是您的好友。"};
}

// Bumping version_ makes pages built for the older version stale. applied is indexed by the
// Command enum's order.
void World::commandApplied(uint32_t player, Command command) {
    ++version_;
    ++players_[player].applied[static_cast<size_t>(command)];
}

Outcome World::park(uint32_t player, uint64_t carId, uint64_t lotUin, int64_t place) {
    Outcome out;
    uint32_t carIndex = findCar(carId);
    uint32_t lot = findPlayer(lotUin);
    // The order of the checks decides which code a client sees: ownership first, then the lot,
    // then the place, then whether the car already stands in that lot.
    if (carIndex == kNobody || cars_[carIndex].owner != player)
        return Outcome{"-31001", 0, 0, "这不是您的车。"};
    if (lot == kNobody || lot == player || !areFriends(player, lot) || !players_[lot].hasLot)
        return Outcome{"-31003", 0, 0, "只能停在好友的车位。"};
    // Places below 2 are refused, so a player's own parking never takes the love place.
    if (place < 2 || place > kPlaces ||
        players_[lot].places[static_cast<size_t>(place - 1)] != kNobody)
        return Outcome{"-31002", 0, 0, "这个车位不能停车。"};
    Car& car = cars_[carIndex];
    // Any place in the same lot is refused, not just the same place.
    if (car.lot == lot)
        return Outcome{"-31004", 0, 0, "您的车已经停在这里了。"};
    commandApplied(player, Command::Park);
    // Moving a parked car collects what it earned where it stood.
    if (car.lot != kNobody)
        out.money = collectAndGoHome(carIndex);
    out.experience = kParkExperience;
    parkAt(carIndex, lot, static_cast<int>(place), now());
    Player& me = players_[player];
    me.experience += out.experience;
    addNews(players_[lot].lotNews, arrivalNews(car));
    addNews(me.carNews, parkedNews(car, out.money));
    // Only a simulated lot owner is scheduled to come by and ticket the car or drive it home.
    scheduleLotOwnerVisit(carIndex);
    return out;
}

Outcome World::ticket(uint32_t player, uint64_t carId, uint64_t ownerUin, int64_t place,
                      int64_t type, const std::string& words) {
    // The type is checked before anything else, so a bad type gives the bad-request code even for
    // a car that has left.
    if (type != 0 && type != 1)
        return badRequest();
    if (place == 1)
        return Outcome{"-31023", 0, 0, "爱心车位，无法贴条。"};
    Player& me = players_[player];
    if (!me.hasLot)
        return Outcome{"-3990", 0, 0, "您还没有开通停车位。"};
    // The car is looked up by its place in the player's own lot. A place outside 2 to 4 finds
    // nobody and is refused as a car that has left.
    uint32_t carIndex =
        place >= 2 && place <= kPlaces ? me.places[static_cast<size_t>(place - 1)] : kNobody;
    // Both the car id and its owner's uin must match the car standing there now. A command from an
    // older page fails if the place has changed hands since.
    if (carIndex == kNobody || cars_[carIndex].id != carId ||
        players_[cars_[carIndex].owner].uin != ownerUin)
        return Outcome{"-31022", 0, 0, "该车已经开走啦"};
    commandApplied(player, Command::Ticket);
    Outcome out;
    out.money = ticketAway(carIndex, type, words);
    out.experience = kTicketExperience;
    return out;
}

Outcome World::report(uint32_t player, uint64_t carId, uint64_t lotUin, uint64_t ownerUin,
                      int64_t place) {
    uint32_t owner = findPlayer(ownerUin);
    if (owner == kNobody || owner == player || !areFriends(player, owner))
        return notAFriend();
    uint32_t carIndex = findCar(carId);
    uint32_t lot = findPlayer(lotUin);
    // The car must still stand exactly where the client saw it, with the same owner, lot and
    // place.
    if (carIndex == kNobody || lot == kNobody || cars_[carIndex].owner != owner ||
        cars_[carIndex].lot != lot || cars_[carIndex].place != place)
        return Outcome{"-31036", 0, 0, "该车已经开走啦"};
    Car& car = cars_[carIndex];
    // A car in one's own lot gets a ticket, not a report; a car that has not
    // stood long enough cannot be reported yet.
    if (lot == player || minutesStanding(car) < kReportableMinutes)
        return Outcome{"-31030", 0, 0, "操作失败请稍候再试!"};
    if (car.reportedBy(player))
        return Outcome{"-31034", 0, 0, "已经举报过一次了。"};
    commandApplied(player, Command::Report);
    Outcome out;
    out.money = fileReport(player, carIndex);
    out.experience = kReportExperience;
    return out;
}

const CarModelInfo* World::modelWithinReach(uint32_t player, int64_t model, int64_t colour,
                                            const std::string& verb, Outcome& refusal) const {
    // An unknown model or colour is refused before the level check, so the level message only ever
    // names a real model.
    const CarModelInfo* m = findCarModel(model);
    if (!m || !modelHasColour(*m, colour)) {
        refusal = Outcome{"-32003", 0, 0, "没有这种车型或颜色！"};
        return nullptr;
    }
    if (level(player) < m->level) {
        refusal =
            Outcome{"-32002", 0, 0,
                    "等级不够，需要达到" + std::to_string(m->level) + "级才能" + verb + "该车！"};
        return nullptr;
    }
    return m;
}

Outcome World::buy(uint32_t player, int64_t model, int64_t colour) {
    Outcome refusal;
    const CarModelInfo* m = modelWithinReach(player, model, colour, "购买", refusal);
    if (!m)
        return refusal;
    Player& me = players_[player];
    // Cash is checked before garage space, so a player short of cash who also has a full garage
    // sees the cash refusal.
    if (me.cash < m->price)
        return Outcome{"-32001", 0, 0, "现金不足，无法购买该车！"};
    if (me.cars.size() >= kCarsKept)
        return Outcome{"-32005", 0, 0, "车库已满，不能再买车了！"};
    commandApplied(player, Command::Buy);
    me.cash -= m->price;
    Outcome out;
    // The client is given the new car's id, not its index.
    out.carId = cars_[addCar(player, m->number, static_cast<int>(colour))].id;
    addNews(me.carNews, hexReferences("您买了一辆" + m->name + "。"));
    return out;
}

Outcome World::exchange(uint32_t player, int64_t model, int64_t colour, uint64_t carId) {
    uint32_t carIndex = findCar(carId);
    if (carIndex == kNobody || cars_[carIndex].owner != player)
        return Outcome{"-32004", 0, 0, "这不是您的车！"};
    Outcome refusal;
    const CarModelInfo* m = modelWithinReach(player, model, colour, "换购", refusal);
    if (!m)
        return refusal;
    Player& me = players_[player];
    // The old car is taken back at its price; only the difference is paid.
    int64_t cost = std::max<int64_t>(0, m->price - findCarModel(cars_[carIndex].model)->price);
    if (me.cash < cost)
        return Outcome{"-32001", 0, 0, "现金不足，无法换购该车！"};
    commandApplied(player, Command::Exchange);
    me.cash -= cost;
    Car& car = cars_[carIndex];
    car.model = m->number;
    car.colour = static_cast<int>(colour);
    addNews(me.carNews, hexReferences("您把车换成了" + m->name + "。"));
    Outcome out;
    out.carId = car.id;
    return out;
}

Outcome World::registerLot(uint32_t player) {
    Player& me = players_[player];
    if (me.hasLot)
        return Outcome{"-3021", 0, 0, "您已经开通了停车位。"};
    int64_t day = now() / kMinutesPerDay;
    // The quota counts per game day and resets when the day number changes. With one registration
    // a day, a second newcomer on the same day is refused until the next multiple of 1440 minutes.
    if (day != registrationDay_) {
        registrationDay_ = day;
        registrationsThatDay_ = 0;
    }
    if (registrationsThatDay_ >= setup_.registrationsPerDay)
        return Outcome{"-3020", 0, 0, "今天太火爆了，注册名额已经被抢光啦，请您明天再来吧！"};
    // Only registrations that succeed count against the day's quota.
    ++registrationsThatDay_;
    commandApplied(player, Command::Register);
    me.hasLot = true;
    me.registeredAt = now();
    me.cash = 10000;
    me.loveColour = 1 + static_cast<int>(random(7));
    // Every new lot starts with model 1 in that model's first colour.
    addCar(player, 1, findCarModel(1)->colours.front());
    befriend(player, demoPlayer());
    const auto& demoFriends = players_[demoPlayer()].friends;
    // Besides the demo player, the newcomer befriends at most three simulated friends of the demo
    // player, taken in the order of its sorted friends list.
    for (size_t k = 0, added = 0; k < demoFriends.size() && added < 3; ++k) {
        if (players_[demoFriends[k]].simulated) {
            befriend(player, demoFriends[k]);
            ++added;
        }
    }
    return Outcome{};
}

Outcome World::sendMessage(uint32_t player, uint64_t toUin, const std::string& words) {
    uint32_t to = findPlayer(toUin);
    if (to == kNobody || to == player || !areFriends(player, to))
        return notAFriend();
    // Length is counted in UTF-8 bytes, so 300 bytes hold about 100 Chinese characters.
    if (words.empty() || words.size() > 300)
        return Outcome{"-33001", 0, 0, "留言不能为空，也不能太长。"};
    commandApplied(player, Command::Message);
    // The message lands in the recipient's lot news, with the sender shown as a link.
    addNews(players_[to].lotNews, nickLink(player) + hexReferences("给您留言：" + words));
    return Outcome{};
}

std::vector<ReporterCount> World::recentReporters(uint32_t player) {
    auto& reports = players_[player].reportsReceived;
    int64_t since = now() - 7 * kMinutesPerDay;
    // Unlike recordReport, this drops every old entry wherever it sits.
    reports.erase(std::remove_if(reports.begin(), reports.end(),
                                 [since](const Report& r) { return r.minute < since; }),
                  reports.end());
    std::vector<ReporterCount> counts;
    // Counts keep the order of first appearance: reports by A, B, A give {A, 2}, {B, 1}. Each
    // report searches the counts linearly.
    for (const Report& r : reports) {
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const ReporterCount& c) { return c.reporter == r.reporter; });
        if (it == counts.end())
            counts.push_back(ReporterCount{r.reporter, 1});
        else
            ++it->times;
    }
    return counts;
}

} // namespace world
