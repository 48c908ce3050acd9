#pragma once

#include <cstdint>
#include <span>
#include <string>

// The bytes of the named section of a 64-bit little-endian ELF file, or an
// empty span when the file is not one or has no such section (or the section
// lies outside the file).
std::span<const uint8_t> elfSection(std::span<const uint8_t> file, const std::string& name);
