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

} // namespace world
