#include <algorithm>

#include "text/digest.h"
#include "world/catalogue.h"
#include "world/model.h"

namespace world {

namespace {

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
    const int friendCount = std::clamp(setup.friends, 0, 99999);
    demoCount_ = static_cast<uint32_t>(std::clamp(setup.players, 1, 1000));
    players_.reserve(static_cast<size_t>(friendCount) + demoCount_ + 2);
    seedSigningPlayers(md5Thrice(setup.password));
    const uint32_t firstFriend = demoCount_ + static_cast<uint32_t>(newcomers_.size());
    seedFriends(friendCount);
    seedFriendships(firstFriend);
    seedCars(firstFriend);
    parkAtStart(firstFriend);
    scheduleFirstMoves(firstFriend);
    for (uint32_t demo = 0; demo < demoCount_; ++demo)
        seedHistory(demo);
}

// The demo players, alike but for their account numbers and nicknames, and two
// accounts that can sign in but have no lot yet, for the registration.
void World::seedSigningPlayers(const std::string& digest) {
    for (uint32_t k = 0; k < demoCount_; ++k) {
        Player& me =
            players_[addPlayer(setup_.player + k, k == 0 ? std::string("停车达人")
                                                         : "停车达人" + std::to_string(k + 1))];
        me.passwordDigest = digest;
        me.simulated = false;
        me.cash = 30000;
        me.experience = 2500;
        me.registeredAt = startMinute_ - 90 * kMinutesPerDay;
        me.loveColour = 5;
    }

    for (uint64_t uin = setup_.player + demoCount_; newcomers_.size() < 2; ++uin) {
        if (playerByUin_.count(uin))
            continue;
        uint32_t index = addPlayer(uin, newcomers_.empty() ? "新来的" : "路过的");
        Player& p = players_[index];
        p.passwordDigest = digest;
        p.simulated = false;
        p.hasLot = false;
        newcomers_.push_back(index);
    }
}

void World::seedFriends(int count) {
    for (int i = 0; i < count; ++i) {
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
}

// The demo players know everybody: one another and all the friends, whom
// they share. The friends form a ring in which each knows the two before and
// the two after.
void World::seedFriendships(uint32_t firstFriend) {
    for (uint32_t a = 0; a < demoCount_; ++a)
        for (uint32_t b = a + 1; b < demoCount_; ++b)
            befriend(a, b);
    const uint32_t total = static_cast<uint32_t>(players_.size());
    for (uint32_t f = firstFriend; f < total; ++f) {
        for (uint32_t demo = 0; demo < demoCount_; ++demo)
            befriend(demo, f);
        for (uint32_t step = 1; step <= 2; ++step) {
            uint32_t other = firstFriend + (f - firstFriend + step) % (total - firstFriend);
            if (other != f)
                befriend(f, other);
        }
    }
}

// Each demo player has four cars, each friend one to three; the first friend
// has two at least, so that one can stand in a third lot.
void World::seedCars(uint32_t firstFriend) {
    for (uint32_t demo = 0; demo < demoCount_; ++demo)
        for (int model : {1, 6, 11, 16})
            addCar(demo, model, findCarModel(model)->colours.front());
    const uint32_t total = static_cast<uint32_t>(players_.size());
    for (uint32_t f = firstFriend; f < total; ++f) {
        int count = (f == firstFriend ? 2 : 1) + static_cast<int>(random(3));
        for (int k = 0; k < count; ++k) {
            int model = pickModel(level(f));
            const auto& colours = findCarModel(model)->colours;
            addCar(f, model, colours[random(colours.size())]);
        }
    }
}

// Each car's first move and each friend's first round, once the lots of the
// start are taken.
void World::scheduleFirstMoves(uint32_t firstFriend) {
    for (uint32_t c = 0; c < cars_.size(); ++c) {
        const Car& car = cars_[c];
        if (!players_[car.owner].simulated) {
            // The lot's owner comes to the player's car within the first day.
            if (car.lot != kNobody)
                scheduleMove(c, startMinute_ + 60 + static_cast<int64_t>(random(1080)));
        } else if (car.lot != kNobody) {
            scheduleMove(c, car.since + kEarliestLeave + static_cast<int64_t>(random(1440)));
        } else {
            scheduleMove(c, startMinute_ + 30 + static_cast<int64_t>(random(600)));
        }
    }
    const uint32_t total = static_cast<uint32_t>(players_.size());
    for (uint32_t f = firstFriend; f < total; ++f)
        scheduleRound(f, startMinute_ + static_cast<int64_t>(random(360)));
}

// Fills the demo players' lots first, each with cars of friends of its own
// while there are enough, so that there is something to ticket at once; parks
// two of each demo player's cars with friends, and most friends' cars in one
// another's lots. Nothing has stood 480 minutes yet.
void World::parkAtStart(uint32_t firstFriend) {
    uint32_t f = firstFriend;
    for (uint32_t demo = 0; demo < demoCount_; ++demo) {
        for (int place = 2; f < players_.size() && place <= kPlaces; ++f, ++place)
            parkAt(players_[f].cars.front(), demo, place, startMinute_ - random(400));
    }
    for (uint32_t demo = 0; demo < demoCount_; ++demo)
        parkTwoAtStart(demo);
    placeFirstReportable(firstFriend);
    for (uint32_t c = 0; c < cars_.size(); ++c) {
        Car& car = cars_[c];
        if (players_[car.owner].simulated && car.lot == kNobody && random(4) != 0 &&
            tryParkSomewhere(c))
            car.since = startMinute_ - static_cast<int64_t>(random(470));
    }
}

// Two of the demo player's cars stand in friends' lots. Only the friends'
// lots take them: their owners come by and send them home, as the other demo
// players would not.
void World::parkTwoAtStart(uint32_t demo) {
    const Player& me = players_[demo];
    for (size_t k = 0; k < 2 && k < me.cars.size(); ++k) {
        uint32_t carIndex = me.cars[k];
        for (size_t attempt = 0; attempt < 8 && me.friends.size(); ++attempt) {
            uint32_t lot = me.friends[random(me.friends.size())];
            if (!players_[lot].simulated)
                continue;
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
}

// The first friend's second car has stood 475 minutes in another friend's
// lot at the start, so that a scan finds a reportable car a few minutes into
// any world of three friends or more. Only the friends' first cars and the
// player's have been parked so far: that car is at home, and a friend's lot
// has a free place.
void World::placeFirstReportable(uint32_t firstFriend) {
    if (firstFriend >= players_.size() || players_[firstFriend].cars.size() < 2)
        return;
    const Player& owner = players_[firstFriend];
    uint32_t carIndex = owner.cars[1];
    for (uint32_t lot : owner.friends) {
        if (!players_[lot].simulated)
            continue;
        for (int q = 2; q <= kPlaces; ++q) {
            if (players_[lot].places[q - 1] == kNobody) {
                parkAt(carIndex, lot, q, startMinute_ - (kReportableMinutes - 5));
                return;
            }
        }
    }
}

// A few reports of the last days by friends, so that the demo player's
// history has something to show, and the feeds' first entries: those reports,
// the player's cars parked and the friends' cars that came to the player's lot.
void World::seedHistory(uint32_t demo) {
    Player& me = players_[demo];
    for (int k = 0; k < 3 && !me.friends.empty(); ++k) {
        uint32_t reporter = me.friends[random(me.friends.size())];
        if (!players_[reporter].simulated)
            continue;
        int64_t when = startMinute_ - 1 - static_cast<int64_t>(random(6 * kMinutesPerDay));
        me.reportsReceived.push_back(Report{when, reporter});
        // The car stood with the reporter's neighbour in the list: a car in
        // the reporter's own lot would have got a ticket instead.
        auto next = std::upper_bound(me.friends.begin(), me.friends.end(), reporter);
        uint32_t lot = next == me.friends.end() ? me.friends.front() : *next;
        if (lot == reporter)
            continue;
        const Car& car = cars_[me.cars[static_cast<size_t>(k) % me.cars.size()]];
        addNewsAt(me.carNews, when, reportNews(reporter, lot, car));
    }
    std::sort(me.reportsReceived.begin(), me.reportsReceived.end(),
              [](const Report& a, const Report& b) { return a.minute < b.minute; });
    for (uint32_t c : me.cars) {
        const Car& car = cars_[c];
        if (car.lot != kNobody)
            addNewsAt(me.carNews, car.since, parkedNews(car, 0));
    }
    for (uint32_t c : me.places) {
        if (c != kNobody)
            addNewsAt(me.lotNews, cars_[c].since, arrivalNews(cars_[c]));
    }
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

} // namespace world
