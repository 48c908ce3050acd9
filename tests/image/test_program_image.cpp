/*
 * Exercises the program-image writer and reader and the form-segment writer and reader that work
 * on one of its segments. smallImage and smallLayout fill many tables, segments and fields. Each
 * test writes them out, then reads them back, checks the stored layout at word offsets, or damages
 * single words and truncates copies. The reader must refuse damaged input with a message rather
 * than read past the bytes. Readers report through a returned string that is empty on success. The
 * window tests also cover programWindowLayout, whose answers change once useProgramImage succeeds
 * and stay in place after a later failure.
 */
#include <gtest/gtest.h>
#include <sstream>

#include "image/byte_cursor.h"
#include "image/form_segment.h"
#include "image/program_image.h"
#include "image/program_windows.h"
#include "tests/support/crafted_images.h"
#include "text/encoding.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a segment from the given name, flags, memory bytes, stored size and fixups, moving the
// memory and fixup vectors in.
ImageSegment segmentOf(const std::string& name, uint32_t flags, Bytes memory, uint32_t stored,
                       std::vector<ImageFixup> fixups = {}) {
    ImageSegment segment;
    segment.name = name;
    segment.flags = flags;
    segment.memory = std::move(memory);
    segment.storedSize = stored;
    segment.fixups = std::move(fixups);
    return segment;
}

// A small image with one segment of each kind the program has.
ProgramImage smallImage() {
    ProgramImage image;
    image.headWords = {1, 3, 7};
    image.startRoutine = 0x40;
    image.libraries = {
        {"krnln", "d09f2340818511d396f6aaf844c7e325", 4, 6, utf8ToLocal("系统核心支持库")},
        {"iext3", "{B6F7542F-B8FE-46a8-9605-98856A687097}", 2, 6, utf8ToLocal("扩展界面支持库三")},
    };
    // The second command has an empty first field and the last two are equal, so the round trip
    // also covers blank and repeated entries.
    image.dllCommands = {{"wininet.dll", "InternetOpenA"},
                         {"", "MultiByteToWideChar"},
                         {"kernel32", "WideCharToMultiByte"},
                         {"kernel32", "WideCharToMultiByte"}};
    Bytes constants(0x20, 0);
    constants[0x16 + 6] = 0xf0;
    constants[0x16 + 7] = 0x3f; // 1.0
    Bytes code(0x30, 0x90);
    // "var" states 0x3c bytes of memory but a stored size of 0, and "@reloc1" is empty, so the
    // writer must handle segments with no stored data; "code" carries four fixups of different
    // kinds.
    image.segments = {
        segmentOf("const", 1, constants, 0x20),
        segmentOf("form", 1, Bytes{1, 2, 3, 4}, 4),
        segmentOf("help", 1, Bytes(0x34, 0), 0x34),
        segmentOf("code", 5, code, 0x30,
                  {{0x02, FixupKind::ServiceSlot},
                   {0x08, FixupKind::Constant},
                   {0x10, FixupKind::Variable},
                   {0x2c, FixupKind::Code}}),
        segmentOf("var", 0x13, Bytes(0x3c, 0), 0),
        segmentOf("@reloc1", 1, {}, 0),
    };
    // Four relocation lists, the third empty; RelocationListsAreReadByTheirCounts shows they
    // travel in the @reloc1 segment.
    image.relocations = {{{0x04, 0x0c}, {0x14}, {}, {0x20, 0x24, 0x28}}};
    return image;
}

TEST(ProgramImage, RoundTripsEveryTable) {
    ProgramImage image = smallImage();
    Bytes bytes = writeProgramImage(image);
    ProgramImage read;
    // readProgramImage fills read and returns an empty string on success, otherwise a message.
    ASSERT_EQ(readProgramImage(bytes, read), "");

    EXPECT_EQ(read.headWords, image.headWords);
    EXPECT_EQ(read.startRoutine, 0x40u);
    EXPECT_EQ(read.libraries, image.libraries);
    EXPECT_EQ(read.dllCommands, image.dllCommands);
    EXPECT_EQ(read.relocations, image.relocations);
    ASSERT_EQ(read.segments.size(), image.segments.size());
    // The bound i + 1 < size leaves out the last segment, @reloc1, whose contents are already
    // compared through read.relocations above.
    for (size_t i = 0; i + 1 < image.segments.size(); ++i) {
        const ImageSegment& was = image.segments[i];
        const ImageSegment& is = read.segments[i];
        EXPECT_EQ(is.name, was.name);
        EXPECT_EQ(is.flags, was.flags);
        EXPECT_EQ(is.fixups, was.fixups) << was.name;
        // The const data gains the DLL-command names; the rest is unchanged.
        EXPECT_EQ(Bytes(is.memory.begin(), is.memory.begin() + long(was.memory.size())), was.memory)
            << was.name;
    }
    // Writing what was read gives the same bytes: the names are found again.
    EXPECT_EQ(writeProgramImage(read), bytes);
}

TEST(ProgramImage, HeadAndSegmentHeadsAreLaidOutAsStored) {
    Bytes bytes = writeProgramImage(smallImage());
    // Words are little-endian 4-byte values addressed by byte offset, so head word n sits at 4 *
    // n.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{'W', 'J', 0, 0}));
    // Word 13 holds the whole image's length and word 14 the DLL-command count, 4 here.
    EXPECT_EQ(wordAt(bytes, 4 * 13), bytes.size());
    EXPECT_EQ(wordAt(bytes, 4 * 14), 4u);
    // programImageAt takes a pointer to the mark and gives a span of the stated length; one byte
    // off, the mark fails and the span is empty.
    EXPECT_EQ(programImageAt(bytes.data()).size(), bytes.size());
    EXPECT_TRUE(programImageAt(bytes.data() + 1).empty());
    // Word 21 names the same head as word 16, the const segment's, where word 9 also starts the
    // chain of heads.
    EXPECT_EQ(wordAt(bytes, 4 * 21), wordAt(bytes, 4 * 16));
    // The library table ends with an empty record right before the first segment head.
    uint32_t first = wordAt(bytes, 4 * 9);
    EXPECT_EQ(first, wordAt(bytes, 4 * 16));
    EXPECT_EQ(bytes[first - 1], 0);
    EXPECT_EQ(bytes[first - 2], 0);

    // const: no fixups, so a 56-byte head with the data right after it.
    EXPECT_EQ(wordAt(bytes, first), 56u);
    // Segment head layout used by these checks: +0 head length, +4 next head, +8 flags, +12
    // NUL-terminated name, +36 memory size, +40 stored size, +44 stored-data offset, fixup words
    // from +56.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[first + 12])), "const");
    // With no fixups the stored data follows the 56-byte head directly, at first + 56.
    EXPECT_EQ(wordAt(bytes, first + 44), first + 56);
    EXPECT_EQ(wordAt(bytes, first + 48), 0u);

    uint32_t code = wordAt(bytes, 4 * 19);
    // The code head grows by one word per fixup: 56 + 4 * 4 = 72.
    EXPECT_EQ(wordAt(bytes, code), 56u + 4 * 4);
    EXPECT_EQ(wordAt(bytes, code + 8), 5u);
    // Each fixup word packs offset * 8 + kind: ServiceSlot at 0x02 gives 16, and Code, kind 3, at
    // 0x2c gives 355, the fourth word from +56.
    EXPECT_EQ(wordAt(bytes, code + 56), 0x02u * 8 + 0);
    EXPECT_EQ(wordAt(bytes, code + 68), 0x2cu * 8 + 3);

    uint32_t var = wordAt(bytes, 4 * 20);
    // var states 0x3c bytes of memory but stores none, so its data offset is kNoOffset rather than
    // a position.
    EXPECT_EQ(wordAt(bytes, var + 36), 0x3cu);
    EXPECT_EQ(wordAt(bytes, var + 40), 0u);
    EXPECT_EQ(wordAt(bytes, var + 44), kNoOffset);
}

TEST(ProgramImage, SegmentWithoutStoredDataIsZeroFilledAtItsMemorySize) {
    ProgramImage image = smallImage();
    // The 0x55 fill is never written because the stored size is 0; the reader must build the
    // memory from the memory size alone, all zeros.
    image.segment("var")->memory.assign(0x3c, 0x55); // nothing of it is stored
    ProgramImage read;
    ASSERT_EQ(readProgramImage(writeProgramImage(image), read), "");
    EXPECT_EQ(read.segment("var")->memory, Bytes(0x3c, 0));
    EXPECT_EQ(read.segment("var")->storedSize, 0u);
}

TEST(ProgramImage, RelocationListsAreReadByTheirCounts) {
    ProgramImage image = smallImage();
    Bytes bytes = writeProgramImage(image);
    // State the segment's size 4 bytes short, leaving out list 4's last entry.
    uint32_t head = wordAt(bytes, 4 * 9);
    while (std::string(reinterpret_cast<const char*>(&bytes[head + 12])) != "@reloc1")
        head = wordAt(bytes, head + 4);
    // Lowering the stored size at +40 by 4 puts the last entry, 0x28, outside the stated data.
    putWordAt(bytes, head + 40, wordAt(bytes, head + 40) - 4);

    ProgramImage read;
    ASSERT_EQ(readProgramImage(bytes, read), "");
    // The list still has all three entries: the reader goes by each list's count, not by the
    // stored size.
    EXPECT_EQ(read.relocations[3], (std::vector<uint32_t>{0x20, 0x24, 0x28}));
}

// Damage one word of a good image at a place found from its head.
TEST(ProgramImage, DamagedImagesAreRefusedWithAMessage) {
    Bytes good = writeProgramImage(smallImage());
    // first, code and form are head offsets taken from words 9, 19 and 17, so each case can aim at
    // a field of a real head.
    uint32_t first = wordAt(good, 4 * 9);
    uint32_t code = wordAt(good, 4 * 19);
    uint32_t form = wordAt(good, 4 * 17);
    // The magic case adds 0x01000000 to 0x00004a57, 'W','J',0,0 read little-endian, changing only
    // the fourth byte; "fixup beyond the segment" packs offset 0x2e with kind 1, past 0x2c, the
    // last fixup offset in the 0x30-byte code; "chain in a circle" points form's next head back at
    // the first.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        std::string expected; // part of the message
    } cases[] = {
        {"magic", 0, 0x00004a57 + 0x01000000, "Not a program image"},
        {"DLL-command count", 4 * 14, 0x10000000, "DLL-command table"},
        {"name offset beyond const", 4 * 22, 0x7fffffff, "DLL command 0"},
        {"first segment beyond the end", 4 * 9, uint32_t(good.size() - 10), "head outside"},
        {"chain in a circle", form + 4, first, "circle"},
        {"head length without its fixups", code, 56, "fixup count"},
        {"fixup of kind 5", code + 56, 5, "unknown kind 5"},
        {"fixup beyond the segment", code + 60, 0x2e * 8 + 1, "fixup outside"},
        {"stored data beyond the end", form + 44, uint32_t(good.size() - 2), "data outside"},
        {"huge memory size", form + 36, 0xfffffff0, "too large"},
        {"start routine beyond the end", 4 * 15, uint32_t(good.size()), "start routine"},
        {"stated length beyond the end", 4 * 13, uint32_t(good.size() + 1), "stated length"},
    };
    // Each case damages a fresh copy, so only its own word differs from the good image.
    for (const Case& c : cases) {
        Bytes bytes = good;
        putWordAt(bytes, c.at, c.value);
        ProgramImage read;
        std::string error = readProgramImage(bytes, read);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ProgramImage, SegmentsTooLargeTogetherAreRefused) {
    // Each segment alone is allowed; five of them are more than an image may ask for.
    Bytes bytes = writeProgramImage(smallImage());
    // Words 16 to 20 give the heads of const, form, help, code and var; each gets
    // kMaximumSegmentSize as its memory size at +36.
    for (size_t word = 16; word <= 20; ++word)
        putWordAt(bytes, wordAt(bytes, 4 * word) + 36, kMaximumSegmentSize);
    ProgramImage read;
    EXPECT_NE(readProgramImage(bytes, read).find("too large together"), std::string::npos);
}

// Commands may share a name (the assistant's "wininet.dll" commands do) and
// each keeps a copy of its own, so what the copies come to together is
// bounded, however many commands name one long text.
TEST(ProgramImage, NamesSharedByManyCommandsAreBoundedTogether) {
    // 64 KiB of text per command: 8 copies make 512 KiB and are accepted, while 1100 copies come
    // to over 72 million bytes and are refused.
    const std::string text(64 << 10, 'x');
    struct Case {
        uint32_t commands;
        bool accepted;
    } cases[] = {{8, true}, {1100, false}};
    for (const Case& c : cases) {
        ProgramImage read;
        std::string error = readProgramImage(imageNamingOneTextPerCommand(text, c.commands), read);
        if (c.accepted) {
            EXPECT_EQ(error, "") << c.commands;
            ASSERT_EQ(read.dllCommands.size(), c.commands);
            // The last command comes back with an empty first field and the whole text as its
            // second.
            EXPECT_EQ(read.dllCommands.back(), (DllCommand{"", text}));
        } else {
            EXPECT_NE(error.find("DLL-command names are too long together"), std::string::npos)
                << c.commands << ": " << error;
        }
    }
}

// A head inside another's fixup list would have the same words read as the
// fixups of one segment after another: 1100 such heads make 9.7 million.
TEST(ProgramImage, SegmentHeadsInsideOneAnotherAreRefused) {
    // A few nested heads and very many are refused alike, with the same message.
    for (uint32_t count : {3, 1100}) {
        ProgramImage read;
        std::string error = readProgramImage(imageWithNestedSegmentHeads(count), read);
        EXPECT_NE(error.find("segment \"\" has its head over another segment's head"),
                  std::string::npos)
            << count << ": " << error;
    }

    // A head may still follow its neighbour's list directly, or come before it.
    Bytes apart = writeProgramImage(smallImage());
    // Swaps the first two heads in the chain: word 9 points at the second, the first takes over
    // the second's next, and the second points at the first, so form now comes before const.
    uint32_t first = wordAt(apart, 4 * 9), second = wordAt(apart, first + 4);
    putWordAt(apart, 4 * 9, second);
    putWordAt(apart, first + 4, wordAt(apart, second + 4));
    putWordAt(apart, second + 4, first);
    ProgramImage read;
    ASSERT_EQ(readProgramImage(apart, read), "");
    EXPECT_EQ(read.segments[0].name, "form");
    EXPECT_EQ(read.segments[1].name, "const");
}

TEST(ProgramImage, EveryTruncationIsRefused) {
    Bytes good = writeProgramImage(smallImage());
    // Every proper prefix of a good image, from zero bytes up, must be refused.
    for (size_t size = 0; size < good.size(); ++size) {
        ProgramImage read;
        Bytes cut(good.begin(), good.begin() + long(size));
        // Also when the stated length is made to agree.
        EXPECT_NE(readProgramImage(cut, read), "") << size;
        // Once the prefix holds the whole head, word 13 is set to the cut size, so the
        // stated-length check alone cannot catch it.
        if (size >= 4 * kImageHeadWords) {
            putWordAt(cut, 4 * 13, uint32_t(size));
            EXPECT_NE(readProgramImage(cut, read), "") << size;
        }
    }
}

TEST(ProgramImage, LibraryRecordWithMissingFieldsIsRefused) {
    ProgramImage image = smallImage();
    Bytes bytes = writeProgramImage(image);
    // "krnln\r<id>\r4\r6\r..." loses its last separator.
    size_t table = 4 * (22 + 2 * image.dllCommands.size());
    size_t last = table;
    // The loop stops one past the fourth '\r', so last - 1 is that separator.
    for (int seen = 0; seen < 4; ++last)
        seen += bytes[last] == '\r';
    bytes[last - 1] = ' ';
    ProgramImage read;
    EXPECT_NE(readProgramImage(bytes, read).find("library record 0"), std::string::npos);
}

// Every field of a layout, one per line, so that a difference shows by name.
std::string describe(const std::vector<WindowLayout>& windows) {
    std::ostringstream out;
    for (const WindowLayout& w : windows) {
        // Ids are printed in hex and every other number in decimal.
        out << "window " << std::hex << w.id << std::dec << " " << w.name << " '" << w.title << "' "
            << w.left << "," << w.top << "," << w.width << "," << w.height << "\n";
        for (const EventBinding& e : w.events)
            out << "  event " << e.event << " -> " << e.handler << "\n";
        for (const ControlLayout& c : w.controls) {
            out << " control " << std::hex << c.id << " kind " << uint32_t(c.kind) << std::dec
                << " " << c.name << " /" << c.comment << "/ " << c.left << "," << c.top << ","
                << c.width << "," << c.height << " parent " << c.parent << " visible " << c.visible
                << " enabled " << c.enabled << " caption '" << c.caption << "' interval "
                << c.interval << " max " << c.maxLength << " masked " << c.masked << " multiline "
                << c.multiline << " checked " << c.checked << " index " << c.currentIndex
                << " ofMenu " << c.itemOfPrecedingMenu << " popup " << c.popupOnly << " editable "
                << c.editable << " font " << c.fontPixelSize << " address '" << c.address << "'\n";
            for (uint32_t child : c.children)
                out << "  child " << child << "\n";
            for (const EventBinding& e : c.events)
                out << "  event " << e.event << " -> " << e.handler << "\n";
            for (const ListColumn& col : c.columns)
                out << "  column '" << col.title << "' " << col.alignment << " " << col.width << " "
                    << col.imageIndex << "\n";
            for (const std::string& item : c.items)
                out << "  item '" << item << "'\n";
            for (int32_t value : c.itemValues)
                out << "  value " << value << "\n";
        }
    }
    return out.str();
}

// Makes a control with only id, kind and name set, the name converted to the local encoding; every
// other field keeps its default.
ControlLayout control(uint32_t id, ControlKind kind, const char* name) {
    ControlLayout c;
    c.id = id;
    c.kind = kind;
    c.name = utf8ToLocal(name);
    return c;
}

std::vector<WindowLayout> smallLayout() {
    WindowLayout main;
    // A negative top and a negative event number check that signed fields survive the round trip.
    main.id = 0x52010001;
    main.name = utf8ToLocal("窗口_主窗口");
    main.title = utf8ToLocal("停车助手");
    main.left = 10;
    main.top = -20;
    main.width = 640;
    main.height = 480;
    main.events = {{0, 7}, {-3, 8}};

    ControlLayout tabs = control(0x16010001, ControlKind::TabControl, "高级选择夹1");
    // A zero between two child ids must be kept in place.
    tabs.children = {0x16010002, 0, 0x16010003};
    tabs.items = {utf8ToLocal("好友"), utf8ToLocal("设置")};
    tabs.currentIndex = 1;
    ControlLayout list = control(0x16010002, ControlKind::ListView, "超级列表框_好友列表");
    list.parent = 0x16010001;
    // The first column has image index -1, the second an empty title and zero width.
    list.columns = {{utf8ToLocal("账号"), 0, 80, -1}, {"", 1, 0, 2}};
    list.events = {{3, 11}};
    ControlLayout edit = control(0x16010003, ControlKind::EditBox, "编辑框1");
    edit.parent = 0x16010001;
    edit.caption = "200";
    edit.maxLength = 50;
    edit.masked = true;
    edit.multiline = true;
    edit.comment = "limit";
    ControlLayout combo = control(0x16010004, ControlKind::ComboBox, "组合框_颜色");
    // Items include an empty one and values include -1; the combo is also hidden and disabled.
    combo.items = {"a", "", utf8ToLocal("红")};
    combo.itemValues = {3, -1, 0};
    combo.editable = true;
    combo.visible = false;
    combo.enabled = false;
    // This sets the edit box's font among the combo lines; edit is copied into main.controls only
    // at the end, so the value is kept.
    edit.fontPixelSize = 28;
    ControlLayout check = control(0x16010005, ControlKind::CheckBox, "选择框1");
    check.checked = true;
    ControlLayout link = control(0x16010007, ControlKind::HyperlinkBox, "超级链接框1");
    link.caption = utf8ToLocal("主页");
    link.address = "http://127.0.0.1:8080/";
    ControlLayout timer = control(0x16010006, ControlKind::Timer, "时钟2");
    timer.interval = 3000;
    timer.events = {{0, 12}};
    // Menu items have empty names; the first is popup only and the next two belong to the menu
    // before them.
    ControlLayout menu = control(0x26010001, ControlKind::MenuItem, "");
    menu.caption = utf8ToLocal("文件");
    menu.popupOnly = true;
    ControlLayout item = control(0x26010002, ControlKind::MenuItem, "");
    item.caption = "-";
    item.itemOfPrecedingMenu = true;
    ControlLayout quit = control(0x26010003, ControlKind::MenuItem, "");
    quit.caption = utf8ToLocal("退出");
    quit.itemOfPrecedingMenu = true;
    quit.events = {{0, 13}};
    main.controls = {tabs, list, edit, combo, check, link, timer, menu, item, quit};

    // The dialog has no controls or events and keeps its default position.
    WindowLayout dialog;
    dialog.id = 0x52010002;
    dialog.name = "dialog";
    dialog.width = 200;
    dialog.height = 100;
    return {main, dialog};
}

TEST(FormSegment, RoundTripsEveryFieldOfALayout) {
    std::vector<WindowLayout> windows = smallLayout();
    Bytes segment = writeFormSegment(windows);
    std::vector<WindowLayout> read;
    ASSERT_EQ(readFormSegment(segment, read), "");
    // Comparing describe texts makes any differing field show by name.
    EXPECT_EQ(describe(read), describe(windows));

    // The segment as laid out in memory is padded with zeros.
    segment.resize(segment.size() + 64, 0);
    ASSERT_EQ(readFormSegment(segment, read), "");
    EXPECT_EQ(describe(read), describe(windows));
}

TEST(FormSegment, WindowsAreReadFromAWholeImage) {
    ProgramImage image = smallImage();
    // Puts the written form segment into the image and states all of it as stored.
    image.segment("form")->memory = writeFormSegment(smallLayout());
    image.segment("form")->storedSize = uint32_t(image.segment("form")->memory.size());
    std::vector<WindowLayout> read;
    ASSERT_EQ(readImageWindows(writeProgramImage(image), read), "");
    EXPECT_EQ(describe(read), describe(smallLayout()));

    // Index 1 is the "form" segment; without it readImageWindows gives this exact message.
    image.segments.erase(image.segments.begin() + 1);
    EXPECT_EQ(readImageWindows(writeProgramImage(image), read),
              "The program image has no form segment.");
    // A bare 4-byte mark with no head is refused.
    EXPECT_NE(readImageWindows(Bytes{'W', 'J', 0, 0}, read), "");
}

TEST(FormSegment, WindowsInUseComeFromTheImage) {
    auto compiled = [] {
        WindowLayout window;
        window.id = 0x52010001;
        window.name = "compiled";
        return window;
    };
    auto missing = [] {
        WindowLayout window;
        window.name = "not in the image";
        return window;
    };
    // Before any image is used, programWindowLayout gives the fallback's window.
    EXPECT_EQ(programWindowLayout(0x52010001, compiled).name, "compiled");

    ProgramImage image = smallImage();
    image.segment("form")->memory = writeFormSegment(smallLayout());
    image.segment("form")->storedSize = uint32_t(image.segment("form")->memory.size());
    // After useProgramImage succeeds, ids found in the image's form segment take its layout, while
    // ids it lacks still come from the fallback.
    ASSERT_EQ(useProgramImage(writeProgramImage(image)), "");
    EXPECT_EQ(programWindowLayout(0x52010001, compiled).name, smallLayout()[0].name);
    EXPECT_EQ(programWindowLayout(0x52010009, missing).name, "not in the image");

    // A damaged image leaves the windows in use as they were.
    EXPECT_NE(useProgramImage(Bytes{'W', 'J', 0, 0}), "");
    EXPECT_EQ(programWindowLayout(0x52010001, compiled).name, smallLayout()[0].name);
}

TEST(FormSegment, StartsWithTheWindowsAndTheirOwnRecords) {
    Bytes segment = writeFormSegment(smallLayout());
    // Word 0 counts 8 bytes per window, 16 for two, followed by the window ids; the first block
    // starts at 4 + 8 * 2 = 20.
    EXPECT_EQ(wordAt(segment, 0), 16u);
    EXPECT_EQ(wordAt(segment, 4), 0x52010001u);
    EXPECT_EQ(wordAt(segment, 8), 0x52010002u);
    // First block: 24-byte head with 11 records, then the window's own id.
    EXPECT_EQ(wordAt(segment, 20 + 16), 11u);
    EXPECT_EQ(wordAt(segment, 20 + 24), 0x06010000u);
    EXPECT_EQ(windowAsControlId(0x52010002), 0x06010001u);
}

TEST(FormSegment, BareMenuRecordTakesItsHandlerAsTheClick) {
    // A menu record in its short form: nothing after the handler.
    std::vector<WindowLayout> windows(1);
    // One window with a single menu item gives a block of two records, the window's and the
    // menu's.
    windows[0].id = 0x52010001;
    windows[0].controls = {control(0x26010001, ControlKind::MenuItem, "")};
    Bytes segment = writeFormSegment(windows);
    std::vector<uint8_t> bare;
    appendWord(bare, uint32_t(ControlKind::MenuItem));
    // The bare record holds the kind word, 20 zero bytes, two empty texts, three words, the
    // caption and the handler 42.
    bare.resize(bare.size() + 20, 0);
    appendText(bare, "");
    appendText(bare, "");
    appendWord(bare, 0);
    appendWord(bare, 1);
    appendWord(bare, 0);
    appendText(bare, "Quit");
    appendWord(bare, 42);
    // Replace the menu record (the block's last) with the bare one.
    size_t recordsStart = 12 + 24 + 2 * 4 + 2 * 4;
    uint32_t menuOffset = wordAt(segment, 12 + 24 + 2 * 4 + 4);
    // The second offset, counted from recordsStart, locates the menu record; the segment is cut
    // there and the bare record appended after its length word.
    segment.resize(recordsStart + menuOffset);
    appendWord(segment, uint32_t(bare.size()));
    segment.insert(segment.end(), bare.begin(), bare.end());
    // The block's length at +20 of its head is recounted from the end of the head to cover the new
    // record.
    putWordAt(segment, 12 + 20, uint32_t(segment.size() - 12 - 24));

    std::vector<WindowLayout> read;
    ASSERT_EQ(readFormSegment(segment, read), "");
    const ControlLayout& menu = read[0].controls.at(0);
    EXPECT_EQ(menu.caption, "Quit");
    EXPECT_TRUE(menu.itemOfPrecedingMenu);
    ASSERT_EQ(menu.events.size(), 1u);
    EXPECT_EQ(menu.events[0].handler, 42u);
}

TEST(FormSegment, DamageIsReportedNeverReadPast) {
    Bytes good = writeFormSegment(smallLayout());
    std::vector<WindowLayout> read;
    // Every prefix, down to empty, is refused through a span view of the good bytes.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_NE(readFormSegment(std::span(good).first(size), read), "") << size;

    // Offset 20 + 24 + 44 = 88 is record 0's offset word; 20 + 24 + 88 + 4 is the first record's
    // kind word, just past its length word.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"window count not a multiple of 8", 0, 17},
        {"huge window count", 0, 0x7ffffff8},
        {"huge record count", 20 + 16, 0x10000000},
        {"record offset beyond the block", 20 + 24 + 44, 0x00ffffff},
        {"first record not the window", 20 + 24 + 88 + 4, uint32_t(ControlKind::Button)},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        putWordAt(bytes, c.at, c.value);
        EXPECT_NE(readFormSegment(bytes, read), "") << c.what;
    }
}

// The writer lays a block's records back to back; an offset back into bytes
// already read would have them read and copied again for every identifier
// naming them.
TEST(FormSegment, RecordsThatOverlapOrGoBackwardsAreRefused) {
    const Bytes good = writeFormSegment(smallLayout());
    // The first window's block starts at 20 and holds 11 records.
    const size_t offsets = 20 + 24 + 11 * 4;
    auto offset = [&](size_t record) { return wordAt(good, offsets + 4 * record); };
    struct Case {
        const char* what;
        size_t record;
        uint32_t value;
    } cases[] = {
        {"at the offset of the one before", 2, offset(1)},
        {"inside the one before", 2, offset(1) + 4},
        {"the one before moved onto it", 1, offset(2)},
        {"back at the window's own", 10, 0},
    };
    std::vector<WindowLayout> read;
    for (const Case& c : cases) {
        Bytes bytes = good;
        putWordAt(bytes, offsets + 4 * c.record, c.value);
        std::string error = readFormSegment(bytes, read);
        // Moving record 1 onto record 2's offset is reported at record 2, the first record found
        // overlapping its predecessor.
        size_t overlapping = c.record == 1 ? 2 : c.record;
        EXPECT_NE(error.find("in window 0, record " + std::to_string(overlapping) +
                             " overlaps the one before it"),
                  std::string::npos)
            << c.what << ": " << error;
    }

    // One long record named by every identifier of its block.
    EXPECT_NE(readFormSegment(formNamingOneRecordOverAndOver(64 << 10, 2000), read)
                  .find("record 1 overlaps the one before it"),
              std::string::npos);

    // A gap between records is no overlap. The second window's block, the
    // last, has one record: move it 4 bytes on.
    Bytes gap = good;
    // The second block starts after the first block's head and the length stored at +20 of that
    // head.
    const size_t second = 20 + 24 + wordAt(good, 20 + 20);
    // Four zero bytes go after the second block's head, its one id and one offset; its offset
    // becomes 4 and its length grows by 4 to match.
    gap.insert(gap.begin() + long(second + 24 + 8), 4, 0);
    putWordAt(gap, second + 24 + 4, 4);
    putWordAt(gap, second + 20, wordAt(gap, second + 20) + 4);
    ASSERT_EQ(readFormSegment(gap, read), "");
    EXPECT_EQ(describe(read), describe(smallLayout()));
}

} // namespace
