/*
 * Holds the World helpers that read a player's standing, and the ones that move money, cars and
 * news as cars park, leave, are ticketed or are reported. parkAt and sendHome keep a car's lot and
 * place in step with the host's places array. collectAndGoHome, ticketAway and fileReport price
 * the stand with carEarnings before sendHome resets it. The news builders write fixed text through
 * hexReferences, nickLink supplies ready mark-up, and addNews files each item by game minute.
 */
#include "world/model.h"

#include <algorithm>
#include <cmath>

#include "world/catalogue.h"
#include "world/markup.h"

namespace world {

bool Car::reportedBy(uint32_t player) const {
    return std::find(reporters.begin(), reporters.end(), player) != reporters.end();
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
    // The binary search relies on every friends list being kept sorted.
    return std::binary_search(list.begin(), list.end(), b);
}

int World::level(uint32_t player) const {
    // Level grows with the square root of experience: 399 gives 1 + floor(1.997) = 2, and 400
    // gives 3.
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
    // A car at home has stood 0 minutes. The max keeps a stand whose since lies after the current
    // minute from going negative.
    return car.lot == kNobody ? 0 : std::max<int64_t>(0, now() - car.since);
}

bool World::lotIsFull(uint32_t player) const {
    const auto& places = players_[player].places;
    // Looks only at places 2 to 4; the love place at index 0 does not count towards a full lot.
    return std::all_of(places.begin() + 1, places.end(), [](uint32_t c) { return c != kNobody; });
}

// Precondition: the car's previous place is already free, because only the new place is written
// here; callers send the car home first. Setting lastLot lets tryParkSomewhere avoid the same lot
// next time, and clearing reporters starts a fresh stand.
void World::parkAt(uint32_t carIndex, uint32_t lot, int place, int64_t since) {
    Car& car = cars_[carIndex];
    car.lot = lot;
    car.place = place;
    car.since = since;
    car.lastLot = lot;
    car.reporters.clear();
    // place is 1-based, so place 2 fills places[1].
    players_[lot].places[static_cast<size_t>(place - 1)] = carIndex;
}

void World::sendHome(uint32_t carIndex) {
    Car& car = cars_[carIndex];
    if (car.lot != kNobody)
        players_[car.lot].places[static_cast<size_t>(car.place - 1)] = kNobody;
    car.lot = kNobody;
    car.place = 0;
    // For a car at home, since marks the minute it came home.
    car.since = now();
    car.reporters.clear();
}

int64_t World::collectAndGoHome(uint32_t carIndex) {
    Car& car = cars_[carIndex];
    // Earnings are priced before sendHome, which clears the lot and would make minutesStanding
    // return 0.
    int64_t earned = carEarnings(*findCarModel(car.model), minutesStanding(car));
    players_[car.owner].cash += earned;
    sendHome(carIndex);
    return earned;
}

int64_t World::ticketAway(uint32_t carIndex, int64_t type, const std::string& words) {
    Car& car = cars_[carIndex];
    // The car must be parked, since lot indexes players_ directly.
    uint32_t lot = car.lot;
    int64_t earned = carEarnings(*findCarModel(car.model), minutesStanding(car));
    // Type 0 takes everything and any other type takes half, rounded down. With 301 earned and
    // type 1, the host gets 150 and the owner keeps 151.
    int64_t taken = type == 0 ? earned : earned / 2;
    Player& host = players_[lot];
    host.cash += taken;
    host.experience += kTicketExperience;
    players_[car.owner].cash += earned - taken;
    addNews(players_[car.owner].carNews,
            hexReferences("您停在") + nickLink(lot) +
                hexReferences("车位的" + modelName(car) + "被贴条，没收了" + std::to_string(taken) +
                              "金币。" +
                              (words.empty() ? "" : "贴条留言：" + words.substr(0, 300))));
    // A simulated host gets no news of its own ticket, so friends' feeds do not grow.
    if (!host.simulated)
        addNews(host.lotNews, hexReferences("您给") + nickLink(car.owner) +
                                  hexReferences("的" + modelName(car) + "贴了条，收入" +
                                                std::to_string(taken) + "金币。"));
    sendHome(carIndex);
    // A friend's ticketed car gets a fresh move 60 to 359 minutes on. scheduleMove bumps the car's
    // turn, so any older pending move is dropped as stale.
    if (players_[car.owner].simulated)
        scheduleMove(carIndex, now() + 60 + static_cast<int64_t>(random(300)));
    return taken;
}

int64_t World::fileReport(uint32_t reporter, uint32_t carIndex) {
    Car& car = cars_[carIndex];
    // The reporter earns a fifth of the stand's earnings so far: 503 earned gives 100.
    int64_t reward = carEarnings(*findCarModel(car.model), minutesStanding(car)) / 5;
    car.reporters.push_back(reporter);
    players_[reporter].cash += reward;
    players_[reporter].experience += kReportExperience;
    recordReport(car.owner, reporter);
    // News is written only when a signed-in player is on at least one side.
    if (!players_[car.owner].simulated || !players_[reporter].simulated)
        addNews(players_[car.owner].carNews, reportNews(reporter, car.lot, car));
    return reward;
}

void World::recordReport(uint32_t owner, uint32_t reporter) {
    // Only the last seven days count; older reports go as new ones come.
    auto& reports = players_[owner].reportsReceived;
    // Seven game days are 10080 minutes. Only the leading run of old entries is erased, stopping
    // at the first recent one.
    int64_t since = now() - 7 * kMinutesPerDay;
    auto kept = std::find_if(reports.begin(), reports.end(),
                             [since](const Report& r) { return r.minute >= since; });
    reports.erase(reports.begin(), kept);
    reports.push_back(Report{now(), reporter});
}

void World::addNews(std::vector<NewsItem>& feed, std::string markup) {
    addNewsAt(feed, now(), std::move(markup));
}

void World::addNewsAt(std::vector<NewsItem>& feed, int64_t minute, std::string markup) {
    // upper_bound places the item after every entry of the same or an earlier minute. The feed
    // therefore stays in minute order, and entries of equal minutes keep their arrival order; the
    // feed must already be ordered.
    auto later = std::upper_bound(feed.begin(), feed.end(), minute,
                                  [](int64_t m, const NewsItem& item) { return m < item.minute; });
    feed.insert(later, NewsItem{minute, std::move(markup)});
    // The oldest entries at the front are dropped: a 41st item erases the first, keeping
    // kNewsKept.
    if (feed.size() > kNewsKept)
        feed.erase(feed.begin(), feed.begin() + static_cast<long>(feed.size() - kNewsKept));
}

std::string World::nickLink(uint32_t player) const {
    // The uin rides in the title and only the nick is escaped. The link's own mark-up must not be
    // passed through hexReferences, which would escape its tags.
    return "<a href=\"javascript:;\" title=\"" + std::to_string(players_[player].uin) +
           "\">{ifni}" + hexReferences(players_[player].nick) + "{/if}</a>";
}

std::string World::arrivalNews(const Car& car) const {
    return nickLink(car.owner) + hexReferences("把" + modelName(car) + "停在了您的车位。");
}

std::string World::parkedNews(const Car& car, int64_t money) const {
    return hexReferences("您把" + modelName(car) + "停在了") + nickLink(car.lot) +
           hexReferences("的车位，收入" + std::to_string(money) + "金币。");
}

std::string World::reportNews(uint32_t reporter, uint32_t lot, const Car& car) const {
    // Here the lot owner's nick is plain escaped text, not a link.
    return nickLink(reporter) +
           hexReferences("举报了您停在" + players_[lot].nick + "车位的" + modelName(car) + "。");
}

std::string World::modelName(const Car& car) const {
    return findCarModel(car.model)->name;
}

} // namespace world
