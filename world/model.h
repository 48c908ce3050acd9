#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <queue>

#include "world/catalogue.h"

namespace world {

// The game world: players, their lots and cars, friendships, news and the
// game clock. Not thread-safe: the server holds one mutex over it.

constexpr uint32_t kNobody = 0xFFFFFFFF;
constexpr int kPlaces = 4;                  // place 1 is the love place
constexpr int64_t kReportableMinutes = 480; // a parked car can be reported from then on
constexpr int64_t kMinutesPerDay = 1440;
// Game minute 0 is 2026-01-01 00:00; a new world starts on 1 December at 08:00.
constexpr int64_t kStartMinute = 334 * kMinutesPerDay + 8 * 60;
constexpr int64_t kEarliestLeave = 1000; // friends' cars stand at least this long
constexpr size_t kReportersPerStand = 3; // friends stop reporting a car after that many
constexpr size_t kNewsKept = 40;         // entries of each feed
constexpr size_t kCarsKept = 12;         // cars a player may own
constexpr int64_t kParkExperience = 10;
constexpr int64_t kTicketExperience = 5;
constexpr int64_t kReportExperience = 3;

struct WorldSetup {
    uint64_t seed = 1;
    int friends = 20;         // friends of the demo players
    uint64_t player = 100001; // the first demo player's account number
    int players = 1;          // demo players, numbered from `player` upwards
    std::string password;     // UTF-8; also the password of the accounts without a lot
    double speed = 1.0;       // game minutes per real minute
    int registrationsPerDay = 1;
};

struct NewsItem {
    int64_t minute = 0;
    std::string markup; // the paragraph's content, texts already written as references
};

struct Report {
    int64_t minute = 0;
    uint32_t reporter = kNobody;
};

struct Car {
    uint64_t id = 0;
    int model = 0;
    int colour = 0;
    uint32_t owner = kNobody;
    uint32_t lot = kNobody; // whose lot it stands in; kNobody while at home
    int place = 0;          // 1 to 4 while parked
    int64_t since = 0;      // game minute it was parked or came home
    uint32_t lastLot = kNobody;
    std::vector<uint32_t> reporters; // who reported it where it stands now
    uint64_t turn = 0;               // schedule entries of older turns are stale

    bool reportedBy(uint32_t player) const;
};

// The commands of a signed-in player, as the world counts the ones it applied.
enum class Command : uint8_t { Park, Ticket, Report, Buy, Exchange, Message, Register };
inline constexpr size_t kCommandKinds = 7;

struct Player {
    uint64_t uin = 0;
    std::string nick;           // UTF-8
    std::string passwordDigest; // md5Thrice of the password; empty: cannot sign in
    int64_t cash = 0;
    int64_t experience = 0;
    int64_t registeredAt = 0;
    bool dirty = false; // friends' lots gather rubbish and are swept as the days pass
    bool hasLot = true;
    bool simulated = true; // friends act by themselves; signed-in players do not
    int loveColour = 1;
    std::array<uint32_t, kPlaces> places{kNobody, kNobody, kNobody, kNobody};
    std::vector<uint32_t> cars;
    std::vector<uint32_t> friends; // sorted
    std::vector<NewsItem> carNews;
    std::vector<NewsItem> lotNews;
    std::vector<Report> reportsReceived;
    // Counters and open verification requests of the park and ticket commands.
    uint64_t parkRequests = 0;
    uint64_t ticketRequests = 0;
    bool parkChallenged = false;
    bool ticketChallenged = false;
    // The player's commands that succeeded (and so changed the world), by
    // Command, for checking what a client believes it did.
    std::array<uint64_t, kCommandKinds> applied{};
};

// The result of a game command. code "0" is success.
struct Outcome {
    std::string code = "0";
    int64_t money = 0;
    int64_t experience = 0;
    std::string message; // UTF-8 explanation of a refusal
    uint64_t carId = 0;
};

// The refusal of a request with a field missing, not a number or out of range.
inline constexpr char kBadRequest[] = "-1002";
Outcome badRequest(); // kBadRequest, "请求有误。"
// The refusal of a command or page about a player who is not a friend.
Outcome notAFriend();

struct ReporterCount {
    uint32_t reporter = kNobody;
    int times = 0;
};

class World {
public:
    explicit World(const WorldSetup& setup);

    // The game clock in minutes. It runs at the set speed with real time and
    // jumps forward on advance(); settle() lets the friends act up to now.
    int64_t now() const;
    void advance(int64_t minutes);
    void settle();
    std::string timeText(int64_t minute) const; // "12-05 14:30"
    std::string dateText(int64_t minute) const; // "2026-12-05"

    size_t playerCount() const { return players_.size(); }
    uint32_t findPlayer(uint64_t uin) const;
    uint32_t findCar(uint64_t id) const;
    const Player& player(uint32_t index) const { return players_[index]; }
    Player& player(uint32_t index) { return players_[index]; }
    const Car& car(uint32_t index) const { return cars_[index]; }
    // The demo players are the first players, the first of them the one the
    // newcomers befriend when they open a lot.
    uint32_t demoPlayer() const { return 0; }
    uint32_t demoPlayerCount() const { return demoCount_; }
    const std::vector<uint32_t>& playersWithoutLot() const { return newcomers_; }

    bool areFriends(uint32_t a, uint32_t b) const;
    int level(uint32_t player) const;
    int64_t carsValue(uint32_t player) const;
    int64_t minutesStanding(const Car& car) const;
    bool lotIsFull(uint32_t player) const;

    // The commands of a signed-in player. Each one that succeeds counts in
    // the player's `applied`.
    Outcome park(uint32_t player, uint64_t carId, uint64_t lotUin, int64_t place);
    // The ticket's words (UTF-8) go to the car owner's news with the ticket.
    Outcome ticket(uint32_t player, uint64_t carId, uint64_t ownerUin, int64_t place, int64_t type,
                   const std::string& words = {});
    Outcome report(uint32_t player, uint64_t carId, uint64_t lotUin, uint64_t ownerUin,
                   int64_t place);
    Outcome buy(uint32_t player, int64_t model, int64_t colour);
    Outcome exchange(uint32_t player, int64_t model, int64_t colour, uint64_t carId);
    Outcome registerLot(uint32_t player);
    Outcome sendMessage(uint32_t player, uint64_t toUin, const std::string& words);

    // Who reported the player's cars in the last seven game days, first
    // reporter first.
    std::vector<ReporterCount> recentReporters(uint32_t player);

    // Grows with every change of what the pages show, so that a page built
    // for one version can be sent again until the next.
    uint64_t version() const { return version_; }

private:
    // The model a player may buy or exchange to: known, in that colour, and
    // within the player's level. Null, with the refusal in `refusal`, otherwise.
    const CarModelInfo* modelWithinReach(uint32_t player, int64_t model, int64_t colour,
                                         const std::string& verb, Outcome& refusal) const;
    // What the friends do at their own minutes: a car's next move (a friend's
    // car leaves or parks; a player's car is ticketed or sent home by its
    // lot's owner), or a friend's round of its friends' lots.
    enum class Deed : uint8_t { Move, Round };
    struct Event {
        int64_t at;
        Deed deed;
        uint32_t subject; // the car of a move, the friend of a round
        uint64_t turn;    // moves of an older turn of the car are stale
        bool operator>(const Event& other) const {
            if (at != other.at)
                return at > other.at;
            if (deed != other.deed)
                return deed > other.deed;
            return subject > other.subject;
        }
    };

    uint64_t random(uint64_t bound) { return bound ? rng_() % bound : 0; }
    // A command succeeded: the pages change, and the player's count grows.
    void commandApplied(uint32_t player, Command command);
    uint32_t addPlayer(uint64_t uin, std::string nick);
    uint32_t addCar(uint32_t owner, int model, int colour);
    void befriend(uint32_t a, uint32_t b);
    int pickModel(int level);
    // Seeding: the players who sign in, the simulated friends and their
    // friendships, the cars, the lots of the start with the first moves, the
    // car that becomes reportable first, and the feeds' first entries.
    void seedSigningPlayers(const std::string& digest);
    void seedFriends(int count);
    void seedFriendships(uint32_t firstFriend);
    void seedCars(uint32_t firstFriend);
    void scheduleFirstMoves(uint32_t firstFriend);
    void parkAtStart(uint32_t firstFriend);
    void parkTwoAtStart(uint32_t demo);
    void placeFirstReportable(uint32_t firstFriend);
    void seedHistory(uint32_t demo);

    void parkAt(uint32_t carIndex, uint32_t lot, int place, int64_t since);
    void sendHome(uint32_t carIndex);
    // The car leaves its lot for home; its owner collects what it earned,
    // which is returned.
    int64_t collectAndGoHome(uint32_t carIndex);
    // The lot's owner tickets the car that stands there: it takes all
    // (type 0) or half (type 1) of what the car earned, the car's owner keeps
    // the rest and reads the words in the car news, and the car goes home.
    // Returns the money taken.
    int64_t ticketAway(uint32_t carIndex, int64_t type, const std::string& words);
    // The reporter reports the car; returns the reporter's reward.
    int64_t fileReport(uint32_t reporter, uint32_t carIndex);
    bool tryParkSomewhere(uint32_t carIndex);
    void scheduleMove(uint32_t carIndex, int64_t at);
    void scheduleRound(uint32_t friendIndex, int64_t at);
    // When the lot's owner comes to a player's car parked there.
    void scheduleLotOwnerVisit(uint32_t carIndex);
    void moveFriendsCar(uint32_t carIndex);
    void lotOwnerActs(uint32_t carIndex);
    void makeRound(uint32_t friendIndex);
    void recordReport(uint32_t owner, uint32_t reporter);
    // Friends' feeds grow only through what signed-in players do: nobody reads
    // what friends do among themselves, and a big world must stay small.
    void addNews(std::vector<NewsItem>& feed, std::string markup);
    // The same at a given minute, in time order among the entries.
    void addNewsAt(std::vector<NewsItem>& feed, int64_t minute, std::string markup);
    std::string nickLink(uint32_t player) const;
    // News texts written by more than one event: a car arrives in the lot,
    // the player parked a car (money collected from where it stood before),
    // a car of the player's standing in a lot was reported.
    std::string arrivalNews(const Car& car) const;
    std::string parkedNews(const Car& car, int64_t money) const;
    std::string reportNews(uint32_t reporter, uint32_t lot, const Car& car) const;
    std::string modelName(const Car& car) const;

    WorldSetup setup_;
    std::mt19937_64 rng_;
    std::vector<Player> players_;
    std::vector<Car> cars_;
    std::unordered_map<uint64_t, uint32_t> playerByUin_;
    std::unordered_map<uint64_t, uint32_t> carById_;
    uint32_t demoCount_ = 1;
    std::vector<uint32_t> newcomers_;
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> schedule_;
    int64_t startMinute_ = 0;
    int64_t advanced_ = 0;
    int64_t eventMinute_ = -1; // while a scheduled event runs: its minute
    std::chrono::steady_clock::time_point startReal_;
    int64_t registrationDay_ = -1;
    int registrationsThatDay_ = 0;
    uint64_t nextCarId_ = 0;
    uint64_t version_ = 0;
};

} // namespace world
