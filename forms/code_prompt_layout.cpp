#include "forms/code_prompt_layout.h"

#include "forms/layout_builder.h"

WindowLayout codePromptLayout() {
    using K = ControlKind;
    LayoutBuilder b(3, "CodePromptDialog", "请输入验证码:", {50, 50, 180, 158});
    b.add(K::DrawingBoard, "画板验证码", {25, 8, 130, 53});
    // Four characters in a large font, easy to check against the picture.
    ControlLayout& code = b.add(K::EditBox, "编辑框1", {25, 76, 130, 36});
    code.maxLength = 4;
    code.fontPixelSize = 24;
    return b.take();
}
