#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Program images and form segments that name the same bytes over and over: a
// reader copying what they name, as often as they name it, would produce far
// more than they hold.

// An image whose `count` DLL commands all name `text` as their function.
std::vector<uint8_t> imageNamingOneTextPerCommand(const std::string& text, uint32_t count);

// An image with a chain of `count` segment heads 64 bytes apart, each but the
// first and the last lying inside the fixup list of the one before it. Every
// word of the lists reads as a valid fixup.
std::vector<uint8_t> imageWithNestedSegmentHeads(uint32_t count);

// A form segment of one window whose own record, with a title of
// `titleLength` bytes, stands at the offset of all `count` records.
std::vector<uint8_t> formNamingOneRecordOverAndOver(size_t titleLength, uint32_t count);

// An image holding `form` as its only segment.
std::vector<uint8_t> imageWithForm(const std::vector<uint8_t>& form);
