#include "world/handlers_market.h"

#include "world/car_pictures.h"
#include "world/catalogue.h"
#include "world/handler_support.h"
#include "world/markup.h"
#include "world/pages.h"

namespace world {

namespace {

const CarModelInfo* modelOfMatch(const httplib::Request& req, size_t index) {
    if (req.matches.size() <= index)
        return nullptr;
    auto number = parseNumber(req.matches[index].str());
    return number ? findCarModel(*number) : nullptr;
}

} // namespace

void addMarketHandlers(httplib::Server& server, WorldState& state) {
    server.Get("/voxahome_v2/parker/js/cars.js",
               [](const httplib::Request&, httplib::Response& res) {
                   static const std::string script = catalogueScript();
                   res.set_content(script, "application/x-javascript; charset=gbk");
               });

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
                   auto colour = parseNumber(req.matches.size() > 2 ? req.matches[2].str() : "");
                   if (!model || !colour || !modelHasColour(*model, *colour)) {
                       res.status = 404;
                       return;
                   }
                   res.set_content(carPng(*model, static_cast<int>(*colour)), "image/png");
               });

    server.Post("/cgi-bin/parker_user_newcar", [&state](const httplib::Request& req,
                                                        httplib::Response& res) {
        auto form = parseForm(req.body);
        PlayerTurn turn = beginPlayerTurn(req, res, state);
        if (!turn)
            return;
        const uint32_t me = turn.player;
        auto model = parseNumber(form["carno"]);
        auto colour = parseNumber(form["carcolor"]);
        const std::string& cmd = form["cmd"];
        Outcome out;
        if (!model || !colour || (cmd != "105" && cmd != "107")) {
            out = Outcome{"-1002", 0, 0, "请求有误。"};
        } else if (cmd == "105") {
            out = state.world.buy(me, *model, *colour);
        } else {
            auto carId = parseNumber(form["carid"]);
            out = carId ? state.world.exchange(me, *model, *colour, static_cast<uint64_t>(*carId))
                        : Outcome{"-32004", 0, 0, "请选择要换购的车辆！"};
        }
        sendMarkup(res, outcomePage(out));
    });
}

} // namespace world
