#include <algorithm>
#include <cmath>
#include <cstdio>

#include "world/catalogue.h"
#include "world/markup.h"
#include "world/model.h"

namespace world {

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
        if (e.deed == Deed::Move && cars_[e.subject].turn != e.turn)
            continue;
        // A friend acts at its own minute, however late the clock comes to it.
        eventMinute_ = e.at;
        ++version_;
        if (e.deed == Deed::Round)
            makeRound(e.subject);
        else if (players_[cars_[e.subject].owner].simulated)
            moveFriendsCar(e.subject);
        else
            lotOwnerActs(e.subject);
        eventMinute_ = -1;
    }
}

namespace {

// The game's calendar starts on the first of January 2026.
std::chrono::year_month_day dateOf(int64_t minute) {
    using namespace std::chrono;
    return year_month_day(sys_days(year{2026} / January / 1) + days(minute / kMinutesPerDay));
}

} // namespace

std::string World::timeText(int64_t minute) const {
    std::chrono::year_month_day ymd = dateOf(minute);
    int64_t inDay = minute % kMinutesPerDay;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u-%02u %02d:%02d", unsigned(ymd.month()),
                  unsigned(ymd.day()), static_cast<int>(inDay / 60), static_cast<int>(inDay % 60));
    return buffer;
}

std::string World::dateText(int64_t minute) const {
    std::chrono::year_month_day ymd = dateOf(minute);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return buffer;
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

void World::scheduleMove(uint32_t carIndex, int64_t at) {
    Car& car = cars_[carIndex];
    ++car.turn;
    schedule_.push(Event{at, Deed::Move, carIndex, car.turn});
}

void World::scheduleRound(uint32_t friendIndex, int64_t at) {
    schedule_.push(Event{at, Deed::Round, friendIndex, 0});
}

void World::scheduleLotOwnerVisit(uint32_t carIndex) {
    // Somewhere between four and twenty hours: often before the car has
    // earned all it can, sometimes after.
    if (players_[cars_[carIndex].lot].simulated)
        scheduleMove(carIndex, now() + 240 + static_cast<int64_t>(random(960)));
}

void World::moveFriendsCar(uint32_t carIndex) {
    Car& car = cars_[carIndex];
    if (car.lot != kNobody) {
        uint32_t lot = car.lot;
        players_[car.owner].experience += kParkExperience;
        if (!players_[lot].simulated)
            addNews(players_[lot].lotNews,
                    nickLink(car.owner) +
                        hexReferences("开走了停在您车位的" + modelName(car) + "。"));
        collectAndGoHome(carIndex);
        if (random(3) != 0)
            tryParkSomewhere(carIndex);
    } else {
        tryParkSomewhere(carIndex);
    }
    if (car.lot != kNobody) {
        if (!players_[car.lot].simulated)
            addNews(players_[car.lot].lotNews, arrivalNews(car));
        scheduleMove(carIndex, now() + kEarliestLeave + static_cast<int64_t>(random(1440)));
    } else {
        // Lots are often full; an idle car tries again some hours later.
        scheduleMove(carIndex, now() + 120 + static_cast<int64_t>(random(720)));
    }
}

namespace {

// What friends write on their tickets (UTF-8); an empty one leaves no words.
constexpr const char* kTicketWords[] = {"停太久啦，回家歇歇吧！", "车位要留给别人哦~",
                                        "贴条！下次早点开走。", ""};

} // namespace

// The owner of the lot where a player's car stands comes by: half the time
// the car gets a ticket, otherwise the owner drives it home, its earnings
// going to the player. Either way the car is home, idle, and the player's
// car news says so.
void World::lotOwnerActs(uint32_t carIndex) {
    Car& car = cars_[carIndex];
    uint32_t lot = car.lot;
    if (lot == kNobody || !players_[lot].simulated)
        return;
    if (random(2) == 0) {
        int64_t type = static_cast<int64_t>(random(2));
        ticketAway(carIndex, type, kTicketWords[random(std::size(kTicketWords))]);
        return;
    }
    std::string model = modelName(car);
    int64_t earned = collectAndGoHome(carIndex);
    addNews(players_[car.owner].carNews,
            nickLink(lot) + hexReferences("把您停在其车位的" + model + "开回了家，收入" +
                                          std::to_string(earned) + "金币。"));
}

// A friend's round of its friends' lots, every few hours: its own lot now and
// then gathers rubbish or is swept, and it reports some of its friends' cars
// that have stood long enough in a third player's lot.
void World::makeRound(uint32_t friendIndex) {
    Player& me = players_[friendIndex];
    if (me.hasLot) {
        if (me.dirty)
            me.dirty = random(6) != 0;
        else
            me.dirty = random(24) == 0;
    }
    for (uint32_t f : me.friends) {
        for (uint32_t c : players_[f].cars) {
            const Car& car = cars_[c];
            // A few reports per stand are enough: the demo player is everybody's
            // friend, and a hundred thousand reports of one car help nobody.
            if (car.lot == kNobody || car.lot == friendIndex ||
                car.reporters.size() >= kReportersPerStand ||
                minutesStanding(car) < kReportableMinutes || car.reportedBy(friendIndex))
                continue;
            if (random(3) == 0)
                fileReport(friendIndex, c);
        }
    }
    scheduleRound(friendIndex, now() + 120 + static_cast<int64_t>(random(360)));
}

} // namespace world
