/*
 * Builds the message window's layout: a character counter, a multiline text box capped at 50
 * characters, a hidden list of ready-made phrases laid over the box, a remaining-characters label
 * and two buttons.
 */
#include "forms/message_window_layout.h"

#include "forms/layout_builder.h"

WindowLayout messageWindowLayout() {
    using K = ControlKind;
    LayoutBuilder b(5, "MessageWindow", {}, {50, 50, 358, 209});
    b.add(K::Label, "标签3", {8, 13, 192, 20}, "插入留言");
    b.add(K::Label, "标签1", {304, 8, 40, 24}, "(0/50)");
    ControlLayout& text = b.add(K::EditBox, "编辑框1", {8, 32, 336, 96});
    text.multiline = true;
    // The counter labels start at "(0/50)" and 50 remaining, to agree with this cap.
    text.maxLength = 50;
    // The phrase list drops down over the text box and is hidden until asked for.
    ControlLayout& phrases = b.add(K::ListBox, "列表框1", {8, 32, 296, 80});
    phrases.items =
        texts({"来我的停车场停车吧，我不贴 O(∩_∩)O~", "你的车很漂亮啊！( ⊙o⊙ )哇",
               "怎么搞的车贴，怎么炫！( ⊙o⊙?)不懂", "用Voxa停车位辅助器，停车贴条更轻松！"});
    phrases.visible = false;
    b.add(K::Label, "标签2", {112, 133, 136, 16}, "您还可以输入50个字符");
    b.add(K::Button, "按钮1", {88, 152, 60, 20}, "留言");
    b.add(K::Button, "按钮2", {208, 152, 60, 20}, "取消");
    return b.take();
}
