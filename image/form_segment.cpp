/*
 * Serializes window layouts into the form segment and parses them back. writeFormSegment turns
 * each window into a list of records, the window's own record first, through writeRecord, which
 * joins placement and kind data. readFormSegment cuts the segment into blocks, and readBlock
 * checks the offsets and hands each record to readRecord, whose readPlacement and readKindData
 * mirror the append functions field by field. Every count read back is weighed against the bytes
 * left before items are collected, and each reader returns a message naming the damaged part,
 * empty on success.
 */
#include "image/form_segment.h"

#include "image/byte_cursor.h"
#include "image/program_image.h"

namespace {

constexpr uint32_t kNoHandler = 0xffffffff;
// The fixed size of the property block: readers take exactly this many bytes, so the writer pads
// after the 18 bytes it fills.
constexpr size_t kCommonPropertyBytes = 21;
// Four reserved words, the record count and the block length, 6 x 4 = 24 bytes before the
// identifier list; the stored block length counts from the end of these.
constexpr size_t kBlockHeadBytes = 24;

// The 21 common property bytes: visible, enabled, masked, multi-line and
// checked flags, the edit box's length limit, the current index, the combo
// box's editable flag and the font's pixel size.
void appendCommonProperties(std::vector<uint8_t>& out, const ControlLayout& control) {
    size_t start = out.size();
    out.push_back(control.visible);
    out.push_back(control.enabled);
    out.push_back(control.masked);
    out.push_back(control.multiline);
    out.push_back(control.checked);
    appendWord(out, uint32_t(control.maxLength));
    appendWord(out, uint32_t(control.currentIndex));
    out.push_back(control.editable);
    appendWord(out, uint32_t(control.fontPixelSize));
    // The fields above fill 18 bytes (five flags, two words, one flag, one word); the last three
    // are zero.
    out.resize(start + kCommonPropertyBytes, 0);
}

void readCommonProperties(ByteCursor& in, ControlLayout& control) {
    auto bytes = in.take(kCommonPropertyBytes);
    // A cut record leaves the layout's current values in place; the cursor's failed state reaches
    // the caller through its next count check.
    if (bytes.empty())
        return;
    control.visible = bytes[0] != 0;
    control.enabled = bytes[1] != 0;
    control.masked = bytes[2] != 0;
    control.multiline = bytes[3] != 0;
    control.checked = bytes[4] != 0;
    // Offsets mirror appendCommonProperties: flag bytes 0 to 4, words at 5 and 9, the editable
    // flag at 13 and the font size at 14.
    control.maxLength = int32_t(wordAt(bytes, 5));
    control.currentIndex = int32_t(wordAt(bytes, 9));
    control.editable = bytes[13] != 0;
    control.fontPixelSize = int32_t(wordAt(bytes, 14));
}

// Geometry, parent, children, common properties and events.
void appendPlacement(std::vector<uint8_t>& out, const ControlLayout& control) {
    // The first and sixth words are written as zero and skipped by readPlacement.
    appendWord(out, 0);
    appendWord(out, uint32_t(control.left));
    appendWord(out, uint32_t(control.top));
    appendWord(out, uint32_t(control.width));
    appendWord(out, uint32_t(control.height));
    appendWord(out, 0);
    appendWord(out, control.parent);
    appendWord(out, uint32_t(control.children.size()));
    for (uint32_t child : control.children)
        appendWord(out, child);
    appendCommonProperties(out, control);
    appendWord(out, uint32_t(control.events.size()));
    for (const EventBinding& event : control.events) {
        appendWord(out, uint32_t(event.event));
        appendWord(out, event.handler);
    }
}

// A count read from a record is believed only as far as the bytes left could
// hold that many items of at least `itemSize` bytes.
bool plausibleCount(const ByteCursor& in, uint32_t count, size_t itemSize) {
    // Dividing the bytes left instead of multiplying the count cannot overflow; e.g. with 40 bytes
    // left a count of 11 words (44 bytes) is refused and 10 accepted. A failed cursor has no bytes
    // left, so it refuses every nonzero count.
    return in.ok() && count <= in.remaining() / itemSize;
}

bool readPlacement(ByteCursor& in, ControlLayout& control) {
    // Skips the leading zero word; the geometry is read as signed words, so a negative left or top
    // comes back as written.
    in.word();
    control.left = in.signedWord();
    control.top = in.signedWord();
    control.width = in.signedWord();
    control.height = in.signedWord();
    in.word();
    control.parent = in.word();
    uint32_t children = in.word();
    // Checked before the loop, so a corrupt count cannot drive billions of reads and pushes.
    if (!plausibleCount(in, children, 4))
        return false;
    control.children.clear();
    for (uint32_t i = 0; i < children; ++i)
        control.children.push_back(in.word());
    // If the 21 property bytes are missing, the cursor fails and the event count check below
    // returns false.
    readCommonProperties(in, control);
    uint32_t events = in.word();
    if (!plausibleCount(in, events, 8))
        return false;
    control.events.clear();
    for (uint32_t i = 0; i < events; ++i) {
        EventBinding event;
        event.event = in.signedWord();
        event.handler = in.word();
        control.events.push_back(event);
    }
    return in.ok();
}

// What the kinds carry: caption, list-view columns, items, item values, a
// timer's interval and a hyperlink's or browser box's address. Every record carries all of them, so
// that no field of the layout is lost whatever kind reads it.
void appendKindData(std::vector<uint8_t>& out, const ControlLayout& control) {
    // Caption and address are stored as a length word plus raw bytes with no NUL, while items and
    // column titles are NUL-terminated texts.
    appendWord(out, uint32_t(control.caption.size()));
    out.insert(out.end(), control.caption.begin(), control.caption.end());

    // Columns are built in their own buffer so that their total byte length, not their count, can
    // precede them; each is a zero byte, three words and its title with NUL, e.g. 14 + 5 = 19
    // bytes for a five-byte title.
    std::vector<uint8_t> columns;
    for (const ListColumn& column : control.columns) {
        columns.push_back(0);
        appendWord(columns, uint32_t(column.imageIndex));
        appendWord(columns, uint32_t(column.alignment));
        appendWord(columns, uint32_t(column.width));
        appendText(columns, column.title);
    }
    appendWord(out, uint32_t(columns.size()));
    out.insert(out.end(), columns.begin(), columns.end());

    appendWord(out, uint32_t(control.items.size()));
    for (const std::string& item : control.items)
        appendText(out, item);
    appendWord(out, uint32_t(control.itemValues.size()));
    for (int32_t value : control.itemValues)
        appendWord(out, uint32_t(value));
    appendWord(out, uint32_t(control.interval));
    appendWord(out, uint32_t(control.address.size()));
    out.insert(out.end(), control.address.begin(), control.address.end());
}

bool readKindData(ByteCursor& in, ControlLayout& control) {
    uint32_t captionLength = in.word();
    // take returns an empty span for a too-long length, so the caption becomes empty and the
    // failure shows in the final ok check.
    auto caption = in.take(captionLength);
    control.caption.assign(caption.begin(), caption.end());

    uint32_t columnsLength = in.word();
    // The column bytes get their own cursor, so a column parse cannot run past the stated length
    // into the items; if take failed, the span is empty and the loop does not run.
    ByteCursor columns(in.take(columnsLength));
    control.columns.clear();
    while (in.ok() && columns.remaining() > 0) {
        ListColumn column;
        // The leading zero byte of each column is skipped without being checked.
        columns.byte();
        column.imageIndex = columns.signedWord();
        column.alignment = columns.signedWord();
        column.width = columns.signedWord();
        column.title = columns.text();
        // Any column cut short inside the column bytes marks the whole record damaged.
        if (!columns.ok())
            return false;
        control.columns.push_back(std::move(column));
    }

    uint32_t items = in.word();
    // Each item takes at least its NUL byte, hence the item size of 1.
    if (!plausibleCount(in, items, 1))
        return false;
    control.items.clear();
    for (uint32_t i = 0; i < items; ++i)
        control.items.push_back(in.text());
    uint32_t values = in.word();
    if (!plausibleCount(in, values, 4))
        return false;
    control.itemValues.clear();
    for (uint32_t i = 0; i < values; ++i)
        control.itemValues.push_back(in.signedWord());
    control.interval = in.signedWord();
    uint32_t addressLength = in.word();
    auto address = in.take(addressLength);
    control.address.assign(address.begin(), address.end());
    return in.ok();
}

std::vector<uint8_t> writeRecord(const ControlLayout& control) {
    std::vector<uint8_t> out;
    // The size word counts only the bytes after itself; putWordAt fills it once the record is
    // complete.
    appendWord(out, 0); // the size of the rest, filled in below
    appendWord(out, uint32_t(control.kind));
    // Twenty reserved zero bytes, which readRecord skips.
    out.resize(out.size() + 20, 0);
    appendText(out, control.name);
    appendText(out, control.comment);
    if (control.kind == ControlKind::MenuItem) {
        // A menu item has no geometry; its flags, caption and handler come
        // first, and the placement after them keeps every other field.
        appendWord(out, 0);
        // The flags are widened to whole words; readRecord treats any nonzero word as true.
        appendWord(out, control.itemOfPrecedingMenu);
        appendWord(out, control.popupOnly);
        appendText(out, control.caption);
        // Only the first event's handler goes in this slot; the full event list still follows in
        // the placement.
        appendWord(out, control.events.empty() ? kNoHandler : control.events.front().handler);
        // No kind data follows a menu item's placement; readRecord reads only the placement after
        // the handler.
        appendPlacement(out, control);
    } else {
        appendPlacement(out, control);
        appendKindData(out, control);
    }
    // The size leaves out its own four bytes; e.g. a 100-byte record stores 96.
    putWordAt(out, 0, uint32_t(out.size() - 4));
    return out;
}

// record holds the bytes after the size word, so the cursor starts at the kind word.
bool readRecord(std::span<const uint8_t> record, ControlLayout& control) {
    ByteCursor in(record);
    control.kind = ControlKind(in.word());
    // The 20 reserved bytes after the kind.
    in.skip(20);
    control.name = in.text();
    control.comment = in.text();
    // Both parts must read without failure; the short-circuit leaves kind data unread after a bad
    // placement.
    if (control.kind != ControlKind::MenuItem)
        return readPlacement(in, control) && readKindData(in, control);

    in.word();
    control.itemOfPrecedingMenu = in.word() != 0;
    control.popupOnly = in.word() != 0;
    control.caption = in.text();
    uint32_t handler = in.word();
    if (!in.ok())
        return false;
    // Bytes after the handler mean a record from writeRecord, whose placement carries the full
    // event list; without them the record stops at the handler.
    if (in.remaining() > 0)
        return readPlacement(in, control);
    // A bare menu record: the handler answers the item's click.
    control.events.clear();
    // Stored as event 0, the first of the kind's own events; the no-handler marker leaves the list
    // empty.
    if (handler != kNoHandler)
        control.events.push_back({0, handler});
    return true;
}

// The window travels as the first record of its block, under the window-as-control identifier and
// with its title as the caption; readBlock unpacks the same fields back into the WindowLayout.
ControlLayout windowRecord(const WindowLayout& window) {
    ControlLayout record;
    record.id = windowAsControlId(window.id);
    record.kind = ControlKind::Window;
    record.name = window.name;
    record.caption = window.title;
    record.left = window.left;
    record.top = window.top;
    record.width = window.width;
    record.height = window.height;
    record.events = window.events;
    return record;
}

std::string readBlock(std::span<const uint8_t> block, WindowLayout& window) {
    ByteCursor in(block);
    // Skips the four reserved words; the count is read next, and the block length after it is
    // skipped because the caller already used it to cut this span.
    in.skip(16);
    uint32_t count = in.word();
    in.word();
    // Each record needs at least an identifier and an offset, 8 bytes, so the count is weighed at
    // that size.
    if (!plausibleCount(in, count, 8))
        return "its record count is too large";
    std::vector<uint32_t> ids, offsets;
    for (uint32_t i = 0; i < count; ++i)
        ids.push_back(in.word());
    for (uint32_t i = 0; i < count; ++i)
        offsets.push_back(in.word());
    // Offsets count from here, the end of the offset list.
    auto records = block.subspan(in.position());

    window.controls.clear();
    // Records lie back to back in offset order. An offset into bytes already
    // read would have them read, and copied, once more for every identifier
    // that names them.
    size_t unread = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // unread is where the previous record ended; e.g. a record at offset 0 with a size word
        // and 40 bytes leaves unread at 44, so a next offset of 30 is refused while 44 or more is
        // read.
        if (offsets[i] < unread)
            return "record " + std::to_string(i) + " overlaps the one before it";
        // A cursor built past the end starts failed, so an offset beyond the records is caught by
        // the ok check below.
        ByteCursor at(records, offsets[i]);
        uint32_t size = at.word();
        auto record = at.take(size);
        ControlLayout control;
        control.id = ids[i];
        if (!at.ok() || !readRecord(record, control))
            return "record " + std::to_string(i) + " is damaged";
        // Gaps between records are allowed; only going back is refused.
        unread = at.position();
        // The first record must be the window; its fields fill the WindowLayout and it is not
        // added to the controls, matching windowRecord on the writing side.
        if (i == 0) {
            if (control.kind != ControlKind::Window)
                return "its first record is not the window";
            window.name = control.name;
            window.title = control.caption;
            window.left = control.left;
            window.top = control.top;
            window.width = control.width;
            window.height = control.height;
            window.events = control.events;
        } else {
            window.controls.push_back(std::move(control));
        }
    }
    // With a count of 0 the loop does nothing, so the missing window record is caught only here.
    if (count == 0)
        return "it has no record of the window";
    return {};
}

} // namespace

uint32_t windowAsControlId(uint32_t windowId) {
    // Keeps the low 24 bits less one, wrapped to 24 bits, under the window-as-control tag; e.g.
    // 0x52000003 gives 0x06000002, and a low part of 0 wraps to 0x06ffffff.
    return kWindowAsControlIdTag | (((windowId & 0xffffff) - 1) & 0xffffff);
}

std::vector<uint8_t> writeFormSegment(const std::vector<WindowLayout>& windows) {
    std::vector<uint8_t> out;
    // The first word is 8 times the window count, which readFormSegment checks for a multiple of
    // 8; reserved zero words follow the identifiers.
    appendWord(out, uint32_t(8 * windows.size()));
    for (const WindowLayout& window : windows)
        appendWord(out, window.id);
    for (size_t i = 0; i < windows.size(); ++i)
        appendWord(out, 0);

    for (const WindowLayout& window : windows) {
        std::vector<std::vector<uint8_t>> records;
        std::vector<uint32_t> ids;
        // Each block's first record is the window itself, as readBlock requires.
        records.push_back(writeRecord(windowRecord(window)));
        ids.push_back(windowAsControlId(window.id));
        for (const ControlLayout& control : window.controls) {
            records.push_back(writeRecord(control));
            ids.push_back(control.id);
        }
        size_t blockStart = out.size();
        for (int i = 0; i < 4; ++i)
            appendWord(out, 0);
        appendWord(out, uint32_t(records.size()));
        appendWord(out, 0); // the block's length, filled in below
        for (uint32_t id : ids)
            appendWord(out, id);
        // Offsets are running sums of the record sizes from zero, so the records lie back to back
        // in the same order as their identifiers.
        uint32_t offset = 0;
        for (const auto& record : records) {
            appendWord(out, offset);
            offset += uint32_t(record.size());
        }
        for (const auto& record : records)
            out.insert(out.end(), record.begin(), record.end());
        // The length at byte 20 of the block counts everything after the 24-byte head:
        // identifiers, offsets and records.
        putWordAt(out, blockStart + 20, uint32_t(out.size() - blockStart - kBlockHeadBytes));
    }
    return out;
}

std::string readFormSegment(std::span<const uint8_t> segment, std::vector<WindowLayout>& windows) {
    windows.clear();
    ByteCursor in(segment);
    uint32_t first = in.word();
    // The first word must be a multiple of 8, and the count it gives must fit in the bytes left at
    // 8 bytes per window, one identifier and one reserved word.
    if (!in.ok() || first % 8 != 0 || !plausibleCount(in, first / 8, 8))
        return "The form segment is damaged: its window count is wrong.";
    uint32_t count = first / 8;
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < count; ++i)
        ids.push_back(in.word());
    // Skips the reserved words after the identifiers.
    in.skip(4 * size_t(count));

    for (uint32_t i = 0; i < count; ++i) {
        size_t blockStart = in.position();
        // Skips the four reserved words and the record count to reach the length word; readBlock
        // reads the count itself.
        in.skip(20);
        uint32_t length = in.word();
        // Taking the body moves the cursor to the next block, so the blocks are read back to back.
        auto body = in.take(length);
        if (!in.ok())
            return "The form segment is damaged: window " + std::to_string(i) +
                   " runs past its end.";
        WindowLayout window;
        window.id = ids[i];
        // readBlock gets the block from its start, head included, so it reads the head and finds
        // the offsets where the writer put them.
        std::string error =
            readBlock(segment.subspan(blockStart, kBlockHeadBytes + body.size()), window);
        if (!error.empty())
            return "The form segment is damaged: in window " + std::to_string(i) + ", " + error +
                   ".";
        windows.push_back(std::move(window));
    }
    return {};
}

// Parses the whole image first; an error from readProgramImage is returned unchanged and windows
// stays empty.
std::string readImageWindows(std::span<const uint8_t> bytes, std::vector<WindowLayout>& windows) {
    windows.clear();
    ProgramImage image;
    if (std::string error = readProgramImage(bytes, image); !error.empty())
        return error;
    const ImageSegment* form = image.segment("form");
    if (form == nullptr)
        return "The program image has no form segment.";
    return readFormSegment(form->memory, windows);
}
