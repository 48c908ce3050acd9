#include "text/packed_texts.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kCountSize = sizeof(std::uint32_t);
constexpr std::uint32_t kWideEnds = 0x80000000u;

template <typename T> T readAt(const char* bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

template <typename T> void writeAt(char* bytes, std::size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

// Copies a text into a row being made. Most are a few bytes long, for which
// a library call costs more than the copy: up to 16 bytes go as two
// overlapping words.
void copyText(char* to, std::string_view text) {
    const std::size_t size = text.size();
    const char* from = text.data();
    if (size >= 8 && size <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 16) {
        std::memcpy(to, from, size);
    } else {
        for (std::size_t k = 0; k < size; ++k)
            to[k] = from[k];
    }
}

// A row's layout, read from its first word once for the texts read after it.
struct RowLayout {
    explicit RowLayout(const char* bytes)
        : bytes(bytes), count(readAt<std::uint32_t>(bytes, 0) & ~kWideEnds),
          endSize((readAt<std::uint32_t>(bytes, 0) & kWideEnds) != 0 ? 4 : 2),
          texts(bytes + kCountSize + endSize * count) {}

    std::size_t endOf(std::size_t position) const {
        const std::size_t at = kCountSize + endSize * position;
        return endSize == 4 ? readAt<std::uint32_t>(bytes, at) : readAt<std::uint16_t>(bytes, at);
    }

    std::string_view text(std::size_t position) const {
        const std::size_t begin = position == 0 ? 0 : endOf(position - 1);
        return std::string_view(texts + begin, endOf(position) - begin);
    }

    const char* bytes;
    std::size_t count;
    // Bytes per end offset: 2, or 4 for a row of more than 64 KiB of text.
    std::size_t endSize;
    const char* texts;
};

} // namespace

template <class Texts> void PackedTexts::pack(const Texts& texts) {
    const std::size_t count = std::min<std::size_t>(texts.size(), kWideEnds - 1);
    if (count == 0) {
        makeEmpty();
        return;
    }
    std::size_t length = 0;
    for (std::string_view text : texts)
        length += text.size();
    // Two-byte ends for the common short rows; the longest a reply allows fits
    // in four.
    const bool wide = length > 0xFFFF;
    const std::size_t endSize = wide ? 4 : 2;
    const std::size_t header = kCountSize + endSize * count;
    const std::size_t total = header + length;
    // The texts may be views into this row's own bytes: the new bytes are
    // made aside and take their place only at the end. A short row is made
    // on the stack; a long one in its allocation, made once, at the final size.
    char shortRow[kInlineBytes];
    std::unique_ptr<char[]> longRow(total > kInlineBytes ? new char[total] : nullptr);
    char* bytes = longRow ? longRow.get() : shortRow;
    writeAt<std::uint32_t>(bytes, 0, static_cast<std::uint32_t>(count) | (wide ? kWideEnds : 0));
    std::size_t end = 0;
    std::size_t position = 0;
    for (std::string_view text : texts) {
        if (position == count)
            break;
        copyText(bytes + header + end, text);
        end += text.size();
        const std::size_t at = kCountSize + endSize * position++;
        if (wide)
            writeAt<std::uint32_t>(bytes, at, static_cast<std::uint32_t>(end));
        else
            writeAt<std::uint16_t>(bytes, at, static_cast<std::uint16_t>(end));
    }
    if (longRow) {
        heap_ = std::move(longRow);
    } else {
        heap_.reset();
        // The whole inline room, a copy of fixed size, past the row's end too.
        std::memcpy(inline_, shortRow, kInlineBytes);
    }
}

PackedTexts::PackedTexts(std::initializer_list<std::string_view> texts) {
    makeEmpty();
    pack(texts);
}

void PackedTexts::assign(std::initializer_list<std::string_view> texts) {
    pack(texts);
}

PackedTexts::PackedTexts(const std::vector<std::string>& texts) {
    makeEmpty();
    pack(texts);
}

PackedTexts::PackedTexts(const PackedTexts& other) {
    makeEmpty();
    *this = other;
}

PackedTexts& PackedTexts::operator=(const PackedTexts& other) {
    if (this == &other)
        return *this;
    const std::string_view bytes = other.bytes();
    if (bytes.size() > kInlineBytes) {
        std::unique_ptr<char[]> copy(new char[bytes.size()]);
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        heap_ = std::move(copy);
    } else if (bytes.empty()) {
        makeEmpty();
    } else {
        heap_.reset();
        std::memcpy(inline_, bytes.data(), bytes.size());
    }
    return *this;
}

PackedTexts::PackedTexts(PackedTexts&& other) noexcept {
    makeEmpty();
    takeFrom(other);
}

PackedTexts& PackedTexts::operator=(PackedTexts&& other) noexcept {
    if (this != &other)
        takeFrom(other);
    return *this;
}

void PackedTexts::takeFrom(PackedTexts& other) noexcept {
    if (other.heap_) {
        heap_ = std::move(other.heap_);
    } else {
        heap_.reset();
        // The whole inline room, a copy of fixed size, past the row's end too.
        std::memcpy(inline_, other.inline_, kInlineBytes);
    }
    other.makeEmpty();
}

void PackedTexts::makeEmpty() noexcept {
    heap_.reset();
    writeAt<std::uint32_t>(inline_, 0, 0);
}

std::size_t PackedTexts::size() const {
    return readAt<std::uint32_t>(data(), 0) & ~kWideEnds;
}

std::string_view PackedTexts::bytes() const {
    const RowLayout row(data());
    if (row.count == 0)
        return {};
    return std::string_view(row.bytes, static_cast<std::size_t>(row.texts - row.bytes) +
                                           row.endOf(row.count - 1));
}

const std::string_view PackedTexts::operator[](std::size_t position) const {
    const RowLayout row(data());
    return position < row.count ? row.text(position) : std::string_view();
}

void PackedTexts::viewsInto(std::span<std::string_view> texts) const {
    const RowLayout row(data());
    for (std::size_t k = 0; k < texts.size(); ++k)
        texts[k] = k < row.count ? row.text(k) : std::string_view();
}

std::vector<std::string> PackedTexts::toVector() const {
    std::vector<std::string> texts;
    texts.reserve(size());
    for (std::size_t k = 0; k < size(); ++k)
        texts.emplace_back((*this)[k]);
    return texts;
}

std::vector<std::string_view> PackedTexts::views(std::size_t count) const {
    std::vector<std::string_view> texts(count);
    viewsInto(texts);
    return texts;
}

void PackedTexts::set(std::size_t position, std::string_view text) {
    std::vector<std::string_view> texts = views(std::max(size(), position + 1));
    texts[position] = text;
    pack(texts);
}

void PackedTexts::resize(std::size_t count) {
    if (count != size())
        pack(views(count));
}
