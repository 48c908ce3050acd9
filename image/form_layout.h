#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Window layouts as data: what the program image's form segment holds and what
// the runtime turns into widgets. Every text is GBK.

// A control's type word: support-library number (counted from 1) times 65536
// plus the library's own type number.
constexpr uint32_t controlType(uint32_t library, uint32_t type) {
    return library * 65536 + type;
}

enum class ControlKind : uint32_t {
    Window = controlType(1, 1),
    Label = controlType(1, 2),
    Button = controlType(1, 3),
    EditBox = controlType(1, 4),
    CheckBox = controlType(1, 5),
    RadioButton = controlType(1, 6),
    ComboBox = controlType(1, 7),
    ListBox = controlType(1, 8),
    GroupBox = controlType(1, 9),
    ShapeBox = controlType(1, 10),
    DrawingBoard = controlType(1, 11),
    Timer = controlType(1, 12),
    PictureButton = controlType(1, 13),
    HyperlinkBox = controlType(1, 14),
    MenuItem = controlType(1, 15),
    ScriptComponent = controlType(2, 1),
    ListView = controlType(3, 4),
    TransparentLabel = controlType(3, 5),
    TabControl = controlType(5, 1),
    AnimationBox = controlType(7, 1),
    AnimationObject = controlType(7, 2),
    BrowserBox = controlType(8, 1),
};

// Identifier kinds, in the top byte of an identifier.
constexpr uint32_t kWindowIdTag = 0x52000000;
constexpr uint32_t kWindowAsControlIdTag = 0x06000000;
constexpr uint32_t kControlIdTag = 0x16000000;
constexpr uint32_t kMenuItemIdTag = 0x26000000;

// Event numbers common to every kind are negative; the kinds' own start at 0.
struct EventBinding {
    int32_t event = 0;
    uint32_t handler = 0; // the program's handler number; 0xffffffff for none
};

struct ListColumn {
    std::string title;
    int32_t alignment = 0; // 0 left; 1 numbers, aligned the other way
    int32_t width = 0;     // 0 hides the column, which keeps its position
    int32_t imageIndex = -1;
};

struct ControlLayout {
    uint32_t id = 0;
    ControlKind kind = ControlKind::Label;
    std::string name;
    std::string comment;
    int32_t left = 0, top = 0, width = 0, height = 0;
    uint32_t parent = 0;            // 0: the window's client area
    std::vector<uint32_t> children; // a tab control separates its pages with 0
    bool visible = true;
    bool enabled = true;
    std::vector<EventBinding> events;

    // What the kind carries; each kind reads the fields that apply to it.
    std::string caption;             // caption, design text, hyperlink or page
    std::vector<ListColumn> columns; // list view
    std::vector<std::string> items;  // combo box, list box, tab page titles
    std::vector<int32_t> itemValues; // combo box
    int32_t interval = 0;            // timer, in ms
    int32_t maxLength = 0;           // edit box, in GBK bytes; 0 = no limit
    bool masked = false;             // edit box
    bool multiline = false;          // edit box
    bool editable = false;           // combo box: the player may type a text of their own
    std::string address;             // hyperlink box: target; browser box: page shown
    int32_t fontPixelSize = 0;       // 0: the window's font
    bool checked = false;            // check box, radio button
    int32_t currentIndex = -1;       // combo box, list box, tab control

    // Menu items: geometry is unused.
    bool itemOfPrecedingMenu = false; // an item of the preceding top-level menu
    bool popupOnly = false;           // a top-level menu used only as a pop-up
};

struct WindowLayout {
    uint32_t id = 0;
    std::string name;
    std::string title;
    int32_t left = 0, top = 0, width = 0, height = 0;
    std::vector<EventBinding> events;
    std::vector<ControlLayout> controls; // in creation order, menu items included
};
