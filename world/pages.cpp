/*
 * Builds the XML replies the server sends: each page starts with the same prolog and a root
 * element whose code attribute is "0" on success. Attribute values are written as given, so free
 * text such as nicknames and messages goes through hexReferences first, apart from the command
 * reply's message. The builders read players and cars from the World by index and turn them into
 * account numbers and car ids only when writing.
 */
#include "world/pages.h"

#include "world/catalogue.h"
#include "world/markup.h"

namespace world {

namespace {

const char kProlog[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Escapes nothing: callers pass free text through hexReferences, while numbers and account numbers
// are written directly.
std::string attr(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string attr(const char* name, int64_t value) {
    return attr(name, std::to_string(value));
}

// The account numbers of the car's reporters joined by '|'. For example, reporters with accounts
// 100001 and 20345 give 100001|20345, which is then passed through hexReferences.
std::string reporterList(const World& world, const Car& car) {
    std::string uins;
    for (size_t k = 0; k < car.reporters.size(); ++k)
        uins += (k ? "|" : "") + std::to_string(world.player(car.reporters[k]).uin);
    return hexReferences(uins);
}

} // namespace

std::string codePage(const std::string& code, const std::string& message) {
    return std::string(kProlog) + "<parker" + attr("code", code) +
           attr("message", hexReferences(message)) + "/>\n";
}

std::string commandPage(const Outcome& outcome) {
    // The client searches this reply for the plain text of the message (for
    // "the car has gone"), so it is written as it stands; none holds a quote.
    return std::string(kProlog) + "<VOXAHOME" + attr("code", outcome.code) +
           attr("money", outcome.money) + attr("expadd", outcome.experience) +
           attr("message", outcome.message) + "/>\n";
}

// On success the page carries money, expadd and, when carId is nonzero, carid; any other code
// carries only the message and never the figures.
std::string outcomePage(const Outcome& outcome) {
    std::string page = std::string(kProlog) + "<parker" + attr("code", outcome.code);
    if (outcome.code == "0") {
        page += attr("money", outcome.money) + attr("expadd", outcome.experience);
        if (outcome.carId)
            page += attr("carid", std::to_string(outcome.carId));
    } else {
        page += attr("message", hexReferences(outcome.message));
    }
    return page + "/>\n";
}

// The owner's lot as kPlaces <p> elements numbered from 1, with place N reading places[N-1]. An
// empty place gives type 0 with only place and color. A taken place adds the driver's account and
// nick, the car's model, id and colour, and getmoney from minutesStanding. Every place's color is
// the owner's loveColour, not the car's.
std::string lotPage(World& world, uint32_t owner) {
    const Player& p = world.player(owner);
    std::string page = std::string(kProlog) + "<parker" + attr("code", "0") +
                       attr("uin", std::to_string(p.uin)) + attr("nick", hexReferences(p.nick)) +
                       attr("money", p.cash) + attr("score", p.experience) +
                       attr("lv", world.level(owner)) + attr("isDirty", p.dirty ? "1" : "0") +
                       attr("regtime", world.dateText(p.registeredAt)) + ">\n<lot" +
                       attr("color", p.loveColour) + ">\n";
    for (int place = 1; place <= kPlaces; ++place) {
        uint32_t c = p.places[static_cast<size_t>(place - 1)];
        page += "<p" + attr("type", c == kNobody ? "0" : "1") + attr("place", place) +
                attr("color", p.loveColour);
        if (c != kNobody) {
            const Car& car = world.car(c);
            const Player& driver = world.player(car.owner);
            page += attr("uin", std::to_string(driver.uin)) +
                    attr("nick", hexReferences(driver.nick)) + attr("carno", car.model) +
                    attr("carid", std::to_string(car.id)) + attr("carcolor", car.colour) +
                    attr("getmoney", world.minutesStanding(car));
        }
        page += "></p>\n";
    }
    return page + "</lot>\n</parker>\n";
}

std::string friendListPage(World& world, uint32_t player) {
    const Player& me = world.player(player);
    std::string page = std::string(kProlog) + "<parker" + attr("code", "0") +
                       attr("count", static_cast<int64_t>(me.friends.size() + 1)) + ">\n";
    // 160 bytes is a per-user size estimate that spares the string from regrowing; it limits
    // nothing.
    page.reserve(page.size() + (me.friends.size() + 1) * 160);
    auto add = [&](uint32_t who) {
        const Player& f = world.player(who);
        page += "<user" + attr("uin", std::to_string(f.uin)) + attr("cash", f.cash) +
                attr("carprice", world.carsValue(who)) + attr("nick", hexReferences(f.nick)) +
                attr("score", f.experience) + attr("full", world.lotIsFull(who) ? "1" : "0") +
                attr("isDirty", f.dirty ? "1" : "0") + attr("lv", world.level(who)) + "></user>\n";
    };
    add(player);
    for (uint32_t f : me.friends)
        add(f);
    return page + "</parker>\n";
}

// figures adds the player's nick and numbers to the root, and cars adds one <car> per owned car;
// uin is written either way.
std::string infoPage(World& world, uint32_t player, bool figures, bool cars) {
    const Player& p = world.player(player);
    std::string page =
        std::string(kProlog) + "<parker" + attr("code", "0") + attr("uin", std::to_string(p.uin));
    if (figures)
        page += attr("nick", hexReferences(p.nick)) + attr("cash", p.cash) +
                attr("icarnum", static_cast<int64_t>(p.cars.size())) +
                attr("carprice", world.carsValue(player)) + attr("score", p.experience) +
                attr("lv", world.level(player));
    page += ">\n";
    if (cars) {
        for (uint32_t c : p.cars) {
            const Car& car = world.car(c);
            bool parked = car.lot != kNobody;
            // An unparked car gives 0 for parkuin and parklotno, and a car without a last lot
            // gives 0 for lastpark.
            std::string lot = parked ? std::to_string(world.player(car.lot).uin) : "0";
            std::string last =
                car.lastLot != kNobody ? std::to_string(world.player(car.lastLot).uin) : "0";
            // reportUin comes last: the own-cars list cuts each record there.
            page += "<car" + attr("carno", car.model) + attr("carid", std::to_string(car.id)) +
                    attr("color", car.colour) + attr("parkuin", lot) +
                    attr("parklotno", parked ? car.place : 0) + attr("lastpark", last) +
                    attr("moneyget", world.minutesStanding(car)) +
                    attr("reportUin", reporterList(world, car)) + "></car>\n";
        }
    }
    return page + "</parker>\n";
}

std::string newsPage(World& world, uint32_t player, int type) {
    const Player& p = world.player(player);
    // Type 1 is the car feed; any other value selects the lot feed.
    const auto& feed = type == 1 ? p.carNews : p.lotNews;
    std::string page = std::string(kProlog) + "<parker" + attr("code", "0") + ">\n<ul>\n";
    // Walks the feed from its last entry to its first, so entries appended later come first on the
    // page.
    for (auto it = feed.rbegin(); it != feed.rend(); ++it)
        page += "<li><p>" + it->markup + "</p><span class=\"time\">" + world.timeText(it->minute) +
                "</span></li>\n";
    return page + "</ul>\n</parker>\n";
}

std::string reportHistoryPage(World& world, uint32_t player) {
    std::string page = std::string(kProlog) + "<parker" + attr("code", "0") + ">\n";
    // One opuin per entry of recentReporters, in the order it returns them, each with how many
    // times that player reported.
    for (const ReporterCount& r : world.recentReporters(player)) {
        const Player& who = world.player(r.reporter);
        page += "<opuin" + attr("value", std::to_string(who.uin)) + attr("times", r.times) +
                attr("nick", hexReferences(who.nick)) + "></opuin>\n";
    }
    return page + "</parker>\n";
}

} // namespace world
