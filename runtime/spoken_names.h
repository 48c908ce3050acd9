#pragma once

#include <memory>
#include <vector>

#include "image/form_layout.h"

class Control;

// Names for screen readers, taken from the captions a window shows beside its
// controls, so that a value is read with what it is:
//  - a value label or field after a caption that ends in a colon ("现金：")
//    is read as that caption and its text ("现金 3万3664");
//  - a counter or field standing in a gap of a sentence is read with the
//    words around the gap ("一共有 21 位好友");
//  - a list, or a field with no such caption on its row, under a caption
//    ("好友列表：", "Voxa密码") is read as that caption.
// Buttons, check boxes and the rest keep the names their texts give them.
// `controls` are the window's controls built from `layout.controls`, one for
// each, in the same order.
void nameByCaptions(const WindowLayout& layout,
                    const std::vector<std::unique_ptr<Control>>& controls);
