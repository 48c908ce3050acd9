#pragma once

#include <optional>
#include <string>

#include "forms/window_binding.h"

// The main window's controls under their layout names, in layout order. The
// list drives both the struct's members and their binding. A name that does
// not say what the control is carries its caption or role beside it; only
// block comments can sit before a line's backslash.
#define VOXA_MAIN_WINDOW_CONTROLS(X)                                                               \
    X(MenuItem, 菜单_系統)                                                                         \
    X(MenuItem, 菜单_登陆)                                                                         \
    X(MenuItem, 菜单_注销)                                                                         \
    X(MenuItem, 菜单_服务器设置)                                                                   \
    X(MenuItem, 菜单_车场操作)                                                                     \
    X(MenuItem, 菜单_贴条)                                                                         \
    X(MenuItem, 菜单_刷新信息)                                                                     \
    X(MenuItem, 菜单_返回我的车场)                                                                 \
    X(MenuItem, 菜单_停车)                                                                         \
    X(MenuItem, 菜单_自动停车)                                                                     \
    X(MenuItem, 菜单_刷新)                                                                         \
    X(MenuItem, 菜单_举报TA)                                                                       \
    X(MenuItem, 菜单_给TA留言)                                                                     \
    X(MenuItem, 菜单_查看TA的停车场信息)                                                           \
    X(MenuItem, 菜单_设置菜单)                                                                     \
    X(MenuItem, 菜单_添加到不贴条列表)                                                             \
    X(MenuItem, 菜单_添加到不停车列表)                                                             \
    X(MenuItem, 菜单_不贴条菜单)                                                                   \
    X(MenuItem, 菜单_从不贴条列表中删除)                                                           \
    X(MenuItem, 菜单_不停车菜单)                                                                   \
    X(MenuItem, 菜单_从不停车列表中删除)                                                           \
    X(GroupBox, 分组框_程序信息)                                                                   \
    X(HyperlinkBox, 超级链接框1) /* "Voxa停车位辅助器 使用说明" */                       \
    X(Label, 标签_程序信息1)                                                                       \
    X(Label, 标签_程序信息2)                                                                       \
    X(Label, 标签_程序信息3)                                                                       \
    X(Label, 标签_程序信息4)                                                                       \
    X(Label, 标签_程序信息5)                                                                       \
    X(Label, 标签_程序信息6)                                                                       \
    X(GroupBox, 分组框_程序主页)                                                                   \
    X(BrowserBox, 超文本浏览框1) /* the product page */                                            \
    X(TabControl, 高级选择夹1)   /* the main pages, MainPage */                                    \
    X(TransparentLabel, 透明标签_我的停车场)                                                       \
    X(TransparentLabel, 透明标签_开通时间)                                                         \
    X(ShapeBox, 外形框1) /* the lot owner's strip */                                               \
    X(Label, 标签1)      /* "Voxa：" */                                                           \
    X(Label, 标签2)      /* "现金：" */                                                         \
    X(Label, 标签3)      /* "经验：" */                                                         \
    X(Label, 标签4)      /* "等级：" */                                                         \
    X(Label, 标签5)      /* "状态：" */                                                         \
    X(TransparentLabel, 透明标签_Voxa号码)                                                         \
    X(TransparentLabel, 透明标签_现金)                                                             \
    X(TransparentLabel, 透明标签_经验)                                                             \
    X(TransparentLabel, 透明标签_等级)                                                             \
    X(TransparentLabel, 透明标签_状态)                                                             \
    X(ListView, 超级列表框_我的车场)                                                               \
    X(TransparentLabel, 透明标签_我的汽车信息)                                                     \
    X(ShapeBox, 外形框2) /* the player's cars strip */                                             \
    X(Label, 标签10)     /* "汽车总价：" */                                                   \
    X(Label, 标签9)      /* "汽车数量：" */                                                   \
    X(Label, 标签8)      /* "排名：" */                                                         \
    X(Label, 标签7)      /* "距上一位还差：" */                                             \
    X(TransparentLabel, 透明标签_汽车总价)                                                         \
    X(TransparentLabel, 透明标签_汽车数量)                                                         \
    X(TransparentLabel, 透明标签_排名)                                                             \
    X(TransparentLabel, 透明标签_距上一位还差)                                                     \
    X(ListView, 超级列表框_我的汽车)                                                               \
    X(TransparentLabel, 透明标签_好友列表)                                                         \
    X(Button, 按钮4) /* "自动停车"; disabled while it runs: autoParkRunning */                 \
    X(Button, 按钮3) /* "详细"; disabled while it runs: detailsRefreshRunning */                 \
    X(Button, 按钮_排名)                                                                           \
    X(ListView, 超级列表框_好友列表)                                                               \
    X(Timer, 时钟1) /* trims the working set */                                                    \
    X(Timer, 时钟2) /* ages the lists' minute counters */                                          \
    X(Timer, 时钟3) /* the automatic ticket and re-park passes */                                  \
    X(TransparentLabel, 透明标签_数量)                                                             \
    X(Label, 标签_好友总数)                                                                        \
    X(Label, 标签_扫描数)                                                                          \
    X(Label, 标签_发现的总数)                                                                      \
    X(ListView, 超级列表框_搜索车辆)                                                               \
    X(TransparentLabel, 透明标签_举报数量)                                                         \
    X(EditBox, 编辑框_举报数量)                                                                    \
    X(Button, 按钮_开始扫描)                                                                       \
    X(PictureButton, 图形按钮1)    /* the icon of "可以举报" */                                \
    X(PictureButton, 图形按钮2)    /* the icon of "已经举报过" */                             \
    X(TransparentLabel, 透明标签3) /* "：可以举报，    ：已经举报过" */                \
    X(ListView, 超级列表框_车市我的车辆)                                                           \
    X(ListView, 超级列表框_车市车辆信息)                                                           \
    X(TransparentLabel, 透明标签_信息)                                                             \
    X(AnimationBox, 动画框1) /* the model's logo */                                                \
    X(AnimationBox, 动画框2) /* the model's picture */                                             \
    X(AnimationObject, 动画物体_汽车LOGO)                                                          \
    X(AnimationObject, 动画物体_汽车)                                                              \
    X(GroupBox, 分组框1) /* the market's cash and colours */                                       \
    X(Label, 标签_车市现金)                                                                        \
    X(Label, 标签_车市本车颜色)                                                                    \
    X(ComboBox, 组合框_类型)                                                                       \
    X(ComboBox, 组合框_颜色)                                                                       \
    X(Button, 按钮1)        /* "购买新车" */                                                   \
    X(Button, 按钮2)        /* "换购车辆" */                                                   \
    X(GroupBox, 分组框2)    /* "设置" */                                                         \
    X(Label, 标签6)         /* "每个 30 分钟刷新一次" */                                   \
    X(CheckBox, 选择框1)    /* "自动贴条" */                                                   \
    X(EditBox, 编辑框1)     /* 自动贴条's minutes */                                           \
    X(EditBox, 编辑框3)     /* the ticket words */                                                 \
    X(Label, 标签11)        /* the ticket words' length, "37/50" */                                \
    X(CheckBox, 选择框2)    /* "自动停车" (re-park) */                                         \
    X(EditBox, 编辑框2)     /* 自动停车's minutes */                                           \
    X(CheckBox, 选择框3)    /* "验证码声音提示" */                                          \
    X(CheckBox, 选择框4)    /* "声音不断提示直至完成输入" */                           \
    X(RadioButton, 单选框1) /* "没收好友全部收入" */                                       \
    X(RadioButton, 单选框2) /* "没收好友一半收入" */                                       \
    X(Label, 标签_工作时间)                                                                        \
    X(EditBox, 编辑框_工作时间) /* "08:00-12:30,14:00-23:30"; empty: always on */                  \
    X(Label, 标签_随机偏移)                                                                        \
    X(EditBox, 编辑框_随机偏移) /* minutes each span edge moves by, drawn daily */                 \
    X(Label, 标签_工作时间状态) /* what the working hours mean now */                              \
    X(TransparentLabel, 透明标签_设置好友列表)                                                     \
    X(ListView, 超级列表框_设置好友列表)                                                           \
    X(TransparentLabel, 透明标签_设置不贴条列表)                                                   \
    X(ListView, 超级列表框_不贴条列表)                                                             \
    X(TransparentLabel, 透明标签_设置不停车列表)                                                   \
    X(ListView, 超级列表框_设置不停车列表)                                                         \
    X(TabControl, 高级选择夹2) /* the news pages, NewsPage */                                      \
    X(ListView, 超级列表框_我的车子近况)                                                           \
    X(ListView, 超级列表框_我的车位近况)                                                           \
    X(TransparentLabel, 透明标签_获取信息进度)                                                     \
    X(TransparentLabel, 透明标签_举报过我的好友)                                                   \
    X(Button, 按钮_举报我的好友刷新)                                                               \
    X(ListView, 超级列表框1) /* "最近7天举报过我的好友" */                               \
    X(ListView, 超级列表框_记录)                                                                   \
    X(TransparentLabel, 透明标签_本次收入)                                                         \
    X(ShapeBox, 外形框_收入图)                                                                     \
    X(TransparentLabel, 透明标签1) /* "已为您赞了：" */                                      \
    X(TransparentLabel, 透明标签_赞了)                                                             \
    X(TransparentLabel, 透明标签2) /* "经验增加了：" */                                      \
    X(TransparentLabel, 透明标签_增加)

// The pages of the main tab control (高级选择夹1), in layout order.
enum MainPage : int {
    kParkingPage = 0,  // "停车场"
    kReportPage = 1,   // "举报车辆"
    kMarketPage = 2,   // "车市"
    kSettingsPage = 3, // "设置"
    kNewsPage = 4,     // "我的近况"
    kActivityPage = 5, // "记录"
    kMainPages = 6,
};

// The pages of the news tab control (高级选择夹2) on kNewsPage.
enum NewsPage : int {
    kCarNewsPage = 0, // "我的车子近况"
    kLotNewsPage = 1, // "我车位近况"
};

// The main window with a reference to each of its controls.
struct MainWindow {
    Window& window;
    VOXA_MAIN_WINDOW_CONTROLS(VOXA_CONTROL_MEMBER)
};

// Binds a window built from mainWindowLayout(). Nothing when a control is
// missing or of another kind; `missing` then names each such control.
std::optional<MainWindow> bindMainWindow(Window& window, std::string* missing = nullptr);
