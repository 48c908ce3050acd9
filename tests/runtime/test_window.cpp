#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "runtime/animation_box.h"
#include "runtime/controls.h"
#include "runtime/edit_box.h"
#include "runtime/list_view.h"
#include "runtime/menu_item.h"
#include "runtime/tab_control.h"
#include "runtime/window.h"
#include "tests/runtime/layouts.h"
#include "tests/support/qt_application.h"

namespace {

class WindowTest : public ::testing::Test {
protected:
    // No widget can be built without a QApplication, so one must exist before any Window is made.
    void SetUp() override { ensureQtApplication(); }
};

// A menu item layout named after its caption with the 菜单_ prefix, which is the name tests look it
// up by. `item` makes it an entry of the last top-level menu before it, and `popupOnly` keeps a
// top-level menu out of the bar.
ControlLayout menuOf(const std::string& caption, uint32_t id, bool item, bool popupOnly = false) {
    ControlLayout menu = controlOf(ControlKind::MenuItem, "菜单_" + caption, id);
    menu.caption = utf8ToLocal(caption);
    menu.itemOfPrecedingMenu = item;
    menu.popupOnly = popupOnly;
    return menu;
}

// Controls find their containers by `parent` id. A group box holds its children directly, with
// positions relative to itself. A tab control places controls page by page through `children`,
// where a 0 moves on to the next page, so ids 4 and 5 land on pages 0 and 1. A parent id that
// matches nothing puts the control on the window's own surface.
TEST_F(WindowTest, ChildrenSitInTheirContainers) {
    ControlLayout group = controlOf(ControlKind::GroupBox, "分组框1", 1, 313, 422, 269, 80);
    ControlLayout cash = controlOf(ControlKind::Label, "标签_车市现金", 2, 8, 18, 168, 16);
    cash.parent = 1;
    ControlLayout tabs = controlOf(ControlKind::TabControl, "高级选择夹1", 3, 8, 8, 590, 400);
    tabs.items = {utf8ToLocal("停车场"), utf8ToLocal("举报车辆")};
    tabs.children = {4, 0, 5};
    ControlLayout onFirst = controlOf(ControlKind::Button, "按钮4", 4, 344, 379, 96, 20);
    onFirst.parent = 3;
    ControlLayout onSecond = controlOf(ControlKind::Button, "按钮_开始扫描", 5, 304, 300, 96, 24);
    onSecond.parent = 3;
    ControlLayout orphan = controlOf(ControlKind::Label, "标签9", 6, 5, 6);
    orphan.parent = 77; // no such container

    Window window(windowOf("主窗口", {group, cash, tabs, onFirst, onSecond, orphan}));
    TabControl& tabControl = window.control<TabControl>(utf8ToLocal("高级选择夹1"));
    Label& label = window.control<Label>(utf8ToLocal("标签_车市现金"));
    EXPECT_EQ(label.widget()->parentWidget(),
              window.control<GroupBox>(utf8ToLocal("分组框1")).widget());
    EXPECT_EQ(label.left(), 8);
    EXPECT_EQ(label.top(), 18);
    EXPECT_EQ(window.control<Button>(utf8ToLocal("按钮4")).widget()->parentWidget(),
              tabControl.page(0));
    EXPECT_EQ(window.control<Button>(utf8ToLocal("按钮_开始扫描")).widget()->parentWidget(),
              tabControl.page(1));
    EXPECT_EQ(window.control<Label>(utf8ToLocal("标签9")).widget()->parentWidget()->parentWidget(),
              window.widget());
    EXPECT_EQ(tabControl.pageTitle(1), utf8ToLocal("举报车辆"));

    // Choosing the page already shown fires nothing, and an index past the last page is ignored. A
    // change made on the QTabWidget itself still reaches the handler, so the pages seen are 1 and
    // then 0.
    std::vector<int> pages;
    tabControl.onPageChanged([&](const EventArgs& args) { pages.push_back(args.row); });
    tabControl.setCurrentIndex(1);
    tabControl.setCurrentIndex(1);
    tabControl.setCurrentIndex(7); // no such page
    auto* tabWidget = static_cast<QTabWidget*>(tabControl.widget());
    tabWidget->setCurrentIndex(0); // as a click on the first tab does
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));
}

TEST_F(WindowTest, LookupGivesTypedControlsOrAHiddenStandIn) {
    ControlLayout transparent = controlOf(ControlKind::TransparentLabel, "透明标签_现金", 1);
    transparent.caption = utf8ToLocal("0金");
    Window window(windowOf("主窗口", {transparent}));
    // A transparent label is a label for the code that writes it.
    EXPECT_EQ(window.control<Label>(utf8ToLocal("透明标签_现金")).text(), utf8ToLocal("0金"));
    // A typed lookup of the wrong kind gives null rather than a forced cast.
    EXPECT_EQ(window.find<Button>(utf8ToLocal("透明标签_现金")), nullptr);
    EXPECT_EQ(window.find<Button>("nothing"), nullptr);

    // control<T> on an unknown name never fails: it gives a hidden control that accepts writes and
    // stays hidden.
    Button& missing = window.control<Button>("nothing");
    missing.setCaption("x");
    EXPECT_FALSE(missing.visible());
    EXPECT_EQ(&window.control<Button>("nothing"), &missing); // one stand-in per name
}

// What a damaged program image could hold: the window still builds and shows.
TEST_F(WindowTest, DamagedLayoutStillBuilds) {
    // Every field here is out of range. The group box is its own parent with a huge and negative
    // geometry. The label names a parent defined after it, and the page list names ids that do not
    // exist. There are fewer item values than items and a current index past the end. There is
    // also a menu entry with no menu, an unknown kind, columns of negative and huge width, and a
    // negative maximum length.
    ControlLayout self =
        controlOf(ControlKind::GroupBox, "分组框1", 1, -5000000, 0, 2000000000, -3);
    self.parent = 1;
    ControlLayout later = controlOf(ControlKind::Label, "标签1", 2);
    later.parent = 3; // defined after it
    ControlLayout tabs = controlOf(ControlKind::TabControl, "高级选择夹1", 3);
    tabs.children = {2, 0, 0, 0, 9};
    ControlLayout combo = controlOf(ControlKind::ComboBox, "组合框1", 4);
    combo.items = {"a", "b", "c"};
    combo.itemValues = {5};
    combo.currentIndex = 17;
    ControlLayout lostItem = controlOf(ControlKind::MenuItem, "菜单1", 5);
    lostItem.itemOfPrecedingMenu = true; // no menu before it
    ControlLayout strange = controlOf(static_cast<ControlKind>(0x12345), "奇怪", 6);
    ControlLayout list = listOf("超级列表框1", 7, {{"a", -40}, {"b", 1 << 30}});
    ControlLayout edit = controlOf(ControlKind::EditBox, "编辑框1", 8);
    edit.maxLength = -4;
    edit.caption = std::string(300, 'x');
    WindowLayout layout = windowOf("坏", {self, later, tabs, combo, lostItem, strange, list, edit});
    layout.width = 1 << 30;
    layout.height = -7;

    Window window(layout);
    window.show();
    // Sizes are clamped: width to at most 8192 and height to at least 1. An item with no value
    // reads 0, and a current index past the end leaves nothing chosen. The stray entry becomes a
    // menu of its own, the unknown kind still gets a control, and the column of width -40 is
    // hidden. The negative maximum length does not cut the 300-character caption.
    EXPECT_LE(window.widget()->width(), 8192);
    EXPECT_GE(window.widget()->height(), 1);
    EXPECT_LE(window.control<GroupBox>(utf8ToLocal("分组框1")).width(), 8192);
    EXPECT_EQ(window.control<ComboBox>(utf8ToLocal("组合框1")).itemValue(2), 0);
    EXPECT_EQ(window.control<ComboBox>(utf8ToLocal("组合框1")).currentIndex(), -1);
    EXPECT_TRUE(window.control<MenuItem>(utf8ToLocal("菜单1")).isMenu());
    EXPECT_NE(window.find(utf8ToLocal("奇怪")), nullptr);
    EXPECT_TRUE(window.control<ListView>(utf8ToLocal("超级列表框1")).columnHidden(0));
    EXPECT_EQ(window.control<EditBox>(utf8ToLocal("编辑框1")).text().size(), 300u);
    window.close();
}

// Menus are built in layout order: an entry with `item` set joins the last top-level menu before
// it, and a caption of "-" becomes a separator. 车场操作 is pop-up-only, so its four entries form a
// menu that is not shown in the bar.
TEST_F(WindowTest, PopupMenusStayOutOfTheBar) {
    Window window(windowOf("主窗口", {
                                         menuOf("系統", 1, false),
                                         menuOf("登陆", 2, true),
                                         menuOf("注销", 3, true),
                                         menuOf("车场操作", 4, false, true),
                                         menuOf("贴条", 5, true),
                                         menuOf("刷新信息", 6, true),
                                         menuOf("-", 7, true),
                                         menuOf("返回我的车场", 8, true),
                                     }));
    window.show();
    MenuItem& system = window.control<MenuItem>(utf8ToLocal("菜单_系統"));
    MenuItem& popup = window.control<MenuItem>(utf8ToLocal("菜单_车场操作"));
    EXPECT_TRUE(system.visible());
    EXPECT_TRUE(system.action()->isVisible());
    EXPECT_FALSE(popup.action()->isVisible()); // not in the bar

    // actions[2] is the "-" entry, which sits between 刷新信息 and 返回我的车场.
    QList<QAction*> actions = popup.menu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QString::fromUtf8("贴条"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), QString::fromUtf8("返回我的车场"));
    EXPECT_TRUE(window.control<MenuItem>(utf8ToLocal("菜单_-")).isSeparator());

    // Showing the pop-up again (say, for a friend's lot) with an item disabled.
    std::vector<std::string> chosen;
    window.control<MenuItem>(utf8ToLocal("菜单_贴条")).onClicked([&](const EventArgs&) {
        chosen.push_back("ticket");
    });
    window.control<MenuItem>(utf8ToLocal("菜单_刷新信息")).onClicked([&](const EventArgs&) {
        chosen.push_back("refresh");
    });
    // Triggering a disabled entry runs nothing, so only the refresh handler is recorded below.
    window.control<MenuItem>(utf8ToLocal("菜单_贴条")).setEnabled(false);
    popup.setVisible(true); // a pop-up-only menu never enters the bar
    EXPECT_FALSE(popup.action()->isVisible());
    // popup() opens the menu on its own, outside the bar. It is hidden again by hand once both
    // entries have been triggered.
    popup.popup();
    EXPECT_TRUE(popup.menu()->isVisible());
    window.control<MenuItem>(utf8ToLocal("菜单_贴条")).trigger();
    window.control<MenuItem>(utf8ToLocal("菜单_刷新信息")).trigger();
    popup.menu()->hide();
    EXPECT_EQ(chosen, std::vector<std::string>{"refresh"});

    // Only one of the two sign-in items shows at a time.
    window.control<MenuItem>(utf8ToLocal("菜单_注销")).setVisible(false);
    // Hiding 注销 leaves 登陆 visible. The trigger on the hidden entry, which has no handler, is not
    // checked and only has to return.
    EXPECT_FALSE(window.control<MenuItem>(utf8ToLocal("菜单_注销")).visible());
    EXPECT_TRUE(window.control<MenuItem>(utf8ToLocal("菜单_登陆")).visible());
    window.control<MenuItem>(utf8ToLocal("菜单_注销")).trigger();
}

// A timer whose layout interval is 0 does not tick until an interval is set, and setting 0 stops a
// running one. At 20 ms, a 130 ms wait fits about six ticks; the bounds of 2 to 7 leave room for a
// slow machine.
TEST_F(WindowTest, TimersTickAtTheirIntervals) {
    ControlLayout housekeeping = controlOf(ControlKind::Timer, "时钟1", 1);
    housekeeping.interval = 20;
    ControlLayout minute = controlOf(ControlKind::Timer, "时钟2", 2); // 0 at design
    Window window(windowOf("主窗口", {housekeeping, minute}));
    int fast = 0, slow = 0;
    window.control<Timer>(utf8ToLocal("时钟1")).onTick([&](const EventArgs&) { ++fast; });
    Timer& second = window.control<Timer>(utf8ToLocal("时钟2"));
    second.onTick([&](const EventArgs&) { ++slow; });

    QTest::qWait(130);
    EXPECT_GE(fast, 2);
    EXPECT_LE(fast, 7);
    EXPECT_EQ(slow, 0);

    second.setInterval(40);
    window.control<Timer>(utf8ToLocal("时钟1")).setInterval(0);
    const int stopped = fast;
    QTest::qWait(130);
    EXPECT_EQ(fast, stopped);
    EXPECT_GE(slow, 2);
    EXPECT_EQ(second.interval(), 40);
}

// Event 0 runs on the first show only. Each close of an open window runs 1 and then 2, and a
// second close runs nothing. A close from the widget itself runs the same pair as Window::close,
// which gives 0, 1, 2, 1, 2.
TEST_F(WindowTest, CreatedOnceAndClosingEventsInOrder) {
    Window window(windowOf("LoginWindow", {}));
    std::vector<int> events;
    for (int event : {0, 1, 2})
        window.onEvent(event, [&](const EventArgs& args) { events.push_back(args.event); });
    window.show();
    window.close();
    window.close();
    window.show();
    window.widget()->close(); // as the player closes it
    EXPECT_EQ(events, (std::vector<int>{0, 1, 2, 1, 2}));
}

// A press on a control with a handler reaches that control and not the window as well. A release
// carries the local x, 7 here. A press on the window's surface at (400, 300), away from both
// controls, reaches the window's handler.
TEST_F(WindowTest, MousePressesReachTheirControlOrTheWindow) {
    ControlLayout picture = controlOf(ControlKind::DrawingBoard, "画板验证码", 1, 95, 105, 96, 38);
    ControlLayout canned = controlOf(ControlKind::Label, "标签3", 2, 8, 200, 192, 20);
    Window window(windowOf("留言", {picture, canned}));
    window.show();
    std::vector<std::string> seen;
    window.onEvent(kEventMousePress, [&](const EventArgs&) { seen.push_back("window"); });
    window.control<DrawingBoard>(utf8ToLocal("画板验证码"))
        .onEvent(kEventMousePress, [&](const EventArgs&) { seen.push_back("picture"); });
    window.control<Label>(utf8ToLocal("标签3"))
        .onEvent(kEventMouseRelease,
                 [&](const EventArgs& args) { seen.push_back("label " + std::to_string(args.x)); });
    QTest::mouseClick(window.control<DrawingBoard>(utf8ToLocal("画板验证码")).widget(),
                      Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(window.control<Label>(utf8ToLocal("标签3")).widget(), Qt::LeftButton, {},
                        QPoint(7, 3));
    QWidget* surface = window.widget()->childAt(400, 300);
    ASSERT_NE(surface, nullptr);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(seen, (std::vector<std::string>{"picture", "label 7", "window"}));
}

// A FocusOut event sent straight to the widget is enough to run the control's kEventFocusOut
// handler once.
TEST_F(WindowTest, LosingFocusIsEventMinusEight) {
    Window window(windowOf("留言", {controlOf(ControlKind::ListBox, "列表框1", 1)}));
    ListBox& canned = window.control<ListBox>(utf8ToLocal("列表框1"));
    int lost = 0;
    canned.onEvent(kEventFocusOut, [&](const EventArgs&) { ++lost; });
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(canned.widget(), &out);
    EXPECT_EQ(lost, 1);
}

// Encodes a solid red picture of the given size in the named Qt image format and returns the
// encoded bytes.
std::string pictureBytes(const char* format, int width = 30, int height = 20) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// A one-pixel GIF, which Qt reads but does not write.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
                       "!\xF9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                       "\x02\x02\x44\x01\x00;",
                       43);

// The PNG with its header chunk claiming width x height (the checksum made
// to match), its pixel data left as it was.
std::string pngClaiming(std::string png, uint32_t width, uint32_t height) {
    // Writes value as a big-endian 32-bit word starting at offset `at`. png must be long enough to
    // hold the full header chunk and its checksum.
    auto putWord = [&png](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    // Width and height sit 16 and 20 bytes in: after the 8-byte PNG signature and the header
    // chunk's 4-byte length and 4-byte type.
    putWord(16, width);
    putWord(20, height);
    // The chunk's CRC-32 covers its type and 13 data bytes, offsets 12 to 28, and is stored right
    // after them at offset 29. It is computed bit by bit with the reflected polynomial, starting
    // from all ones and inverted at the end.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i < 29; ++i) {
        crc ^= static_cast<unsigned char>(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    putWord(29, ~crc);
    return png;
}

// Only PNG, JPEG and GIF reach a decoder, and only up to 2048 pixels each way.
TEST_F(WindowTest, PicturesComeOnlyFromPngJpegOrGifOfABoundedSize) {
    // Each case goes to both the drawing board and the animation object. A rejected picture also
    // clears the board, so hasImage follows the latest setImage result rather than the last
    // success.
    ControlLayout logo = controlOf(ControlKind::AnimationObject, "动画物体_汽车LOGO", 2);
    Window window(
        windowOf("主窗口", {controlOf(ControlKind::DrawingBoard, "画板验证码", 1), logo,
                            controlOf(ControlKind::AnimationBox, "动画框1", 3, 8, 428, 30, 30)}));
    DrawingBoard& board = window.control<DrawingBoard>(utf8ToLocal("画板验证码"));
    AnimationObject& object = window.control<AnimationObject>(utf8ToLocal("动画物体_汽车LOGO"));
    const std::string png = pictureBytes("PNG");
    struct Case {
        const char* what;
        std::string bytes;
        bool shown;
    };
    // The size limit is checked on the declared size, before decoding. A header claiming 10000 x
    // 10000 is refused even though its pixel data is small, and 2048 is accepted while 2049 is
    // refused in either direction.
    for (const Case& c : {
             Case{"png", png, true},
             Case{"jpeg", pictureBytes("JPEG"), true},
             Case{"gif", kGif, true},
             Case{"as wide and high as allowed", pictureBytes("PNG", 2048, 2048), true},
             Case{"bmp", pictureBytes("BMP"), false},
             Case{"ppm", pictureBytes("PPM"), false},
             Case{"one pixel too wide", pictureBytes("PNG", 2049, 4), false},
             Case{"one pixel too high", pictureBytes("JPEG", 4, 2049), false},
             Case{"a header claiming 10000 x 10000", pngClaiming(png, 10000, 10000), false},
             Case{"empty", "", false},
             Case{"an error page", "<html>502</html>", false},
             Case{"cut short", png.substr(0, png.size() / 2), false},
         }) {
        EXPECT_EQ(board.setImage(c.bytes), c.shown) << c.what;
        EXPECT_EQ(board.hasImage(), c.shown) << c.what;
        EXPECT_EQ(object.setPicture(c.bytes), c.shown) << c.what;
    }

    // place returns 0 because the last case, the PNG cut short, left the object with no picture.
    // With a picture, it returns a positive id that is new for each placement. remove succeeds
    // once per id, which leaves one of the two placed objects.
    AnimationBox& box = window.control<AnimationBox>(utf8ToLocal("动画框1"));
    EXPECT_EQ(box.place(object, 30, 30), 0); // no picture now
    EXPECT_TRUE(object.setPicture(png));
    const int first = box.place(object, 30, 30);
    const int second = box.place(object, 0, 0);
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(box.remove(first));
    EXPECT_FALSE(box.remove(first));
    EXPECT_EQ(box.objectCount(), 1);
}

// showModal runs its own loop until a handler closes the window, and the timer's click fires
// inside that loop. The 2000 ms bound tells a return on close apart from one that waits for some
// later event.
TEST_F(WindowTest, ModalShowReturnsWhenAHandlerCloses) {
    ControlLayout code = controlOf(ControlKind::Button, "按钮2", 1);
    Window dialog(windowOf("CodePromptDialog", {code}));
    dialog.control<Button>(utf8ToLocal("按钮2")).onClicked([&](const EventArgs&) {
        dialog.close();
    });
    QTimer::singleShot(20, [&] { dialog.control<Button>(utf8ToLocal("按钮2")).click(); });
    QElapsedTimer clock;
    clock.start();
    dialog.showModal();
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_LT(clock.elapsed(), 2000);
}

// A window whose frame goes up first ends like one built whole: its controls
// shown (a hidden one still hidden), the window modal, and its created event
// run once, when showModal opens it.
TEST_F(WindowTest, FrameFirstWindowShowsItsControlsOnceBuilt) {
    ControlLayout group = controlOf(ControlKind::GroupBox, "分组框1", 1, 5, 5, 200, 100);
    ControlLayout account = controlOf(ControlKind::EditBox, "编辑框1", 2, 8, 18, 120, 20);
    account.parent = 1;
    ControlLayout button = controlOf(ControlKind::Button, "按钮1", 3, 8, 120, 80, 24);
    ControlLayout hidden = controlOf(ControlKind::Label, "标签1", 4, 8, 150, 80, 16);
    hidden.visible = false;
    ControlLayout menu = menuOf("系統", 5, false);

    Window window(windowOf("LoginWindow", {group, account, button, hidden, menu}),
                  Window::Framing::modalFrameFirst);
    EXPECT_TRUE(window.widget()->isVisible()) << "the frame is up before showModal";
    EXPECT_EQ(window.widget()->windowModality(), Qt::ApplicationModal);
    // Visible is not the same as open: isOpen stays false here, and a created handler added after
    // construction still runs when showModal opens the window.
    EXPECT_FALSE(window.isOpen());
    for (const char* name : {"分组框1", "编辑框1", "按钮1"})
        EXPECT_TRUE(window.find(utf8ToLocal(name))->widget()->isVisible()) << name;
    EXPECT_FALSE(window.find(utf8ToLocal("标签1"))->widget()->isVisible());
    ASSERT_NE(window.widget()->findChild<QMenuBar*>(), nullptr);
    EXPECT_TRUE(window.widget()->findChild<QMenuBar*>()->isVisible());

    int created = 0;
    window.onCreated([&](const EventArgs&) {
        ++created;
        window.close();
    });
    window.showModal();
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(window.isOpen());
}

TEST_F(WindowTest, ChoiceControlsKeepItemsAndValues) {
    ControlLayout kinds = controlOf(ControlKind::ComboBox, "组合框_类型", 1);
    kinds.items = {utf8ToLocal("请选择种类")};
    kinds.itemValues = {0};
    kinds.currentIndex = 0;
    ControlLayout canned = controlOf(ControlKind::ListBox, "列表框1", 2);
    canned.items = {utf8ToLocal("你的车很漂亮啊！"), "b"};
    Window window(windowOf("主窗口", {kinds, canned}));

    ComboBox& combo = window.control<ComboBox>(utf8ToLocal("组合框_类型"));
    std::vector<int> chosen;
    combo.onSelectionChanged([&](const EventArgs& args) { chosen.push_back(args.row); });
    // addItem returns the new row. itemValue past the end of the list reads 0.
    EXPECT_EQ(combo.addItem(utf8ToLocal("跑车"), 7), 1);
    EXPECT_EQ(combo.itemValue(1), 7);
    EXPECT_EQ(combo.itemValue(5), 0);
    // Only choose fires the selection event, so the single row seen is 0, and the text follows
    // that choice back to the first item.
    combo.setCurrentIndex(1); // the program's own choice runs no event
    combo.choose(0);
    EXPECT_EQ(chosen, std::vector<int>{0});
    EXPECT_EQ(combo.text(), utf8ToLocal("请选择种类"));

    ListBox& list = window.control<ListBox>(utf8ToLocal("列表框1"));
    std::string picked;
    list.onSelectionChanged([&](const EventArgs& args) { picked = list.itemText(args.row); });
    list.choose(0);
    EXPECT_EQ(picked, utf8ToLocal("你的车很漂亮啊！"));
    // An out-of-range row reads as an empty string.
    EXPECT_EQ(list.itemText(9), "");

    // The player's clicks: each one a choice, the same line again included.
    window.show();
    // Replacing the handler means only the clicks and keys below are counted.
    std::vector<int> clicked;
    list.onSelectionChanged([&](const EventArgs& args) { clicked.push_back(args.row); });
    auto* widget = static_cast<QListWidget*>(list.widget());
    // Clicks on rows 1, 1 and 0 give three events, the repeat included. Down from row 0 then moves
    // to row 1 and fires, and one more click on row 1 fires again, which gives 1, 1, 0, 1, 1.
    for (int row : {1, 1, 0}) {
        const QPoint at = widget->visualItemRect(widget->item(row)).center();
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at);
    }
    QTest::keyClick(widget, Qt::Key_Down); // the keys move the choice too
    const QPoint second = widget->visualItemRect(widget->item(1)).center();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(clicked, (std::vector<int>{1, 1, 0, 1, 1}));
}

} // namespace
