#include "game/market.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "game/activity.h"
#include "game/catalogue.h"
#include "game/lot_protocol.h"
#include "game/market_protocol.h"
#include "game/requests.h"
#include "game/services.h"
#include "image/runtime_services.h"
#include "image/state.h"
#include "net/http.h"
#include "text/encoding.h"
#include "text/fields.h"
#include "text/pacing.h"

namespace {

// A fetch of the catalogue script on a thread of its own. The thread only
// fetches: the script is cut and shown on the window's thread.
struct CatalogueDownload {
    std::string url;
    std::mutex lock;
    std::condition_variable arrived;
    bool done = false;
    std::string script;
};

std::shared_ptr<CatalogueDownload>& pendingDownload() {
    static std::shared_ptr<CatalogueDownload> download;
    return download;
}

std::string awaitScript(CatalogueDownload& download) {
    for (;;) {
        {
            std::unique_lock guard(download.lock);
            if (download.arrived.wait_for(guard, std::chrono::milliseconds(10),
                                          [&download] { return download.done; }))
                return download.script;
        }
        pumpMessages(0);
    }
}

// While the pictures load, the market's other choices wait.
bool picturesLoading(MainWindow& main) {
    if (main.透明标签_信息.text() != utf8ToLocal("请稍后，正在获取信息。。"))
        return false;
    runtime().messageBox(utf8ToLocal("请稍后，在进行操作！"), utf8ToLocal("提示"),
                         MessageButtons::Ok, true);
    return true;
}

std::string chosenColour(MainWindow& main) {
    const ComboBox& colours = main.组合框_颜色;
    return std::to_string(colours.itemValue(colours.currentIndex()));
}

std::string pickedModel(MainWindow& main) {
    const ListView& market = main.超级列表框_车市车辆信息;
    return market.cellText(market.selectedRow(), kMarketModel);
}

void tellRefusal(const std::string& text) {
    runtime().messageBox(text, utf8ToLocal("提示"), MessageButtons::Ok, true);
}

} // namespace

void beginCarCatalogueDownload() {
    std::string url = catalogueServerUrl(kCatalogueScriptPath);
    std::shared_ptr<CatalogueDownload>& pending = pendingDownload();
    if (pending && pending->url == url)
        return;
    auto download = std::make_shared<CatalogueDownload>();
    download->url = std::move(url);
    try {
        // Detached: a fetch still running when the program ends is simply
        // dropped with it.
        std::thread([download] {
            std::string script = httpRequestText(download->url);
            std::lock_guard guard(download->lock);
            download->script = std::move(script);
            download->done = true;
            download->arrived.notify_all();
        }).detach();
        pending = std::move(download);
    } catch (const std::system_error&) {
        pending.reset(); // no thread: loadCarCatalogue fetches it itself
    }
}

void loadCarCatalogue(MainWindow& main) {
    ProgramState& state = programState();
    if (state.catalogueLoaded)
        return;
    beginCarCatalogueDownload();
    std::shared_ptr<CatalogueDownload> download = pendingDownload();
    std::string script = download ? awaitScript(*download)
                                  : httpRequestText(catalogueServerUrl(kCatalogueScriptPath));
    // Another handler may have finished the same load while this one waited.
    if (state.catalogueLoaded)
        return;
    state.catalogueLoaded = true;
    if (download && pendingDownload() == download)
        pendingDownload().reset();

    storeCarCatalogue(state, catalogueEntriesOf(script));
    std::vector<std::string> categories = carCategoriesOf(script);
    for (size_t k = 0; k < categories.size(); ++k)
        main.组合框_类型.addItem(categories[k], static_cast<int32_t>(k + 1));
}

void listCarsOfCategory(MainWindow& main) {
    if (picturesLoading(main))
        return;
    loadCarCatalogue(main);
    const ComboBox& kinds = main.组合框_类型;
    const std::string category = std::to_string(kinds.itemValue(kinds.currentIndex()));
    std::vector<ListRow> rows;
    if (category != "0") {
        const ProgramState& state = programState();
        for (int64_t n = 1; n <= static_cast<int64_t>(ProgramState::kCatalogueCapacity); ++n) {
            CarModel model = carModelAt(state, std::to_string(n));
            if (model.category == category)
                rows.push_back(ListRow{marketRowOf(n, model)});
        }
    }
    main.超级列表框_车市车辆信息.setRows(std::move(rows));
}

void showCarColours(MainWindow& main) {
    const ListView& market = main.超级列表框_车市车辆信息;
    const int row = market.selectedRow();
    const std::string colours = market.cellText(row, kMarketColours);
    if (colours.empty() || picturesLoading(main))
        return;
    main.标签_车市本车颜色.setText(utf8ToLocal("<=本车可选择的颜色：") + colourSignsOf(colours));
    showCarPictures(main, chosenColour(main), market.cellText(row, kMarketModel));
}

void changeCarColour(MainWindow& main) {
    if (picturesLoading(main))
        return;
    const ComboBox& colours = main.组合框_颜色;
    // The colour's first character, "黑" of "黑色", is its sign in the label.
    const std::string sign = colours.itemText(colours.currentIndex()).substr(0, 2);
    const std::string model = pickedModel(main);
    if (sign.size() < 2 || model.empty() ||
        findMarker(main.标签_车市本车颜色.text(), sign) == std::string_view::npos)
        return;
    showCarPictures(main, chosenColour(main), model);
}

void showCarPictures(MainWindow& main, const std::string& colour, const std::string& model) {
    main.透明标签_信息.setText(utf8ToLocal("请稍后，正在获取信息。。"));
    const std::string logo = httpRequest(imageServerUrl(carLogoPath(model)));
    const std::string car = httpRequest(imageServerUrl(carPicturePath(model, colour)));
    if (!logo.empty() && !car.empty() && main.动画物体_汽车LOGO.setPicture(logo) &&
        main.动画物体_汽车.setPicture(car)) {
        std::array<int32_t, 2>& ids = programState().animationObjectIds;
        main.动画框1.remove(ids[0]);
        main.动画框2.remove(ids[1]);
        ids[0] = main.动画框1.place(main.动画物体_汽车LOGO, 30, 30);
        ids[1] = main.动画框2.place(main.动画物体_汽车, 300, 200);
        main.动画框1.setVisible(true);
        main.动画框2.setVisible(true);
        // The boxes share a corner: the logo stands over the car's picture.
        main.动画框1.raise();
    }
    main.透明标签_信息.setText(utf8ToLocal("获取信息完毕。。"));
}

void buyCar(MainWindow& main) {
    const std::string model = pickedModel(main);
    if (model.empty()) {
        tellRefusal(utf8ToLocal("请选择你要购买的新车辆！"));
        return;
    }
    orderCar(model, {}, false, chosenColour(main));
}

void exchangeCar(MainWindow& main) {
    const ListView& mine = main.超级列表框_车市我的车辆;
    const std::string carid = mine.cellText(mine.selectedRow(), kMyCarId);
    const std::string model = pickedModel(main);
    if (carid.empty()) {
        tellRefusal(utf8ToLocal("请选择你要换购的车辆！"));
        return;
    }
    if (model.empty()) {
        tellRefusal(utf8ToLocal("请选择你要换购的新车辆！"));
        return;
    }
    orderCar(model, carid, true, chosenColour(main));
}

bool orderCar(const std::string& model, const std::string& carid, bool exchange,
              const std::string& colour) {
    GameReply reply = postGameForm(kNewCarPath, exchange ? exchangeCarBody(model, colour, carid)
                                                         : buyCarBody(model, colour));
    recordCommand(utf8ToLocal(exchange ? "换购" : "购买"), {{}, {}, model}, reply);
    const std::string text =
        orderOutcomeText(reply, exchange, carModelAt(programState(), model).name);
    if (!reply.succeeded()) {
        tellRefusal(text);
        return false;
    }
    showMessage(text, utf8ToLocal("提示"));
    return true;
}
