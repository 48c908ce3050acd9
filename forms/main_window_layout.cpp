/*
 * Builds the main window's layout in the same order as VOXA_MAIN_WINDOW_CONTROLS: the menus, then
 * the product panel on the right, then the six-page tab control, and last the top strip. Each page
 * helper adds its controls under the tab control's id, and the endPage calls between helpers move
 * later children onto the next page. Helper order therefore fixes page numbers and must match
 * MainPage. The news page nests a second tab control that is split into pages the same way.
 * productPageHtml supplies the browser box's content apart from the layout and converts it with
 * utf8ToLocal.
 */
#include "forms/main_window_layout.h"

#include "forms/layout_builder.h"
#include "text/encoding.h"

namespace {

using K = ControlKind;

// Each addMenuItem belongs to the latest addMenu, so items must directly follow their menu. The
// "-" separators have no entry in VOXA_MAIN_WINDOW_CONTROLS.
void addMenus(LayoutBuilder& b) {
    b.addMenu("系統");
    b.addMenuItem("登陆");
    b.addMenuItem("注销");
    b.addMenuItem("-");
    // A name without the ellipsis, which no C++ name may carry.
    b.addMenuItem("服务器设置…").name = utf8ToLocal("菜单_服务器设置");

    // Only 系統 is created without popupOnly; the four menus from here on pass true.
    b.addMenu("车场操作", true);
    b.addMenuItem("贴条");
    b.addMenuItem("刷新信息");
    b.addMenuItem("-");
    b.addMenuItem("返回我的车场");

    b.addMenu("停车", true);
    b.addMenuItem("自动停车");
    b.addMenuItem("-");
    b.addMenuItem("刷新");
    b.addMenuItem("-");
    b.addMenuItem("举报TA");
    b.addMenuItem("-");
    b.addMenuItem("给TA留言");
    b.addMenuItem("查看TA的停车场信息");

    b.addMenu("设置菜单", true);
    b.addMenuItem("添加到不贴条列表");
    b.addMenuItem("添加到不停车列表");

    // The two lists' items share a caption, so each has a name of its own.
    b.addMenu("不贴条菜单", true);
    b.addMenuItem("从列表中删除").name = utf8ToLocal("菜单_从不贴条列表中删除");
    b.addMenu("不停车菜单", true);
    b.addMenuItem("从列表中删除").name = utf8ToLocal("菜单_从不停车列表中删除");
}

// Page 0, kParkingPage. Labels inside the two shape-box strips are placed within their strip: 标签1
// has top 1 in a strip 20 high.
void addParkingPage(LayoutBuilder& b, uint32_t tab) {
    b.add(K::TransparentLabel, "透明标签_我的停车场", {8, 24, 168, 24}, "我的停车场：", tab);
    b.add(K::TransparentLabel, "透明标签_开通时间", {412, 28, 166, 16}, "开通时间：", tab);

    uint32_t owner = b.add(K::ShapeBox, "外形框1", {8, 45, 574, 20}, {}, tab).id;
    // "Voxa：" needs 40 pixels; its value field follows it.
    b.add(K::Label, "标签1", {8, 1, 40, 16}, "Voxa：", owner);
    b.add(K::Label, "标签2", {112, 1, 33, 16}, "现金：", owner);
    b.add(K::Label, "标签3", {236, 1, 33, 16}, "经验：", owner);
    b.add(K::Label, "标签4", {360, 1, 34, 16}, "等级：", owner);
    b.add(K::Label, "标签5", {488, 1, 32, 16}, "状态：", owner);
    // Each value field starts where its label ends, one pixel lower. For example, 现金： spans 112 +
    // 33 = 145, and 透明标签_现金 starts at 145 with top 2.
    b.add(K::TransparentLabel, "透明标签_Voxa号码", {48, 2, 62, 16}, {}, owner);
    b.add(K::TransparentLabel, "透明标签_现金", {145, 2, 80, 16}, {}, owner);
    b.add(K::TransparentLabel, "透明标签_经验", {269, 2, 80, 16}, {}, owner);
    b.add(K::TransparentLabel, "透明标签_等级", {394, 2, 56, 16}, {}, owner);
    b.add(K::TransparentLabel, "透明标签_状态", {522, 2, 46, 16}, {}, owner);

    // Every column after the first has alignment 1. The time column has width 0 and is hidden, so
    // the visible widths total 76+78+56+76+60+78+82+56 = 562 of the list's 574.
    b.add(K::ListView, "超级列表框_我的车场", {8, 68, 574, 88}, {}, tab).columns =
        columns({{"车主Voxa", 76},
                 {"车主昵称", 78, 1},
                 {"车牌", 56, 1},
                 {"汽车型号", 76, 1},
                 {"汽车价格", 60, 1},
                 {"盈利", 78, 1},
                 {"停留时间", 82, 1},
                 {"收入", 56, 1},
                 {"time", 0, 1}});

    b.add(K::TransparentLabel, "透明标签_我的汽车信息", {8, 157, 80, 16}, "我的汽车信息：", tab);
    uint32_t cars = b.add(K::ShapeBox, "外形框2", {8, 175, 574, 20}, {}, tab).id;
    b.add(K::Label, "标签10", {8, 1, 58, 16}, "汽车总价：", cars);
    b.add(K::Label, "标签9", {171, 1, 57, 16}, "汽车数量：", cars);
    b.add(K::Label, "标签8", {319, 1, 33, 16}, "排名：", cars);
    b.add(K::Label, "标签7", {434, 1, 83, 16}, "距上一位还差：", cars);
    b.add(K::TransparentLabel, "透明标签_汽车总价", {66, 2, 102, 16}, {}, cars);
    b.add(K::TransparentLabel, "透明标签_汽车数量", {228, 2, 80, 16}, {}, cars);
    b.add(K::TransparentLabel, "透明标签_排名", {352, 2, 80, 16}, {}, cars);
    b.add(K::TransparentLabel, "透明标签_距上一位还差", {517, 2, 56, 16}, {}, cars);

    // Unlike the lot list, every column here keeps alignment 0. Visible widths total
    // 76+80+56+76+60+64+82+54 = 548.
    b.add(K::ListView, "超级列表框_我的汽车", {8, 198, 574, 177}, {}, tab).columns =
        columns({{"停车场Voxa", 76},
                 {"Voxa昵称", 80},
                 {"车牌", 56},
                 {"汽车型号", 76},
                 {"汽车价格", 60},
                 {"盈利", 64},
                 {"停留时间", 82},
                 {"收入", 54},
                 {"time", 0}});

    b.add(K::TransparentLabel, "透明标签_好友列表", {8, 378, 60, 16}, "好友列表：", tab);
    b.add(K::Button, "按钮4", {344, 379, 96, 20}, "自动停车", tab);
    b.add(K::Button, "按钮3", {448, 378, 42, 20}, "详细", tab);
    b.add(K::Button, "按钮_排名", {498, 378, 82, 20}, "按经验排名", tab);
    // 全部金钱 is hidden by its width of 0, while 爱心 after it still shows; hiding depends on width,
    // not on position.
    b.add(K::ListView, "超级列表框_好友列表", {8, 402, 574, 224}, {}, tab).columns =
        columns({{"Voxa号码", 80},
                 {"Voxa昵称", 90, 1},
                 {"现金", 80, 1},
                 {"汽车总价", 80, 1},
                 {"经验", 51, 1},
                 {"卫生", 51, 1},
                 {"车位", 60, 1},
                 {"全部金钱", 0, 1},
                 {"爱心", 60, 1}});

    // The timers are invisible; they ride on the first page.
    b.add(K::Timer, "时钟1", {}, {}, tab).interval = 200;
    b.add(K::Timer, "时钟2", {}, {}, tab).interval = 0;
    b.add(K::Timer, "时钟3", {}, {}, tab).interval = 3000;
}

// Page 1, kReportPage. The three counters start at 0 and share the sentence's top of 26, each 34
// wide, at lefts 44, 194 and 321.
void addReportPage(LayoutBuilder& b, uint32_t tab) {
    // The counters sit in the gaps of the sentence, so they come after it.
    // A gap of six spaces holds a counter of five digits that starts just
    // after the word before it.
    b.add(K::TransparentLabel, "透明标签_数量", {8, 26, 584, 16},
          "一共有      位好友，当前搜索到第      位好友，已经发现      辆汽车可以举报", tab);
    // The counters are 15 high, one pixel less than the 16-high sentence they overlay.
    b.add(K::Label, "标签_好友总数", {44, 26, 34, 15}, "0", tab);
    b.add(K::Label, "标签_扫描数", {194, 26, 34, 15}, "0", tab);
    b.add(K::Label, "标签_发现的总数", {321, 26, 34, 15}, "0", tab);

    // Four of the eleven columns have width 0 and are hidden: Voxa号码 and the three ID columns. The
    // visible widths total 100+90+60+72+90+60+60 = 532.
    b.add(K::ListView, "超级列表框_搜索车辆", {6, 43, 578, 564}, {}, tab).columns =
        columns({{"车主昵称", 100},
                 {"Voxa号码", 0},
                 {"汽车型号", 90, 1},
                 {"汽车价格", 60, 1},
                 {"盈利", 72, 1},
                 {"停留时间", 90, 1},
                 {"收入", 60, 1},
                 {"被举报", 60, 1},
                 {"车牌ID", 0, 1},
                 {"停车ID", 0, 1},
                 {"车ID", 0, 1}});

    b.add(K::TransparentLabel, "透明标签_举报数量", {16, 609, 280, 24},
          "当搜索到        辆可举报车辆时，自动停止搜索", tab);
    // The field defaults to 60 and sits at left 69, inside the sentence label that starts at 16,
    // over its run of spaces.
    b.add(K::EditBox, "编辑框_举报数量", {69, 613, 40, 16}, "60", tab);
    b.add(K::Button, "按钮_开始扫描", {304, 609, 96, 24}, "开始扫描", tab);
    // The legend's pictures stand just before its colons.
    b.add(K::PictureButton, "图形按钮1", {407, 616, 16, 16}, {}, tab);
    b.add(K::PictureButton, "图形按钮2", {499, 616, 16, 16}, {}, tab);
    // The legend starts at 423, right after 图形按钮1 (407 + 16). Its four spaces leave room for 图形按钮2
    // at 499.
    b.add(K::TransparentLabel, "透明标签3", {423, 616, 160, 16}, "：可以举报，    ：已经举报过",
          tab);
}

// Page 2, kMarketPage.
void addMarketPage(LayoutBuilder& b, uint32_t tab) {
    b.add(K::ListView, "超级列表框_车市我的车辆", {8, 32, 574, 180}, {}, tab).columns =
        columns({{"停车场Voxa", 76},
                 {"Voxa昵称", 80},
                 {"车牌", 56},
                 {"汽车型号", 76},
                 {"汽车价格", 60},
                 {"盈利", 64},
                 {"停留时间", 82},
                 {"收入", 60}});
    b.add(K::ListView, "超级列表框_车市车辆信息", {8, 224, 574, 180}, {}, tab).columns =
        columns({{"汽车", 90},
                 {"价格", 60, 1},
                 {"盈利", 80, 1},
                 {"代码", 60, 1},
                 {"预计换购时间", 90, 1},
                 {"等级", 60, 1},
                 {"颜色", 0, 1}});
    b.add(K::TransparentLabel, "透明标签_信息", {8, 406, 152, 16}, "获取信息完毕。。", tab);

    // All four share the origin 8,428 and overlap: the logo pair is 30 by 30 and the picture pair
    // 300 by 200.
    b.add(K::AnimationBox, "动画框1", {8, 428, 30, 30}, {}, tab);
    b.add(K::AnimationBox, "动画框2", {8, 428, 300, 200}, {}, tab);
    b.add(K::AnimationObject, "动画物体_汽车LOGO", {8, 428, 30, 30}, {}, tab);
    b.add(K::AnimationObject, "动画物体_汽车", {8, 428, 300, 200}, {}, tab);

    uint32_t group = b.add(K::GroupBox, "分组框1", {313, 422, 269, 80}, {}, tab).id;
    b.add(K::Label, "标签_车市现金", {8, 18, 168, 16}, "现金：", group);
    b.add(K::Label, "标签_车市本车颜色", {8, 50, 256, 16}, "<=本车可选择的颜色：", group);

    // The kinds box starts with only its prompt item, which has value 0 and is selected; this
    // layout adds no other kinds.
    ControlLayout& kinds = b.add(K::ComboBox, "组合框_类型", {336, 520, 144, 20}, {}, tab);
    kinds.items = texts({"请选择种类"});
    kinds.itemValues = {0};
    kinds.currentIndex = 0;
    // Each colour carries the game's code for it.
    ControlLayout& colours = b.add(K::ComboBox, "组合框_颜色", {336, 544, 144, 20}, {}, tab);
    // items and itemValues are parallel: 黑色 pairs with 1 and so on through 绿色 with 7. currentIndex
    // 0 selects 黑色.
    colours.items = texts({"黑色", "白色", "灰色", "蓝色", "红色", "黄色", "绿色"});
    colours.itemValues = {1, 2, 3, 4, 5, 6, 7};
    colours.currentIndex = 0;

    b.add(K::Button, "按钮1", {336, 576, 64, 40}, "购买新车", tab);
    b.add(K::Button, "按钮2", {408, 576, 64, 40}, "换购车辆", tab);
}

// Page 3, kSettingsPage.
void addSettingsPage(LayoutBuilder& b, uint32_t tab) {
    uint32_t group = b.add(K::GroupBox, "分组框2", {10, 42, 302, 278}, "设置", tab).id;
    b.add(K::Label, "标签6", {14, 22, 120, 24}, "每个 30 分钟刷新一次", group);
    // The minute fields sit in the check boxes' gaps, so they follow them.
    b.add(K::CheckBox, "选择框1", {14, 46, 136, 18}, "自动贴条       分钟", group);
    // At left 82 the field falls inside 选择框1's span of 14 to 150, over its caption's spaces. The
    // two minute fields default to 200 and 300.
    b.add(K::EditBox, "编辑框1", {82, 46, 38, 16}, "200", group);
    // 37 bytes, as the counter below shows at design time.
    b.add(K::EditBox, "编辑框3", {14, 64, 272, 20}, "您好，本车位由辅助器看管，请勿久停 :)", group)
        .maxLength = 50;
    // The text "37/50" pairs the default words' count with the maxLength of 50 set on 编辑框3; it is
    // fixed here.
    b.add(K::Label, "标签11", {254, 86, 32, 16}, "37/50", group);
    b.add(K::CheckBox, "选择框2", {14, 86, 136, 18}, "自动停车       分钟", group);
    b.add(K::EditBox, "编辑框2", {82, 86, 38, 16}, "300", group);
    b.add(K::CheckBox, "选择框3", {14, 107, 104, 18}, "验证码声音提示", group).checked = true;
    b.add(K::CheckBox, "选择框4", {14, 126, 168, 18}, "声音不断提示直至完成输入", group);
    // 单选框1 starts checked, making the full-income choice the default. Of the four check boxes,
    // only 选择框3 starts checked.
    b.add(K::RadioButton, "单选框1", {14, 150, 128, 16}, "没收好友全部收入", group).checked = true;
    b.add(K::RadioButton, "单选框2", {14, 169, 128, 16}, "没收好友一半收入", group);
    // The working hours fill the group's free space below the radio buttons.
    b.add(K::Label, "标签_工作时间", {14, 194, 60, 18}, "工作时间：", group);
    // The working-hours text is capped at 100, and the offset below at 3 with a default of 0.
    b.add(K::EditBox, "编辑框_工作时间", {74, 193, 212, 18}, {}, group).maxLength = 100;
    b.add(K::Label, "标签_随机偏移", {14, 217, 150, 18}, "随机偏移          分钟", group);
    b.add(K::EditBox, "编辑框_随机偏移", {74, 216, 38, 16}, "0", group).maxLength = 3;
    b.add(K::Label, "标签_工作时间状态", {14, 240, 272, 18},
          "例：08:00-12:30,14:00-23:30 空白为全天", group);

    b.add(K::TransparentLabel, "透明标签_设置好友列表", {328, 24, 60, 20}, "好友列表：", tab);
    // The friend list and the no-park list carry a 停车位 column that the no-ticket list lacks.
    b.add(K::ListView, "超级列表框_设置好友列表", {328, 48, 248, 272}, {}, tab).columns =
        columns({{"Voxa号码", 80}, {"Voxa昵称", 90}, {"停车位", 60}});
    b.add(K::TransparentLabel, "透明标签_设置不贴条列表", {8, 336, 72, 24}, "不贴条列表：", tab);
    b.add(K::ListView, "超级列表框_不贴条列表", {10, 362, 232, 184}, {}, tab).columns =
        columns({{"Voxa号码", 80}, {"Voxa昵称", 90}});
    b.add(K::TransparentLabel, "透明标签_设置不停车列表", {272, 336, 96, 24}, "不停车列表：", tab);
    b.add(K::ListView, "超级列表框_设置不停车列表", {272, 362, 304, 184}, {}, tab).columns =
        columns({{"Voxa号码", 80}, {"Voxa昵称", 90}, {"停车位", 60}});
}

// Page 4, kNewsPage. The nested 高级选择夹2 has pages of its own. endPage here takes the nested tab's
// id, so only that tab advances, not the outer one.
void addNewsPage(LayoutBuilder& b, uint32_t tab) {
    ControlLayout& newsTabs = b.add(K::TabControl, "高级选择夹2", {8, 32, 576, 480}, {}, tab);
    newsTabs.items = texts({"我的车子近况", "我车位近况"});
    newsTabs.currentIndex = 0;
    uint32_t news = newsTabs.id;
    b.add(K::ListView, "超级列表框_我的车子近况", {8, 30, 560, 442}, {}, news).columns =
        columns({{"记录", 460}, {"时间", 80}});
    // Without this call both lists would land on kCarNewsPage, stacked at the same place 8,30.
    b.endPage(news);
    b.add(K::ListView, "超级列表框_我的车位近况", {8, 30, 560, 442}, {}, news).columns =
        columns({{"记录", 460}, {"时间", 80}});

    // Sits beside the news tabs' page titles, so it comes after them.
    b.add(K::TransparentLabel, "透明标签_获取信息进度", {280, 32, 160, 16}, {}, tab);
    b.add(K::TransparentLabel, "透明标签_举报过我的好友", {8, 514, 200, 20},
          "最近7天举报过我的好友", tab);
    b.add(K::Button, "按钮_举报我的好友刷新", {248, 517, 40, 18}, "刷新", tab);
    b.add(K::ListView, "超级列表框1", {8, 536, 280, 96}, {}, tab).columns =
        columns({{"Voxa号码", 93}, {"昵称", 93}, {"举报次数", 60}});
}

// Page 5, kActivityPage, is the last page, so mainWindowLayout calls no endPage after it. Column
// widths total 146+36+74+34+62+46+36+118 = 552 of the list's 574.
void addActivityPage(LayoutBuilder& b, uint32_t tab) {
    b.add(K::ListView, "超级列表框_记录", {8, 32, 574, 330}, {}, tab).columns =
        columns({{"时间", 146},
                 {"命令", 36},
                 {"车场", 74},
                 {"车位", 34},
                 {"车辆", 62},
                 {"金", 46},
                 {"经验", 36},
                 {"结果", 118}});
    b.add(K::TransparentLabel, "透明标签_本次收入", {8, 368, 200, 16}, "本次运行的收入：", tab);
    // The chart is drawn into the shape box when the page is first shown.
    b.add(K::ShapeBox, "外形框_收入图", {8, 388, 574, 238}, {}, tab);
}

// The panel has no parent and lies right of the tab control: its left of 600 is past the tabs'
// edge at 8 + 590 = 598.
void addProductPanel(LayoutBuilder& b) {
    uint32_t about = b.add(K::GroupBox, "分组框_程序信息", {600, 24, 304, 336}, "关于本程序").id;
    b.add(K::HyperlinkBox, "超级链接框1", {12, 20, 280, 20}, "Voxa停车位辅助器 使用说明", about);
    const char* lines[] = {
        "登陆后自动显示您的停车场和好友。",       "停车场页：右键点击列表可停车或贴条。",
        "举报车辆页：扫描好友车场里可举报的车。", "车市页：按种类和颜色购买或换购汽车。",
        "设置页：自动贴条和自动停车的分钟数。",   "本程序只在本机保存您的帐号。",
    };
    // Names 标签_程序信息1 to 6 must match the macro list. Line i sits at top 56 + 44i, so the sixth is
    // at 276 and ends at 296, inside the 336-high box.
    for (int i = 0; i < 6; ++i) {
        std::string name = "标签_程序信息" + std::to_string(i + 1);
        b.add(K::Label, name, {12, 56 + i * 44, 280, 20}, lines[i], about);
    }

    uint32_t page = b.add(K::GroupBox, "分组框_程序主页", {600, 364, 304, 280}, {}).id;
    // Larger than its group box, which clips the browser's border.
    b.add(K::BrowserBox, "超文本浏览框1", {-8, -14, 384, 344}, {}, page);
}

} // namespace

// Kept apart from the layout; nothing in this file assigns it to 超文本浏览框1.
std::string productPageHtml() {
    // The first line stays blank and the text keeps off the left edge: the
    // group box clips the page's top and left border.
    return utf8ToLocal("<html><body><div style=\"margin-left:12px\"><p>&nbsp;</p>"
                       "<h3>Voxa停车位辅助器</h3>"
                       "<p>自动停车：把空闲的汽车停进好友的空车位。</p>"
                       "<p>自动贴条：车停满设置的分钟数后自动贴条。</p>"
                       "<p>举报：好友的车停够8小时即可举报。</p>"
                       "</div></body></html>");
}

// Window number 1 gives the identifier 0x52010001. A width of 910 holds the tabs (8 to 598) and
// the panel (600 to 904).
WindowLayout mainWindowLayout() {
    LayoutBuilder b(1, "MainWindow", "Voxa停车位辅助器", {50, 50, 910, 703});
    addMenus(b);
    addProductPanel(b);

    // The six titles are in MainPage order. Reordering them without also reordering MainPage and
    // the helper calls below would put a page's controls under the wrong title.
    ControlLayout& tabs = b.add(K::TabControl, "高级选择夹1", {8, 8, 590, 636});
    tabs.items = texts({"停车场", "举报车辆", "车市", "设置", "我的近况", "记录"});
    tabs.currentIndex = 0;
    uint32_t tab = tabs.id;
    addParkingPage(b, tab);
    b.endPage(tab);
    addReportPage(b, tab);
    b.endPage(tab);
    addMarketPage(b, tab);
    b.endPage(tab);
    addSettingsPage(b, tab);
    b.endPage(tab);
    addNewsPage(b, tab);
    b.endPage(tab);
    addActivityPage(b, tab);

    // The top strip overlaps the tab control's title row and must stay above
    // it, so it is created after it. It starts right of the sixth page's
    // title, which it would otherwise cover.
    b.add(K::TransparentLabel, "透明标签1", {344, 1, 80, 20}, "已为您赞了：");
    // The two values start at 420 and 565, at top 0, one pixel above their labels, and show "0金"
    // and "0点" until they are set.
    b.add(K::TransparentLabel, "透明标签_赞了", {420, 0, 66, 20}, "0金");
    b.add(K::TransparentLabel, "透明标签2", {489, 1, 80, 20}, "经验增加了：");
    b.add(K::TransparentLabel, "透明标签_增加", {565, 0, 66, 20}, "0点");
    return b.take();
}
