/*
 * Serves the car market: the catalogue script, the model logos and the coloured car pictures found
 * by numbers in the path, and the buy and exchange command. Picture paths are regular expressions
 * whose capture groups modelOfMatch and parseNumber read, and an unknown model or colour answers
 * 404 with no body. The command goes through commandHandler, so it runs under the world lock for a
 * signed-in player.
 */
#include "world/handlers_market.h"

#include "world/car_pictures.h"
#include "world/catalogue.h"
#include "world/handler_support.h"
#include "world/markup.h"
#include "world/pages.h"

namespace world {

namespace {

// index names a capture group of the path's pattern; a missing group, or a number that no model
// has, gives nullptr.
const CarModelInfo* modelOfMatch(const httplib::Request& req, size_t index) {
    if (req.matches.size() <= index)
        return nullptr;
    auto number = parseNumber(req.matches[index].str());
    return number ? findCarModel(*number) : nullptr;
}

// Command 105 buys a car, 107 exchanges one of the player's cars for it.
void buyOrExchangeCar(PlayerTurn& t) {
    auto model = formNumber(t.form, "carno");
    auto colour = formNumber(t.form, "carcolor");
    const std::string& cmd = formText(t.form, "cmd");
    Outcome out;
    // Both numbers and one of the two commands must be present before either of them runs.
    if (!model || !colour || (cmd != "105" && cmd != "107")) {
        out = badRequest();
    } else if (cmd == "105") {
        out = t.state.world.buy(t.me, *model, *colour);
    } else {
        auto carId = formNumber(t.form, "carid");
        // An exchange also needs the car to give up; without carid its own failure outcome goes
        // out.
        out = carId ? t.state.world.exchange(t.me, *model, *colour, static_cast<uint64_t>(*carId))
                    : Outcome{"-32004", 0, 0, "请选择要换购的车辆！"};
    }
    sendMarkup(t.res, outcomePage(out));
}

} // namespace

void addMarketHandlers(httplib::Server& server, WorldState& state) {
    server.Get("/voxahome_v2/parker/js/cars.js",
               [](const httplib::Request&, httplib::Response& res) {
                   // The script is built on the first request and reused by every later one.
                   static const std::string script = catalogueScript();
                   res.set_content(script, "application/x-javascript; charset=gbk");
               });

    // Up to six digits are accepted per number; for example /logo/12_002.png looks up model 12.
    server.Get(R"(/voxahome_v2/parker/logo/(\d{1,6})_002\.png)",
               [](const httplib::Request& req, httplib::Response& res) {
                   const CarModelInfo* model = modelOfMatch(req, 1);
                   if (!model) {
                       res.status = 404;
                       return;
                   }
                   res.set_content(logoPng(*model), "image/png");
               });

    server.Get(R"(/voxahome_v2/parker/cars/(\d{1,6})_(\d{1,6})_002\.png)",
               [](const httplib::Request& req, httplib::Response& res) {
                   const CarModelInfo* model = modelOfMatch(req, 1);
                   // Group 2 is the colour, and it must be one that the model comes in.
                   auto colour = parseNumber(req.matches.size() > 2 ? req.matches[2].str() : "");
                   if (!model || !colour || !modelHasColour(*model, *colour)) {
                       res.status = 404;
                       return;
                   }
                   res.set_content(carPng(*model, static_cast<int>(*colour)), "image/png");
               });

    server.Post("/cgi-bin/parker_user_newcar", commandHandler(state, buyOrExchangeCar));
}

} // namespace world
