#pragma once

#include <optional>
#include <string>

#include "forms/window_binding.h"

// The main window's controls under their layout names, in layout order. The
// list drives both the struct's members and their binding.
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
    X(HyperlinkBox, 超级链接框1)                                                                   \
    X(Label, 标签_程序信息1)                                                                       \
    X(Label, 标签_程序信息2)                                                                       \
    X(Label, 标签_程序信息3)                                                                       \
    X(Label, 标签_程序信息4)                                                                       \
    X(Label, 标签_程序信息5)                                                                       \
    X(Label, 标签_程序信息6)                                                                       \
    X(GroupBox, 分组框_程序主页)                                                                   \
    X(BrowserBox, 超文本浏览框1)                                                                   \
    X(TabControl, 高级选择夹1)                                                                     \
    X(TransparentLabel, 透明标签_我的停车场)                                                       \
    X(TransparentLabel, 透明标签_开通时间)                                                         \
    X(ShapeBox, 外形框1)                                                                           \
    X(Label, 标签1)                                                                                \
    X(Label, 标签2)                                                                                \
    X(Label, 标签3)                                                                                \
    X(Label, 标签4)                                                                                \
    X(Label, 标签5)                                                                                \
    X(TransparentLabel, 透明标签_Voxa号码)                                                         \
    X(TransparentLabel, 透明标签_现金)                                                             \
    X(TransparentLabel, 透明标签_经验)                                                             \
    X(TransparentLabel, 透明标签_等级)                                                             \
    X(TransparentLabel, 透明标签_状态)                                                             \
    X(ListView, 超级列表框_我的车场)                                                               \
    X(TransparentLabel, 透明标签_我的汽车信息)                                                     \
    X(ShapeBox, 外形框2)                                                                           \
    X(Label, 标签10)                                                                               \
    X(Label, 标签9)                                                                                \
    X(Label, 标签8)                                                                                \
    X(Label, 标签7)                                                                                \
    X(TransparentLabel, 透明标签_汽车总价)                                                         \
    X(TransparentLabel, 透明标签_汽车数量)                                                         \
    X(TransparentLabel, 透明标签_排名)                                                             \
    X(TransparentLabel, 透明标签_距上一位还差)                                                     \
    X(ListView, 超级列表框_我的汽车)                                                               \
    X(TransparentLabel, 透明标签_好友列表)                                                         \
    X(Button, 按钮4)                                                                               \
    X(Button, 按钮3)                                                                               \
    X(Button, 按钮_排名)                                                                           \
    X(ListView, 超级列表框_好友列表)                                                               \
    X(Timer, 时钟1)                                                                                \
    X(Timer, 时钟2)                                                                                \
    X(Timer, 时钟3)                                                                                \
    X(TransparentLabel, 透明标签_数量)                                                             \
    X(Label, 标签_好友总数)                                                                        \
    X(Label, 标签_扫描数)                                                                          \
    X(Label, 标签_发现的总数)                                                                      \
    X(ListView, 超级列表框_搜索车辆)                                                               \
    X(TransparentLabel, 透明标签_举报数量)                                                         \
    X(EditBox, 编辑框_举报数量)                                                                    \
    X(Button, 按钮_开始扫描)                                                                       \
    X(PictureButton, 图形按钮1)                                                                    \
    X(PictureButton, 图形按钮2)                                                                    \
    X(TransparentLabel, 透明标签3)                                                                 \
    X(ListView, 超级列表框_车市我的车辆)                                                           \
    X(ListView, 超级列表框_车市车辆信息)                                                           \
    X(TransparentLabel, 透明标签_信息)                                                             \
    X(AnimationBox, 动画框1)                                                                       \
    X(AnimationBox, 动画框2)                                                                       \
    X(AnimationObject, 动画物体_汽车LOGO)                                                          \
    X(AnimationObject, 动画物体_汽车)                                                              \
    X(GroupBox, 分组框1)                                                                           \
    X(Label, 标签_车市现金)                                                                        \
    X(Label, 标签_车市本车颜色)                                                                    \
    X(ComboBox, 组合框_类型)                                                                       \
    X(ComboBox, 组合框_颜色)                                                                       \
    X(Button, 按钮1)                                                                               \
    X(Button, 按钮2)                                                                               \
    X(GroupBox, 分组框2)                                                                           \
    X(Label, 标签6)                                                                                \
    X(CheckBox, 选择框1)                                                                           \
    X(EditBox, 编辑框1)                                                                            \
    X(EditBox, 编辑框3)                                                                            \
    X(Label, 标签11)                                                                               \
    X(CheckBox, 选择框2)                                                                           \
    X(EditBox, 编辑框2)                                                                            \
    X(CheckBox, 选择框3)                                                                           \
    X(CheckBox, 选择框4)                                                                           \
    X(RadioButton, 单选框1)                                                                        \
    X(RadioButton, 单选框2)                                                                        \
    X(TransparentLabel, 透明标签_设置好友列表)                                                     \
    X(ListView, 超级列表框_设置好友列表)                                                           \
    X(TransparentLabel, 透明标签_设置不贴条列表)                                                   \
    X(ListView, 超级列表框_不贴条列表)                                                             \
    X(TransparentLabel, 透明标签_设置不停车列表)                                                   \
    X(ListView, 超级列表框_设置不停车列表)                                                         \
    X(TabControl, 高级选择夹2)                                                                     \
    X(ListView, 超级列表框_我的车子近况)                                                           \
    X(ListView, 超级列表框_我的车位近况)                                                           \
    X(TransparentLabel, 透明标签_获取信息进度)                                                     \
    X(TransparentLabel, 透明标签_举报过我的好友)                                                   \
    X(Button, 按钮_举报我的好友刷新)                                                               \
    X(ListView, 超级列表框1)                                                                       \
    X(ListView, 超级列表框_记录)                                                                   \
    X(TransparentLabel, 透明标签_本次收入)                                                         \
    X(ShapeBox, 外形框_收入图)                                                                     \
    X(TransparentLabel, 透明标签1)                                                                 \
    X(TransparentLabel, 透明标签_赞了)                                                             \
    X(TransparentLabel, 透明标签2)                                                                 \
    X(TransparentLabel, 透明标签_增加)

// The main window with a reference to each of its controls.
struct MainWindow {
    Window& window;
    VOXA_MAIN_WINDOW_CONTROLS(VOXA_CONTROL_MEMBER)
};

// Binds a window built from mainWindowLayout(). Nothing when a control is
// missing or of another kind; `missing` then names each such control.
std::optional<MainWindow> bindMainWindow(Window& window, std::string* missing = nullptr);
