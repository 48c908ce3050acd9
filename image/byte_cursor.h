#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Bounded reading and plain appending of the little-endian words and
// NUL-terminated texts that the program image is made of.

// Reads forward through a block of bytes. A read past the end fails: it
// returns zeros or an empty text, and the cursor stays failed from then on,
// so a parser can read a whole record and check once.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const uint8_t> bytes, size_t position = 0);

    uint32_t word();
    int32_t signedWord() { return int32_t(word()); }
    uint8_t byte();
    // A NUL-terminated text; fails when no NUL comes before the end.
    std::string text();
    // count bytes; fails when fewer remain.
    std::span<const uint8_t> take(size_t count);
    void skip(size_t count) { take(count); }

    bool ok() const { return ok_; }
    size_t position() const { return position_; }
    size_t remaining() const { return ok_ ? bytes_.size() - position_ : 0; }

private:
    std::span<const uint8_t> bytes_;
    size_t position_;
    bool ok_;
};

uint32_t wordAt(std::span<const uint8_t> bytes, size_t offset);

void appendWord(std::vector<uint8_t>& out, uint32_t value);
void appendText(std::vector<uint8_t>& out, const std::string& text); // with its NUL
void putWordAt(std::vector<uint8_t>& out, size_t offset, uint32_t value);
