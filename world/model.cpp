#include "world/model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/digest.h"
#include "world/catalogue.h"
#include "world/markup.h"

namespace world {

namespace {

// Game minute 0 is 2026-01-01 00:00; a new world starts on 1 December at 08:00.
constexpr int64_t kStartMinute = 334 * kMinutesPerDay + 8 * 60;
constexpr int64_t kEarliestLeave = 1000; // friends' cars stand at least this long
constexpr size_t kNewsKept = 40;
constexpr size_t kCarsKept = 12;
constexpr int64_t kParkExperience = 10;
constexpr int64_t kTicketExperience = 5;
constexpr int64_t kReportExperience = 3;

constexpr const char* kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
                                     "徐", "孙", "胡", "朱", "高", "林", "何", "郭", "马", "罗"};
constexpr const char* kGivenNames[] = {"小明", "晓红", "大伟", "丽丽", "志强", "秀英", "建国",
                                       "海燕", "俊杰", "静",   "磊",   "敏",   "子涵", "雨轩",
                                       "浩然", "思琪", "欣怡", "宇航", "佳怡", "梓萱"};
constexpr const char* kNickSuffixes[] = {"", "", "", "车神", "爱停车", "の车库", "123", "宝宝"};

} // namespace

World::World(const WorldSetup& setup)
    : setup_(setup), rng_(setup.seed), startMinute_(kStartMinute),
      startReal_(std::chrono::steady_clock::now()) {
    std::string digest = md5Thrice(setup.password);
    int friendCount = std::clamp(setup.friends, 0, 99999);
    players_.reserve(static_cast<size_t>(friendCount) + 3);

    uint32_t demo = addPlayer(setup.player, "停车达人");
    Player* me = &players_[demo];
    me->passwordDigest = digest;
    me->simulated = false;
    me->cash = 30000;
    me->experience = 2500;
    me->registeredAt = startMinute_ - 90 * kMinutesPerDay;
    me->loveColour = 5;

    // Two accounts that can sign in but have no lot yet, for the registration.
    for (uint64_t uin = setup.player + 1; newcomers_.size() < 2; ++uin) {
        if (playerByUin_.count(uin))
            continue;
        uint32_t index = addPlayer(uin, newcomers_.empty() ? "新来的" : "路过的");
        Player& p = players_[index];
        p.passwordDigest = digest;
        p.simulated = false;
        p.hasLot = false;
        newcomers_.push_back(index);
    }

    for (int i = 0; i < friendCount; ++i) {
        uint64_t uin;
        do {
            uin = 10000 + random(999990000);
        } while (playerByUin_.count(uin));
        std::string nick = std::string(kSurnames[random(std::size(kSurnames))]) +
                           kGivenNames[random(std::size(kGivenNames))] +
                           kNickSuffixes[random(std::size(kNickSuffixes))];
        uint32_t index = addPlayer(uin, std::move(nick));
        Player& p = players_[index];
        p.cash = 1000 + static_cast<int64_t>(random(200000));
        p.experience = 100 + static_cast<int64_t>(random(20000));
        p.registeredAt = startMinute_ - (30 + static_cast<int64_t>(random(700))) * kMinutesPerDay;
        p.dirty = random(5) == 0;
        p.loveColour = 1 + static_cast<int>(random(7));
    }

    // The demo player knows everybody; the friends form a ring in which each
    // knows the two before and the two after.
    uint32_t firstFriend = demo + 1 + static_cast<uint32_t>(newcomers_.size());
    uint32_t total = static_cast<uint32_t>(players_.size());
    for (uint32_t f = firstFriend; f < total; ++f) {
        befriend(demo, f);
        for (uint32_t step = 1; step <= 2; ++step) {
            uint32_t other = firstFriend + (f - firstFriend + step) % (total - firstFriend);
            if (other != f)
                befriend(f, other);
        }
    }

    me = &players_[demo]; // players_ is complete: the pointer stays valid from here
    // Cars: the demo player has four, each friend one to three.
    for (int model : {1, 6, 11, 16})
        addCar(demo, model, findCarModel(model)->colours.front());
    for (uint32_t f = firstFriend; f < total; ++f) {
        int count = 1 + static_cast<int>(random(3));
        for (int k = 0; k < count; ++k) {
            int model = pickModel(level(f));
            const auto& colours = findCarModel(model)->colours;
            addCar(f, model, colours[random(colours.size())]);
        }
    }

    // Fill the demo player's lot first, so that there is something to ticket
    // at once; nothing has stood 480 minutes yet.
    int place = 2;
    for (uint32_t f = firstFriend; f < total && place <= kPlaces; ++f, ++place)
        parkAt(players_[f].cars.front(), demo, place, startMinute_ - random(400));
    for (size_t k = 0; k < 2 && k < me->cars.size(); ++k) {
        uint32_t carIndex = me->cars[k];
        for (size_t attempt = 0; attempt < 8 && me->friends.size(); ++attempt) {
            uint32_t lot = me->friends[random(me->friends.size())];
            int free = 0;
            for (int q = 2; q <= kPlaces && !free; ++q)
                if (players_[lot].places[q - 1] == kNobody)
                    free = q;
            if (free) {
                parkAt(carIndex, lot, free, startMinute_ - random(400));
                break;
            }
        }
    }
    for (uint32_t c = 0; c < cars_.size(); ++c) {
        Car& car = cars_[c];
        if (!players_[car.owner].simulated)
            continue;
        if (car.lot == kNobody && random(4) != 0 && tryParkSomewhere(c))
            car.since = startMinute_ - static_cast<int64_t>(random(470));
        if (car.lot != kNobody) {
            schedule(c, car.since + kEarliestLeave + static_cast<int64_t>(random(1440)));
        } else {
            schedule(c, startMinute_ + 30 + static_cast<int64_t>(random(600)));
        }
    }

    // A few reports of the last days, so that the history has something to show.
    for (int k = 0; k < 3 && !me->friends.empty(); ++k) {
        uint32_t reporter = me->friends[random(me->friends.size())];
        int64_t when = startMinute_ - 1 - static_cast<int64_t>(random(6 * kMinutesPerDay));
        me->reportsReceived.push_back(Report{when, reporter});
    }
    std::sort(me->reportsReceived.begin(), me->reportsReceived.end(),
              [](const Report& a, const Report& b) { return a.minute < b.minute; });
}

uint32_t World::addPlayer(uint64_t uin, std::string nick) {
    uint32_t index = static_cast<uint32_t>(players_.size());
    Player p;
    p.uin = uin;
    p.nick = std::move(nick);
    p.registeredAt = startMinute_;
    players_.push_back(std::move(p));
    playerByUin_[uin] = index;
    return index;
}

uint32_t World::addCar(uint32_t owner, int model, int colour) {
    uint32_t index = static_cast<uint32_t>(cars_.size());
    Car car;
    car.id = 2000001 + nextCarId_++;
    car.model = model;
    car.colour = colour;
    car.owner = owner;
    car.since = now();
    cars_.push_back(std::move(car));
    carById_[cars_.back().id] = index;
    players_[owner].cars.push_back(index);
    return index;
}

void World::befriend(uint32_t a, uint32_t b) {
    auto link = [](std::vector<uint32_t>& list, uint32_t who) {
        auto it = std::lower_bound(list.begin(), list.end(), who);
        if (it == list.end() || *it != who)
            list.insert(it, who);
    };
    link(players_[a].friends, b);
    link(players_[b].friends, a);
}

int World::pickModel(int playerLevel) {
    std::vector<int> affordable;
    for (const CarModelInfo& m : carModels())
        if (m.level <= playerLevel)
            affordable.push_back(m.number);
    return affordable.empty() ? 1 : affordable[random(affordable.size())];
}

int64_t World::now() const {
    if (eventMinute_ >= 0)
        return eventMinute_;
    auto elapsed = std::chrono::steady_clock::now() - startReal_;
    double minutes = std::chrono::duration<double>(elapsed).count() / 60.0 * setup_.speed;
    return startMinute_ + advanced_ + static_cast<int64_t>(std::floor(minutes));
}

void World::advance(int64_t minutes) {
    if (minutes > 0)
        advanced_ += minutes;
    settle();
}

void World::settle() {
    int64_t t = now();
    while (!schedule_.empty() && schedule_.top().at <= t) {
        Event e = schedule_.top();
        schedule_.pop();
        // A friend acts at its own minute, however late the clock comes to it.
        if (e.car < cars_.size() && cars_[e.car].turn == e.turn) {
            eventMinute_ = e.at;
            actOut(e.car);
            eventMinute_ = -1;
        }
    }
}

std::string World::timeText(int64_t minute) const {
    using namespace std::chrono;
    sys_days day = sys_days(year{2026} / January / 1) + days(minute / kMinutesPerDay);
    year_month_day ymd(day);
    int64_t inDay = minute % kMinutesPerDay;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u-%02u %02d:%02d", unsigned(ymd.month()),
                  unsigned(ymd.day()), static_cast<int>(inDay / 60), static_cast<int>(inDay % 60));
    return buffer;
}

std::string World::dateText(int64_t minute) const {
    using namespace std::chrono;
    sys_days day = sys_days(year{2026} / January / 1) + days(minute / kMinutesPerDay);
    year_month_day ymd(day);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return buffer;
}

uint32_t World::findPlayer(uint64_t uin) const {
    auto it = playerByUin_.find(uin);
    return it == playerByUin_.end() ? kNobody : it->second;
}

uint32_t World::findCar(uint64_t id) const {
    auto it = carById_.find(id);
    return it == carById_.end() ? kNobody : it->second;
}

bool World::areFriends(uint32_t a, uint32_t b) const {
    const auto& list = players_[a].friends;
    return std::binary_search(list.begin(), list.end(), b);
}

int World::level(uint32_t player) const {
    return 1 +
           static_cast<int>(std::sqrt(static_cast<double>(players_[player].experience) / 100.0));
}

int64_t World::carsValue(uint32_t player) const {
    int64_t total = 0;
    for (uint32_t c : players_[player].cars)
        total += findCarModel(cars_[c].model)->price;
    return total;
}

int64_t World::minutesStanding(const Car& car) const {
    return car.lot == kNobody ? 0 : std::max<int64_t>(0, now() - car.since);
}

bool World::lotIsFull(uint32_t player) const {
    const auto& places = players_[player].places;
    return std::all_of(places.begin() + 1, places.end(), [](uint32_t c) { return c != kNobody; });
}

void World::parkAt(uint32_t carIndex, uint32_t lot, int place, int64_t since) {
    Car& car = cars_[carIndex];
    car.lot = lot;
    car.place = place;
    car.since = since;
    car.lastLot = lot;
    car.reporters.clear();
    players_[lot].places[static_cast<size_t>(place - 1)] = carIndex;
}

void World::sendHome(uint32_t carIndex) {
    Car& car = cars_[carIndex];
    if (car.lot != kNobody)
        players_[car.lot].places[static_cast<size_t>(car.place - 1)] = kNobody;
    car.lot = kNobody;
    car.place = 0;
    car.since = now();
    car.reporters.clear();
}

bool World::tryParkSomewhere(uint32_t carIndex) {
    Car& car = cars_[carIndex];
    const auto& friends = players_[car.owner].friends;
    for (int attempt = 0; attempt < 4 && !friends.empty(); ++attempt) {
        uint32_t lot = friends[random(friends.size())];
        Player& host = players_[lot];
        if (!host.hasLot || lot == car.lastLot)
            continue;
        int first = 2 + static_cast<int>(random(3));
        for (int k = 0; k < 3; ++k) {
            int place = 2 + (first - 2 + k) % 3;
            if (host.places[static_cast<size_t>(place - 1)] == kNobody) {
                parkAt(carIndex, lot, place, now());
                return true;
            }
        }
        // A car in the lot's love colour may take the love place.
        if (host.places[0] == kNobody && host.loveColour == car.colour) {
            parkAt(carIndex, lot, 1, now());
            return true;
        }
    }
    return false;
}

void World::schedule(uint32_t carIndex, int64_t at) {
    Car& car = cars_[carIndex];
    ++car.turn;
    schedule_.push(Event{at, carIndex, car.turn});
}

void World::actOut(uint32_t carIndex) {
    Car& car = cars_[carIndex];
    if (car.lot != kNobody) {
        uint32_t lot = car.lot;
        Player& owner = players_[car.owner];
        int64_t earned = carEarnings(*findCarModel(car.model), now() - car.since);
        owner.cash += earned;
        owner.experience += kParkExperience;
        if (!players_[lot].simulated)
            addNews(players_[lot].lotNews,
                    nickLink(car.owner) +
                        hexReferences("开走了停在您车位的" + modelName(car) + "。"));
        sendHome(carIndex);
        if (random(4) == 0)
            reportAround(car.owner);
        if (random(3) != 0)
            tryParkSomewhere(carIndex);
    } else {
        tryParkSomewhere(carIndex);
    }
    if (car.lot != kNobody) {
        if (!players_[car.lot].simulated)
            addNews(players_[car.lot].lotNews,
                    nickLink(car.owner) +
                        hexReferences("把" + modelName(car) + "停在了您的车位。"));
        schedule(carIndex, now() + kEarliestLeave + static_cast<int64_t>(random(1440)));
    } else {
        // Lots are often full; an idle car tries again some hours later.
        schedule(carIndex, now() + 120 + static_cast<int64_t>(random(720)));
    }
}

// A friend now and then reports a car of one of its friends that has stood
// long enough in somebody else's lot.
void World::reportAround(uint32_t reporter) {
    for (uint32_t f : players_[reporter].friends) {
        for (uint32_t c : players_[f].cars) {
            Car& car = cars_[c];
            // A few reports per stand are enough: the demo player is everybody's
            // friend, and a hundred thousand reports of one car help nobody.
            if (car.lot == kNobody || car.lot == reporter || car.reporters.size() >= 3 ||
                minutesStanding(car) < kReportableMinutes)
                continue;
            if (std::find(car.reporters.begin(), car.reporters.end(), reporter) !=
                car.reporters.end())
                continue;
            car.reporters.push_back(reporter);
            recordReport(f, reporter);
            if (players_[f].simulated)
                return;
            addNews(players_[f].carNews,
                    nickLink(reporter) + hexReferences("举报了您停在" + players_[car.lot].nick +
                                                       "车位的" + modelName(car) + "。"));
            return;
        }
    }
}

void World::recordReport(uint32_t owner, uint32_t reporter) {
    // Only the last seven days count; older reports go as new ones come.
    auto& reports = players_[owner].reportsReceived;
    int64_t since = now() - 7 * kMinutesPerDay;
    auto kept = std::find_if(reports.begin(), reports.end(),
                             [since](const Report& r) { return r.minute >= since; });
    reports.erase(reports.begin(), kept);
    reports.push_back(Report{now(), reporter});
}

void World::addNews(std::vector<NewsItem>& feed, std::string markup) {
    feed.push_back(NewsItem{now(), std::move(markup)});
    if (feed.size() > kNewsKept)
        feed.erase(feed.begin(), feed.begin() + static_cast<long>(feed.size() - kNewsKept));
}

std::string World::nickLink(uint32_t player) const {
    return "<a href=\"javascript:;\" title=\"" + std::to_string(players_[player].uin) +
           "\">{ifni}" + hexReferences(players_[player].nick) + "{/if}</a>";
}

std::string World::modelName(const Car& car) const {
    return findCarModel(car.model)->name;
}

Outcome World::park(uint32_t player, uint64_t carId, uint64_t lotUin, int64_t place) {
    Outcome out;
    uint32_t carIndex = findCar(carId);
    uint32_t lot = findPlayer(lotUin);
    if (carIndex == kNobody || cars_[carIndex].owner != player)
        return Outcome{"-31001", 0, 0, "这不是您的车。"};
    if (lot == kNobody || lot == player || !areFriends(player, lot) || !players_[lot].hasLot)
        return Outcome{"-31003", 0, 0, "只能停在好友的车位。"};
    if (place < 2 || place > kPlaces ||
        players_[lot].places[static_cast<size_t>(place - 1)] != kNobody)
        return Outcome{"-31002", 0, 0, "这个车位不能停车。"};
    Car& car = cars_[carIndex];
    if (car.lot == lot)
        return Outcome{"-31004", 0, 0, "您的车已经停在这里了。"};
    // Moving a parked car collects what it earned where it stood.
    if (car.lot != kNobody)
        out.money = carEarnings(*findCarModel(car.model), now() - car.since);
    out.experience = kParkExperience;
    sendHome(carIndex);
    parkAt(carIndex, lot, static_cast<int>(place), now());
    Player& me = players_[player];
    me.cash += out.money;
    me.experience += out.experience;
    addNews(players_[lot].lotNews,
            nickLink(player) + hexReferences("把" + modelName(car) + "停在了您的车位。"));
    addNews(me.carNews, hexReferences("您把" + modelName(car) + "停在了") + nickLink(lot) +
                            hexReferences("的车位，收入" + std::to_string(out.money) + "金币。"));
    return out;
}

Outcome World::ticket(uint32_t player, uint64_t carId, uint64_t ownerUin, int64_t place,
                      int64_t type, const std::string& words) {
    if (type != 0 && type != 1)
        return Outcome{"-1002", 0, 0, "请求有误。"};
    if (place == 1)
        return Outcome{"-31023", 0, 0, "爱心车位，无法贴条。"};
    Player& me = players_[player];
    if (!me.hasLot)
        return Outcome{"-3990", 0, 0, "您还没有开通停车位。"};
    uint32_t carIndex =
        place >= 2 && place <= kPlaces ? me.places[static_cast<size_t>(place - 1)] : kNobody;
    if (carIndex == kNobody || cars_[carIndex].id != carId ||
        players_[cars_[carIndex].owner].uin != ownerUin)
        return Outcome{"-31022", 0, 0, "该车已经开走啦"};
    Car& car = cars_[carIndex];
    int64_t earned = carEarnings(*findCarModel(car.model), now() - car.since);
    Outcome out;
    out.money = type == 0 ? earned : earned / 2;
    out.experience = kTicketExperience;
    me.cash += out.money;
    me.experience += out.experience;
    players_[car.owner].cash += earned - out.money;
    addNews(players_[car.owner].carNews,
            hexReferences("您停在") + nickLink(player) +
                hexReferences("车位的" + modelName(car) + "被贴条，没收了" +
                              std::to_string(out.money) + "金币。" +
                              (words.empty() ? "" : "贴条留言：" + words.substr(0, 300))));
    addNews(me.lotNews, hexReferences("您给") + nickLink(car.owner) +
                            hexReferences("的" + modelName(car) + "贴了条，收入" +
                                          std::to_string(out.money) + "金币。"));
    sendHome(carIndex);
    if (players_[car.owner].simulated)
        schedule(carIndex, now() + 60 + static_cast<int64_t>(random(300)));
    return out;
}

Outcome World::report(uint32_t player, uint64_t carId, uint64_t lotUin, uint64_t ownerUin,
                      int64_t place) {
    uint32_t owner = findPlayer(ownerUin);
    if (owner == kNobody || owner == player || !areFriends(player, owner))
        return Outcome{"-31035", 0, 0, "他现在还不是您的好友。"};
    uint32_t carIndex = findCar(carId);
    uint32_t lot = findPlayer(lotUin);
    if (carIndex == kNobody || lot == kNobody || cars_[carIndex].owner != owner ||
        cars_[carIndex].lot != lot || cars_[carIndex].place != place)
        return Outcome{"-31036", 0, 0, "该车已经开走啦"};
    Car& car = cars_[carIndex];
    // A car in one's own lot gets a ticket, not a report; a car that has not
    // stood long enough cannot be reported yet.
    if (lot == player || minutesStanding(car) < kReportableMinutes)
        return Outcome{"-31030", 0, 0, "操作失败请稍候再试!"};
    if (std::find(car.reporters.begin(), car.reporters.end(), player) != car.reporters.end())
        return Outcome{"-31034", 0, 0, "已经举报过一次了。"};
    Outcome out;
    out.money = carEarnings(*findCarModel(car.model), minutesStanding(car)) / 5;
    out.experience = kReportExperience;
    car.reporters.push_back(player);
    players_[player].cash += out.money;
    players_[player].experience += out.experience;
    recordReport(owner, player);
    addNews(players_[owner].carNews,
            nickLink(player) + hexReferences("举报了您停在" + players_[lot].nick + "车位的" +
                                             modelName(car) + "。"));
    return out;
}

const CarModelInfo* World::modelWithinReach(uint32_t player, int64_t model, int64_t colour,
                                            const std::string& verb, Outcome& refusal) const {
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
    if (me.cash < m->price)
        return Outcome{"-32001", 0, 0, "现金不足，无法购买该车！"};
    if (me.cars.size() >= kCarsKept)
        return Outcome{"-32005", 0, 0, "车库已满，不能再买车了！"};
    me.cash -= m->price;
    Outcome out;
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
    if (day != registrationDay_) {
        registrationDay_ = day;
        registrationsThatDay_ = 0;
    }
    if (registrationsThatDay_ >= setup_.registrationsPerDay)
        return Outcome{"-3020", 0, 0, "今天太火爆了，注册名额已经被抢光啦，请您明天再来吧！"};
    ++registrationsThatDay_;
    me.hasLot = true;
    me.registeredAt = now();
    me.cash = 10000;
    me.loveColour = 1 + static_cast<int>(random(7));
    addCar(player, 1, findCarModel(1)->colours.front());
    befriend(player, demoPlayer());
    const auto& demoFriends = players_[demoPlayer()].friends;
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
        return Outcome{"-31035", 0, 0, "他现在还不是您的好友。"};
    if (words.empty() || words.size() > 300)
        return Outcome{"-33001", 0, 0, "留言不能为空，也不能太长。"};
    addNews(players_[to].lotNews, nickLink(player) + hexReferences("给您留言：" + words));
    return Outcome{};
}

std::vector<ReporterCount> World::recentReporters(uint32_t player) {
    auto& reports = players_[player].reportsReceived;
    int64_t since = now() - 7 * kMinutesPerDay;
    reports.erase(std::remove_if(reports.begin(), reports.end(),
                                 [since](const Report& r) { return r.minute < since; }),
                  reports.end());
    std::vector<ReporterCount> counts;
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
