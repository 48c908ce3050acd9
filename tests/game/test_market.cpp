/*
 * Drives the market screen of the main window through a GameTest fixture that serves a game world.
 * Each test picks categories, models and colours in the window's controls and calls the market
 * handlers. It then checks the list rows, picture boxes, labels and message boxes the handlers
 * leave behind. Expected values come from the world's own catalogue, so the tests follow whatever
 * models it defines. The catalogue is loaded into the window before each test, because listing,
 * colours and buying all read it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/catalogue.h"
#include "game/lot.h"
#include "game/lot_protocol.h"
#include "game/market.h"
#include "image/state.h"
#include "tests/support/game_fixture.h"
#include "text/encoding.h"
#include "world/catalogue.h"

namespace {

// The world's own catalogue, to compare the market with.
using world::carCategories;
using world::CarModelInfo;
using world::carModels;
using world::findCarModel;

class Market : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        loadCarCatalogue(main());
    }

    // Lists category k, picks the model of that number and chooses a colour.
    void pick(int category, int model, int colourIndex) {
        main().组合框_类型.setCurrentIndex(category);
        listCarsOfCategory(main());
        const ListView& list = main().超级列表框_车市车辆信息;
        // Rows are matched by the text of the model-number column, so the model must belong to the
        // chosen category for any row to be selected.
        for (int r = 0; r < list.rowCount(); ++r)
            if (list.cellText(r, kMarketModel) == std::to_string(model))
                main().超级列表框_车市车辆信息.selectRow(r);
        main().组合框_颜色.setCurrentIndex(colourIndex);
    }

    std::string modelName(int model) { return findCarModel(model)->name; }
    // Counts the objects in both animation boxes; each picture shown adds one.
    int pictureCount() { return main().动画框1.objectCount() + main().动画框2.objectCount(); }
    std::string colourLabel() { return localToUtf8(main().标签_车市本车颜色.text()); }
};

TEST_F(Market, CategoriesListTheirModels) {
    const ComboBox& kinds = main().组合框_类型;
    // One leading prompt item comes first, then one item per world category. Item k carries the
    // value k and the name of the world's category k−1.
    ASSERT_EQ(kinds.itemCount(), 1 + static_cast<int>(carCategories().size()));
    EXPECT_EQ(localToUtf8(kinds.itemText(0)), "请选择种类");
    EXPECT_EQ(localToUtf8(kinds.itemText(2)), carCategories()[1]);
    EXPECT_EQ(kinds.itemValue(2), 2);

    main().组合框_类型.setCurrentIndex(2);
    listCarsOfCategory(main());
    const ListView& list = main().超级列表框_车市车辆信息;
    std::vector<const CarModelInfo*> expected;
    for (const CarModelInfo& m : carModels())
        if (m.category == 2)
            expected.push_back(&m);
    ASSERT_EQ(list.rowCount(), static_cast<int>(expected.size()));
    const CarModelInfo& first = *expected[0];
    EXPECT_EQ(localToUtf8(list.cellText(0, kMarketName)), first.name);
    EXPECT_EQ(list.cellText(0, kMarketPrice), std::to_string(first.price));
    EXPECT_EQ(list.cellText(0, kMarketModel), std::to_string(first.number));
    // A listed model shows a dash in the exchange-time column.
    EXPECT_EQ(list.cellText(0, kMarketExchangeTime), "-");
    EXPECT_EQ(list.cellText(0, kMarketLevel), std::to_string(first.level));

    // Index 0 is the prompt item, and listing it empties the list.
    main().组合框_类型.setCurrentIndex(0);
    listCarsOfCategory(main());
    EXPECT_EQ(list.rowCount(), 0) << "\"请选择种类\" lists nothing";
}

TEST_F(Market, PicturesOfThePickedModelOneOfEach) {
    // Model 1 comes in black, white, blue, red and green.
    pick(1, 1, 0);
    showCarColours(main());
    // The label names model 1's five colours. Each box then holds one picture, and the status
    // reads finished.
    EXPECT_EQ(colourLabel(), "<=本车可选择的颜色：黑|白|蓝|红|绿");
    EXPECT_EQ(main().动画框1.objectCount(), 1);
    EXPECT_EQ(main().动画框2.objectCount(), 1);
    EXPECT_EQ(localToUtf8(main().透明标签_信息.text()), "获取信息完毕。。");
    const std::array<int32_t, 2> shown = programState().animationObjectIds;

    // Grey is not in the label: nothing is fetched.
    main().组合框_颜色.setCurrentIndex(2);
    // Combo index 2 is grey, which is absent from the label, so nothing is fetched and the object
    // ids stay.
    changeCarColour(main());
    EXPECT_EQ(programState().animationObjectIds, shown);
    // Red is: the red car replaces the black one.
    main().组合框_颜色.setCurrentIndex(4);
    // Index 4 is red: its pictures replace the black ones, still two objects in all.
    changeCarColour(main());
    EXPECT_NE(programState().animationObjectIds, shown);
    EXPECT_EQ(pictureCount(), 2);

    // A picture that cannot be had leaves the boxes as they are.
    const std::array<int32_t, 2> red = programState().animationObjectIds;
    // A failed fetch keeps the boxes, the ids and the finished status unchanged.
    showCarPictures(main(), "3", "1");
    EXPECT_EQ(programState().animationObjectIds, red);
    EXPECT_EQ(pictureCount(), 2);
    EXPECT_EQ(localToUtf8(main().透明标签_信息.text()), "获取信息完毕。。");
}

TEST_F(Market, ChoicesWaitWhilePicturesLoad) {
    pick(1, 1, 0);
    // While the status shows the loading text, each of the three handlers below shows the
    // system-modal wait message and does nothing else.
    main().透明标签_信息.setText(utf8ToLocal("请稍后，正在获取信息。。"));
    showCarColours(main());
    changeCarColour(main());
    main().组合框_类型.setCurrentIndex(0);
    listCarsOfCategory(main());
    EXPECT_EQ(runtime.messageTextsUtf8(), std::vector<std::string>(3, "请稍后，在进行操作！"));
    EXPECT_TRUE(runtime.messageBoxes()[0].systemModal);
    // No pictures were shown, the list keeps its rows, and the colour label stays without colours.
    EXPECT_EQ(pictureCount(), 0);
    EXPECT_GT(main().超级列表框_车市车辆信息.rowCount(), 0) << "the list stays";
    EXPECT_EQ(colourLabel(), "<=本车可选择的颜色：");
}

TEST_F(Market, BoughtCarShowsAfterTheNextRefresh) {
    fetchMyCars(main());
    const int before = main().超级列表框_我的汽车.rowCount();
    pick(1, 1, 0);
    buyCar(main());
    EXPECT_EQ(runtime.messageTextsUtf8(),
              std::vector<std::string>{"购买一架[" + modelName(1) + "]成功！"});
    // buyCar only reports the outcome; the own-car list changes only when fetchMyCars runs again.
    EXPECT_EQ(main().超级列表框_我的汽车.rowCount(), before) << "no reload of its own";

    fetchMyCars(main());
    const ListView& cars = main().超级列表框_我的汽车;
    ASSERT_EQ(cars.rowCount(), before + 1);
    // The new car is appended after the existing rows, and the market's own-car list grows with
    // it.
    EXPECT_EQ(localToUtf8(cars.cellText(before, kMyCarModel)), modelName(1));
    EXPECT_EQ(main().超级列表框_车市我的车辆.rowCount(), before + 1);
}

TEST_F(Market, RefusedPurchaseShowsTheWorldsMessage) {
    // The most expensive model needs a higher level than the demo player's.
    const CarModelInfo& top = carModels().back();
    // The refusal text is taken from the world for the same purchase, so the test does not
    // hard-code it.
    const std::string expected = world.server->withWorld(
        [&](world::World& w) { return w.buy(w.demoPlayer(), top.number, top.colours[0]).message; });
    ASSERT_FALSE(expected.empty());

    // Colour values start at 1 while combo indices start at 0, hence the minus one.
    pick(top.category, top.number, top.colours[0] - 1);
    buyCar(main());
    ASSERT_EQ(runtime.messageBoxes().size(), 1u);
    EXPECT_EQ(runtime.messageTextsUtf8()[0], expected);
    EXPECT_EQ(localToUtf8(runtime.messageBoxes()[0].title), "提示");
    EXPECT_TRUE(runtime.messageBoxes()[0].systemModal);
}

TEST_F(Market, ExchangeAsksForBothCarsThenSwaps) {
    fetchMyCars(main());
    // With no own car selected, the first press asks for one. The second press, with an own car
    // chosen but no market row, asks for the new model.
    exchangeCar(main());
    pick(1, 1, 0);
    main().超级列表框_车市车辆信息.selectRow(-1);
    main().超级列表框_车市我的车辆.selectRow(0);
    exchangeCar(main());
    EXPECT_EQ(runtime.messageTextsUtf8(),
              (std::vector<std::string>{"请选择你要换购的车辆！", "请选择你要换购的新车辆！"}));

    runtime.clearMessageBoxes();
    // Keeps the id of the car being exchanged, to check that it survives the swap.
    const std::string carid = main().超级列表框_车市我的车辆.cellText(0, kMyCarId);
    pick(1, 2, 0); // model 2 comes in black
    exchangeCar(main());
    EXPECT_EQ(runtime.messageTextsUtf8(),
              std::vector<std::string>{"更换一架[" + modelName(2) + "]成功！"});
    fetchMyCars(main());
    // After the swap, row 0 keeps its id but shows model 2.
    EXPECT_EQ(main().超级列表框_我的汽车.cellText(0, kMyCarId), carid) << "the car keeps its id";
    EXPECT_EQ(localToUtf8(main().超级列表框_我的汽车.cellText(0, kMyCarModel)), modelName(2));
}

TEST_F(Market, BuyingWithoutAModelAsksForOne) {
    buyCar(main());
    // With no market row selected, buying only asks for a model.
    EXPECT_EQ(runtime.messageTextsUtf8(), std::vector<std::string>{"请选择你要购买的新车辆！"});
}

} // namespace
