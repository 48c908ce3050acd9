#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A short row of texts kept in one block of bytes: the count, where each text
// ends, then the texts themselves. A row of up to 72 such bytes (nearly every
// row of the friend lists, for instance) lies inside the object; a longer one
// takes one allocation. The friend list holds two rows and a table record for each
// of up to 99,999 friends: as separate strings those cost some 500 bytes and
// a dozen allocations a friend, this about half the bytes and none.
//
// Reading a position past the end gives "" and writing one there first adds
// empty texts up to it, as with the program's records whose fields start
// empty.
class PackedTexts {
public:
    PackedTexts() noexcept { makeEmpty(); }
    PackedTexts(std::initializer_list<std::string_view> texts);
    // Implicit: rows are often made as a list of strings.
    PackedTexts(const std::vector<std::string>& texts);

    PackedTexts(const PackedTexts& other);
    PackedTexts& operator=(const PackedTexts& other);
    PackedTexts(PackedTexts&& other) noexcept;
    PackedTexts& operator=(PackedTexts&& other) noexcept;

    // The texts replaced by these, packed in place.
    void assign(std::initializer_list<std::string_view> texts);

    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // Const, so that `row[k] = text` does not compile (it would change a copy).
    const std::string_view operator[](std::size_t position) const;
    // The texts at positions 0 to texts.size() - 1 at once (past the end as
    // ""), views into the row valid until it changes.
    void viewsInto(std::span<std::string_view> texts) const;
    void set(std::size_t position, std::string_view text);
    // Cuts or pads with empty texts to `count`.
    void resize(std::size_t count);

    std::vector<std::string> toVector() const;

    friend bool operator==(const PackedTexts& a, const PackedTexts& b) {
        return a.bytes() == b.bytes();
    }

private:
    template <class Texts> void pack(const Texts& texts);
    // The whole allocation, header included.
    std::string_view bytes() const;
    // The texts at positions 0 to count - 1, past the end as "" (views into
    // the bytes: valid until they change).
    std::vector<std::string_view> views(std::size_t count) const;

    // The bytes: in heap_ when set, else in inline_. Their first 4-byte word
    // holds the count, with the top bit set when the end offsets take 4 bytes
    // rather than 2 (a count of 0: no texts, and nothing after it); then an
    // end offset per text counted from the start of the texts, then the texts.
    const char* data() const { return heap_ ? heap_.get() : inline_; }
    // Takes other's bytes, leaving it empty.
    void takeFrom(PackedTexts& other) noexcept;
    void makeEmpty() noexcept;

    static constexpr std::size_t kInlineBytes = 72;
    std::unique_ptr<char[]> heap_;
    alignas(std::uint32_t) char inline_[kInlineBytes];
};
