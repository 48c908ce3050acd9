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

} // namespace

template <class Texts> void PackedTexts::pack(const Texts& texts) {
    const std::size_t count = std::min<std::size_t>(texts.size(), kWideEnds - 1);
    if (count == 0) {
        bytes_.reset();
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
    // Allocating once, at the final size, is the point of the packing.
    std::unique_ptr<char[]> bytes(new char[header + length]);
    writeAt<std::uint32_t>(bytes.get(), 0,
                           static_cast<std::uint32_t>(count) | (wide ? kWideEnds : 0));
    std::size_t end = 0;
    std::size_t position = 0;
    for (std::string_view text : texts) {
        if (position == count)
            break;
        // An empty view may carry no address, which memcpy must not get.
        if (!text.empty())
            std::memcpy(bytes.get() + header + end, text.data(), text.size());
        end += text.size();
        const std::size_t at = kCountSize + endSize * position++;
        if (wide)
            writeAt<std::uint32_t>(bytes.get(), at, static_cast<std::uint32_t>(end));
        else
            writeAt<std::uint16_t>(bytes.get(), at, static_cast<std::uint16_t>(end));
    }
    // The views in texts may point into the old bytes: they go only now.
    bytes_ = std::move(bytes);
}

PackedTexts::PackedTexts(std::initializer_list<std::string_view> texts) {
    pack(texts);
}

PackedTexts::PackedTexts(const std::vector<std::string>& texts) {
    pack(texts);
}

PackedTexts::PackedTexts(const PackedTexts& other) {
    *this = other;
}

PackedTexts& PackedTexts::operator=(const PackedTexts& other) {
    if (this == &other)
        return *this;
    const std::string_view bytes = other.bytes();
    if (bytes.empty()) {
        bytes_.reset();
        return *this;
    }
    std::unique_ptr<char[]> copy(new char[bytes.size()]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    bytes_ = std::move(copy);
    return *this;
}

std::size_t PackedTexts::size() const {
    return bytes_ ? (readAt<std::uint32_t>(bytes_.get(), 0) & ~kWideEnds) : 0;
}

std::size_t PackedTexts::endSize() const {
    return (readAt<std::uint32_t>(bytes_.get(), 0) & kWideEnds) != 0 ? 4 : 2;
}

std::size_t PackedTexts::headerSize() const {
    return kCountSize + endSize() * size();
}

std::size_t PackedTexts::endOf(std::size_t position) const {
    const std::size_t at = kCountSize + endSize() * position;
    return endSize() == 4 ? readAt<std::uint32_t>(bytes_.get(), at)
                          : readAt<std::uint16_t>(bytes_.get(), at);
}

std::string_view PackedTexts::bytes() const {
    if (!bytes_)
        return {};
    return std::string_view(bytes_.get(), headerSize() + endOf(size() - 1));
}

const std::string_view PackedTexts::operator[](std::size_t position) const {
    if (position >= size())
        return {};
    const std::size_t begin = position == 0 ? 0 : endOf(position - 1);
    return std::string_view(bytes_.get() + headerSize() + begin, endOf(position) - begin);
}

std::vector<std::string> PackedTexts::toVector() const {
    std::vector<std::string> texts;
    texts.reserve(size());
    for (std::size_t k = 0; k < size(); ++k)
        texts.emplace_back((*this)[k]);
    return texts;
}

std::vector<std::string_view> PackedTexts::views(std::size_t count) const {
    std::vector<std::string_view> texts;
    texts.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        texts.push_back((*this)[k]);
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
