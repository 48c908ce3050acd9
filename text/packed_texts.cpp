#include "text/packed_texts.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kWord = sizeof(std::uint32_t);

std::uint32_t wordAt(const std::string& bytes, std::size_t offset) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + offset, kWord);
    return word;
}

void putWord(std::string& bytes, std::size_t offset, std::uint32_t word) {
    std::memcpy(bytes.data() + offset, &word, kWord);
}

} // namespace

template <class Texts> void PackedTexts::pack(const Texts& texts) {
    const std::size_t count = texts.size();
    if (count == 0) {
        bytes_.clear();
        return;
    }
    std::size_t length = 0;
    for (std::string_view text : texts)
        length += text.size();
    const std::size_t header = kWord * (count + 1);
    // Allocating once, at the final size, is the point of the packing.
    std::string bytes(header + length, '\0');
    putWord(bytes, 0, static_cast<std::uint32_t>(count));
    std::size_t end = 0;
    std::size_t position = 0;
    for (std::string_view text : texts) {
        std::memcpy(bytes.data() + header + end, text.data(), text.size());
        end += text.size();
        putWord(bytes, kWord * (++position), static_cast<std::uint32_t>(end));
    }
    bytes_ = std::move(bytes);
}

PackedTexts::PackedTexts(std::initializer_list<std::string_view> texts) {
    pack(texts);
}

PackedTexts::PackedTexts(const std::vector<std::string>& texts) {
    pack(texts);
}

std::size_t PackedTexts::size() const {
    return bytes_.empty() ? 0 : wordAt(bytes_, 0);
}

std::uint32_t PackedTexts::endOf(std::size_t position) const {
    return wordAt(bytes_, kWord * (position + 1));
}

const std::string_view PackedTexts::operator[](std::size_t position) const {
    if (position >= size())
        return {};
    const std::size_t header = kWord * (size() + 1);
    const std::uint32_t begin = position == 0 ? 0 : endOf(position - 1);
    return std::string_view(bytes_).substr(header + begin, endOf(position) - begin);
}

std::vector<std::string> PackedTexts::toVector() const {
    std::vector<std::string> texts;
    texts.reserve(size());
    for (std::size_t k = 0; k < size(); ++k)
        texts.emplace_back((*this)[k]);
    return texts;
}

void PackedTexts::set(std::size_t position, std::string_view text) {
    std::vector<std::string_view> texts;
    const std::size_t count = std::max(size(), position + 1);
    texts.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        texts.push_back(k == position ? text : (*this)[k]);
    // The views point into the old bytes, which pack replaces only at its end.
    pack(texts);
}

void PackedTexts::resize(std::size_t count) {
    if (count == size())
        return;
    std::vector<std::string_view> texts;
    texts.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        texts.push_back((*this)[k]);
    pack(texts);
}
