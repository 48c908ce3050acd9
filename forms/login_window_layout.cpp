/*
 * Builds the login window's layout. A group box holds the account, password and code fields, the
 * code picture and the login button, and three more controls sit directly on the window. Creation
 * order follows VOXA_LOGIN_WINDOW_CONTROLS.
 */
#include "forms/login_window_layout.h"

#include "forms/layout_builder.h"

WindowLayout loginWindowLayout() {
    using K = ControlKind;
    // Window number 2 gives the identifier 0x52010002, which kLoginWindowId repeats.
    LayoutBuilder b(2, "LoginWindow", "Voxa停车位登陆", {50, 50, 274, 250});

    uint32_t group = b.add(K::GroupBox, "分组框2", {8, 8, 256, 202}, "登陆").id;
    // The labels are 60 pixels wide so that "Voxa帐号" fits.
    b.add(K::Label, "标签Voxa账号", {8, 15, 60, 20}, "Voxa帐号", group);
    b.add(K::ComboBox, "组合框Voxa账号", {8, 32, 144, 20}, {}, group).editable = true;
    b.add(K::Label, "标签Voxa密码", {8, 55, 60, 20}, "Voxa密码", group);
    b.add(K::EditBox, "编辑框Voxa密码", {8, 78, 144, 20}, {}, group).masked = true;
    b.add(K::Label, "标签Voxa验证码", {8, 100, 60, 20}, "验证码", group);
    b.add(K::EditBox, "编辑框验证码", {8, 123, 72, 20}, {}, group).maxLength = 4;
    b.add(K::DrawingBoard, "画板验证码", {95, 105, 96, 38}, {}, group);
    b.add(K::Button, "登陆按钮", {10, 151, 63, 38}, "登陆", group);

    // These three controls take no parent, so they sit on the window itself rather than in the
    // group box.
    b.add(K::Button, "按钮10", {169, 41, 61, 20}, "清空信息");
    b.add(K::ScriptComponent, "脚本组件", {168, 96, 26, 26}).visible = false;
    b.add(K::Button, "登陆按钮1", {168, 159, 63, 38}, "退出");
    return b.take();
}
