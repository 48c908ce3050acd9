/*
 * Checks the window layouts from the window table and layout builders, before any widget exists.
 * It covers identifiers and parent links, titles and sizes, list columns, menus, tab pages,
 * timers, design values, edit box limits and GBK texts. Names are written in UTF-8 and converted
 * with utf8ToLocal before lookup, and GBK texts are converted back to UTF-8 before comparison, so
 * failures print readable text. The control helper records a failure and returns an empty layout
 * rather than stopping the test, so one missing name does not hide the other checks.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "forms/layout_builder.h"
#include "forms/window_table.h"
#include "text/encoding.h"

namespace {

// Every window of the program, as the window table lists it.
std::vector<WindowLayout> allLayouts() {
    std::vector<WindowLayout> layouts;
    for (const ProgramWindow& window : kProgramWindows)
        layouts.push_back(window.layout());
    return layouts;
}

// The static empty layout has no columns, items or children, so loops over it check nothing
// further.
const ControlLayout& control(const WindowLayout& layout, std::string_view utf8Name) {
    const ControlLayout* found = findControl(layout, utf8ToLocal(utf8Name));
    if (found == nullptr) {
        ADD_FAILURE() << "no control " << utf8Name;
        static const ControlLayout none;
        return none;
    }
    return *found;
}

std::vector<std::string> utf8Titles(const ControlLayout& list) {
    std::vector<std::string> titles;
    for (const ListColumn& column : list.columns)
        titles.push_back(localToUtf8(column.title));
    return titles;
}

// The items of a top-level menu, in order, up to the next top-level menu.
std::vector<std::string> menuItems(const WindowLayout& layout, std::string_view utf8Menu) {
    std::vector<std::string> items;
    bool inside = false;
    for (const ControlLayout& c : layout.controls) {
        if (c.kind != ControlKind::MenuItem)
            continue;
        if (!c.itemOfPrecedingMenu) {
            inside = c.caption == utf8ToLocal(utf8Menu);
            continue;
        }
        if (inside)
            items.push_back(localToUtf8(c.caption));
    }
    return items;
}

TEST(Layouts, IdentifiersNamesAndParentsAreConsistent) {
    std::set<uint32_t> windowIds;
    std::set<uint32_t> allIds;
    for (const WindowLayout& layout : allLayouts()) {
        SCOPED_TRACE(layout.name);
        // The top byte of each id is a kind tag, one each for windows, menu items and other
        // controls.
        EXPECT_EQ(layout.id & 0xff000000, kWindowIdTag);
        EXPECT_TRUE(windowIds.insert(layout.id).second);
        std::set<std::string> names;
        for (const ControlLayout& c : layout.controls) {
            SCOPED_TRACE(localToUtf8(c.name));
            uint32_t tag = c.kind == ControlKind::MenuItem ? kMenuItemIdTag : kControlIdTag;
            EXPECT_EQ(c.id & 0xff000000, tag);
            // allIds spans every window, so an id must be unique across the whole program, not
            // just within its window.
            EXPECT_TRUE(allIds.insert(c.id).second) << "identifier used twice";
            if (!c.name.empty()) {
                // Unnamed controls are exempt, and names need be unique only within their window.
                EXPECT_TRUE(names.insert(c.name).second) << "name used twice";
            }
            // Links are checked both ways: the parent must list the child exactly once, and each
            // nonzero child must name this control as its parent.
            if (c.parent != 0) {
                const ControlLayout* parent = findControl(layout, c.parent);
                // ASSERT ends the test at a broken link, since the next line would dereference a
                // null parent.
                ASSERT_NE(parent, nullptr);
                EXPECT_EQ(std::count(parent->children.begin(), parent->children.end(), c.id), 1);
            }
            for (uint32_t child : c.children) {
                // Zero entries are page separators of a tab control, not controls.
                if (child == 0)
                    continue;
                const ControlLayout* found = findControl(layout, child);
                ASSERT_NE(found, nullptr);
                EXPECT_EQ(found->parent, c.id);
            }
        }
    }
}

TEST(Layouts, WindowsHaveTheirTitlesAndSizes) {
    struct Case {
        WindowLayout layout;
        uint32_t id;
        const char* title;
        int width, height;
    } cases[] = {
        {mainWindowLayout(), kMainWindowId, "Voxa停车位辅助器", 910, 703},
        {loginWindowLayout(), kLoginWindowId, "Voxa停车位登陆", 274, 250},
        {codePromptLayout(), kCodePromptDialogId, "请输入验证码:", 180, 158},
        {friendDetailsLayout(), kFriendDetailsWindowId, "", 504, 245},
        {messageWindowLayout(), kMessageWindowId, "", 358, 209},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.layout.id, c.id);
        EXPECT_EQ(c.layout.title, utf8ToLocal(c.title));
        // Every window is designed at the same place, left 50 and top 50.
        EXPECT_EQ(c.layout.left, 50);
        EXPECT_EQ(c.layout.top, 50);
        EXPECT_EQ(c.layout.width, c.width);
        EXPECT_EQ(c.layout.height, c.height);
    }
    EXPECT_EQ(kMainWindowId, 0x52010001u);
}

// The operations address cells by column position, hidden columns included.
TEST(Layouts, HiddenColumnsKeepTheirPositions) {
    struct Case {
        WindowLayout layout;
        const char* list;
        std::vector<int> hidden;
        std::vector<std::string> titles;
    } cases[] = {
        {mainWindowLayout(),
         "超级列表框_我的车场",
         {8},
         {"车主Voxa", "车主昵称", "车牌", "汽车型号", "汽车价格", "盈利", "停留时间", "收入",
          "time"}},
        {mainWindowLayout(),
         "超级列表框_我的汽车",
         {8},
         {"停车场Voxa", "Voxa昵称", "车牌", "汽车型号", "汽车价格", "盈利", "停留时间", "收入",
          "time"}},
        {mainWindowLayout(),
         "超级列表框_好友列表",
         {7},
         {"Voxa号码", "Voxa昵称", "现金", "汽车总价", "经验", "卫生", "车位", "全部金钱", "爱心"}},
        {mainWindowLayout(),
         "超级列表框_搜索车辆",
         {1, 8, 9, 10},
         {"车主昵称", "Voxa号码", "汽车型号", "汽车价格", "盈利", "停留时间", "收入", "被举报",
          "车牌ID", "停车ID", "车ID"}},
        {mainWindowLayout(),
         "超级列表框_车市车辆信息",
         {6},
         {"汽车", "价格", "盈利", "代码", "预计换购时间", "等级", "颜色"}},
        {friendDetailsLayout(),
         "超级列表框1",
         {7, 8, 9},
         {"停车场Voxa", "汽车型号", "汽车价格", "盈利", "停留时间", "收入", "被举报", "ID",
          "停车位置", "汽车编号"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const ControlLayout& list = control(c.layout, c.list);
        EXPECT_EQ(list.kind, ControlKind::ListView);
        EXPECT_EQ(utf8Titles(list), c.titles);
        // A column counts as hidden exactly when its width is 0. For the first main-window list,
        // only column 8 may have width 0, and every other column must be nonzero.
        for (size_t i = 0; i < list.columns.size(); ++i) {
            bool hidden = std::find(c.hidden.begin(), c.hidden.end(), int(i)) != c.hidden.end();
            EXPECT_EQ(list.columns[i].width == 0, hidden) << "column " << i;
        }
    }
}

// In each list, column 0 keeps alignment 0 while a numeric column has 1.
TEST(Layouts, NumberColumnsAlignTheOtherWay) {
    WindowLayout main = mainWindowLayout();
    const ControlLayout& friends = control(main, "超级列表框_好友列表");
    EXPECT_EQ(friends.columns[0].alignment, 0);
    EXPECT_EQ(friends.columns[4].alignment, 1);
    const ControlLayout& scan = control(main, "超级列表框_搜索车辆");
    EXPECT_EQ(scan.columns[1].alignment, 0);
    EXPECT_EQ(scan.columns[2].alignment, 1);
}

TEST(Layouts, MenusAndTheirItemsInOrder) {
    WindowLayout main = mainWindowLayout();
    struct Case {
        const char* menu;
        bool popupOnly;
        std::vector<std::string> items;
    } cases[] = {
        {"系統", false, {"登陆", "注销", "-", "服务器设置…"}},
        {"车场操作", true, {"贴条", "刷新信息", "-", "返回我的车场"}},
        {"停车",
         true,
         {"自动停车", "-", "刷新", "-", "举报TA", "-", "给TA留言", "查看TA的停车场信息"}},
        {"设置菜单", true, {"添加到不贴条列表", "添加到不停车列表"}},
        {"不贴条菜单", true, {"从列表中删除"}},
        {"不停车菜单", true, {"从列表中删除"}},
    };
    std::vector<std::string> topLevel;
    // Top-level menus are the entries without the preceding-menu flag, in layout order.
    for (const ControlLayout& c : main.controls) {
        if (c.kind == ControlKind::MenuItem && !c.itemOfPrecedingMenu)
            topLevel.push_back(localToUtf8(c.caption));
    }
    EXPECT_EQ(topLevel, (std::vector<std::string>{"系統", "车场操作", "停车", "设置菜单",
                                                  "不贴条菜单", "不停车菜单"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        // Menu controls are named by the menu caption with a fixed prefix.
        const ControlLayout& menu = control(main, "菜单_" + std::string(c.menu));
        EXPECT_EQ(menu.popupOnly, c.popupOnly);
        // A popup-only menu is not visible in the bar, and a visible one is not popup-only.
        EXPECT_EQ(menu.visible, !c.popupOnly);
        EXPECT_EQ(menuItems(main, c.menu), c.items);
    }
}

TEST(Layouts, TabPagesHoldTheirControls) {
    WindowLayout main = mainWindowLayout();
    const ControlLayout& tabs = control(main, "高级选择夹1");
    std::vector<std::string> pages;
    for (const std::string& page : tabs.items)
        pages.push_back(localToUtf8(page));
    EXPECT_EQ(pages,
              (std::vector<std::string>{"停车场", "举报车辆", "车市", "设置", "我的近况", "记录"}));

    // The page a control sits on: the number of separators before it.
    auto pageOf = [&](const ControlLayout& tab, std::string_view name) {
        int page = 0;
        for (uint32_t child : tab.children) {
            if (child == 0)
                ++page;
            else if (child == control(main, name).id)
                return page;
        }
        return -1;
    };
    EXPECT_EQ(pageOf(tabs, "超级列表框_好友列表"), 0);
    EXPECT_EQ(pageOf(tabs, "时钟3"), 0);
    EXPECT_EQ(pageOf(tabs, "按钮_开始扫描"), 1);
    EXPECT_EQ(pageOf(tabs, "组合框_颜色"), 2);
    EXPECT_EQ(pageOf(tabs, "分组框2"), 3);
    EXPECT_EQ(pageOf(tabs, "编辑框3"), -1) << "inside the group box, not on the page";
    EXPECT_EQ(pageOf(tabs, "超级列表框1"), 4);
    const ControlLayout& news = control(main, "高级选择夹2");
    EXPECT_EQ(pageOf(news, "超级列表框_我的车子近况"), 0);
    EXPECT_EQ(pageOf(news, "超级列表框_我的车位近况"), 1);
    // The nested edit box's parent is the group box itself, which is what build uses to place it
    // inside that box.
    EXPECT_EQ(control(main, "编辑框3").parent, control(main, "分组框2").id);
}

TEST(Layouts, TimersIntervals) {
    WindowLayout main = mainWindowLayout();
    EXPECT_EQ(control(main, "时钟1").interval, 200);
    EXPECT_EQ(control(main, "时钟2").interval, 0) << "set to 3000 ms at start-up";
    EXPECT_EQ(control(main, "时钟3").interval, 3000);
}

TEST(Layouts, DesignValuesOfTheSettingsPage) {
    WindowLayout main = mainWindowLayout();
    EXPECT_EQ(control(main, "编辑框1").caption, "200");
    EXPECT_EQ(control(main, "编辑框2").caption, "300");
    EXPECT_EQ(control(main, "编辑框_举报数量").caption, "60");
    EXPECT_FALSE(control(main, "选择框1").checked);
    EXPECT_FALSE(control(main, "选择框2").checked);
    EXPECT_TRUE(control(main, "选择框3").checked);
    EXPECT_FALSE(control(main, "选择框4").checked);
    EXPECT_TRUE(control(main, "单选框1").checked);
    EXPECT_FALSE(control(main, "单选框2").checked);

    // The ticket note's counter shows the design text's byte count.
    const ControlLayout& note = control(main, "编辑框3");
    EXPECT_EQ(note.maxLength, 50);
    // The counter reads the note's caption length in GBK bytes over the limit: a caption of 12
    // bytes gives "12/50", with each Chinese character counted as 2.
    EXPECT_EQ(control(main, "标签11").caption, std::to_string(note.caption.size()) + "/50");
}

TEST(Layouts, EditBoxLimitsAndChoiceLists) {
    struct Case {
        WindowLayout layout;
        const char* box;
        int maxLength;
        bool masked;
        bool multiline;
    } cases[] = {
        {mainWindowLayout(), "编辑框3", 50, false, false},
        {loginWindowLayout(), "编辑框Voxa密码", 0, true, false},
        {loginWindowLayout(), "编辑框验证码", 4, false, false},
        {codePromptLayout(), "编辑框1", 4, false, false},
        {messageWindowLayout(), "编辑框1", 50, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const ControlLayout& box = control(c.layout, c.box);
        EXPECT_EQ(box.kind, ControlKind::EditBox);
        EXPECT_EQ(box.maxLength, c.maxLength);
        EXPECT_EQ(box.masked, c.masked);
        EXPECT_EQ(box.multiline, c.multiline);
    }

    // Only bounds the code prompt's font from below; the exact size is not pinned.
    EXPECT_GT(control(codePromptLayout(), "编辑框1").fontPixelSize, 12) << "a large font";

    WindowLayout main = mainWindowLayout();
    const ControlLayout& kinds = control(main, "组合框_类型");
    EXPECT_EQ(kinds.items, texts({"请选择种类"}));
    EXPECT_EQ(kinds.itemValues, std::vector<int32_t>{0});
    EXPECT_EQ(control(main, "组合框_颜色").items,
              texts({"黑色", "白色", "灰色", "蓝色", "红色", "黄色", "绿色"}));
    EXPECT_TRUE(control(loginWindowLayout(), "组合框Voxa账号").editable);
}

// Texts are GBK, converted without loss: a character missing from GBK would
// have turned into "?".
TEST(Layouts, TextsAreGbkWithoutLoss) {
    WindowLayout message = messageWindowLayout();
    const ControlLayout& phrases = control(message, "列表框1");
    // Asserted first so that the index accesses below stay in range; only the first three items
    // are compared.
    ASSERT_EQ(phrases.items.size(), 4u);
    EXPECT_EQ(localToUtf8(phrases.items[0]), "来我的停车场停车吧，我不贴 O(∩_∩)O~");
    EXPECT_EQ(localToUtf8(phrases.items[1]), "你的车很漂亮啊！( ⊙o⊙ )哇");
    EXPECT_EQ(localToUtf8(phrases.items[2]), "怎么搞的车贴，怎么炫！( ⊙o⊙?)不懂");
    EXPECT_EQ(control(message, "编辑框1").maxLength, 50);
    // The phrase list exists in the layout but starts hidden.
    EXPECT_FALSE(phrases.visible);

    // "系統" keeps its traditional second character.
    EXPECT_EQ(control(mainWindowLayout(), "菜单_系統").caption, "\xcf\xb5\xbd\x79");
    // A question mark in any caption of any window fails the test, which also rules out a literal
    // one in a design text.
    for (const WindowLayout& layout : allLayouts()) {
        for (const ControlLayout& c : layout.controls) {
            if (c.caption.find('?') != std::string::npos)
                ADD_FAILURE() << localToUtf8(c.caption);
        }
    }
}

} // namespace
