/*
 * Implements the bounded cursor and its little-endian helpers. Every read goes through take, which
 * checks the count against the bytes left and latches the failed state, so word, byte and skip all
 * share that one bound, while text runs its own search for the NUL.
 */
#include "image/byte_cursor.h"

#include <cstring>

ByteCursor::ByteCursor(std::span<const uint8_t> bytes, size_t position)
    : bytes_(bytes), position_(position), ok_(position <= bytes.size()) {}

std::span<const uint8_t> ByteCursor::take(size_t count) {
    // Comparing count with the bytes left, rather than position plus count with the size, cannot
    // overflow; a cursor built past the end starts failed, so the subtraction never sees a
    // position above the size.
    if (!ok_ || count > bytes_.size() - position_) {
        ok_ = false;
        return {};
    }
    auto out = bytes_.subspan(position_, count);
    position_ += count;
    return out;
}

uint32_t ByteCursor::word() {
    auto bytes = take(4);
    return bytes.empty() ? 0 : wordAt(bytes, 0);
}

uint8_t ByteCursor::byte() {
    auto bytes = take(1);
    return bytes.empty() ? 0 : bytes[0];
}

std::string ByteCursor::text() {
    if (!ok_)
        return {};
    const void* nul = std::memchr(bytes_.data() + position_, 0, bytes_.size() - position_);
    if (nul == nullptr) {
        ok_ = false;
        return {};
    }
    size_t length = size_t(static_cast<const uint8_t*>(nul) - (bytes_.data() + position_));
    std::string out(reinterpret_cast<const char*>(bytes_.data() + position_), length);
    // Moves past the NUL too, so the next read starts after it.
    position_ += length + 1;
    return out;
}

uint32_t wordAt(std::span<const uint8_t> bytes, size_t offset) {
    const uint8_t* p = bytes.data() + offset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void appendWord(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

void appendText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void putWordAt(std::vector<uint8_t>& out, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[offset + size_t(i)] = uint8_t(value >> (8 * i));
}
