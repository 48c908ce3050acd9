#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/payload.h"

// Small helpers that build payloads and the files that carry them.

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(std::string_view text);

// A record list as the packer writes it.
Bytes records(const std::vector<std::pair<std::string, std::string>>& files);

// A payload with key 5A C3 17 E2, the given directory number and name.
Bytes payloadOf(const Bytes& inflated, std::string_view directoryName = "",
                uint32_t directoryNumber = 4, int64_t statedSize = -1);

// `prefix` bytes of filler, the payload, and a trailer stating `length`
// (the payload's own length when negative).
Bytes carrierOf(const Bytes& payload, size_t prefix = 1200, int64_t length = -1,
                uint32_t magic = kPayloadMagic);

void writeFile(const std::filesystem::path& path, const Bytes& bytes);
std::string readFile(const std::filesystem::path& path);
