/*
 * Builds test inputs for the payload reader. Text becomes bytes, a file list becomes a packed
 * record list, and records become a payload with a fixed key. A payload is wrapped in filler and a
 * trailer to form a carrier file, and writeFile and readFile move these to and from disk.
 */
#include "crafted_payload.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes records(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<PayloadEntry> entries;
    for (const auto& [name, contents] : files)
        entries.push_back(
            {name, {reinterpret_cast<const uint8_t*>(contents.data()), contents.size()}});
    return packPayloadEntries(entries);
}

Bytes payloadOf(const Bytes& inflated, std::string_view directoryName, uint32_t directoryNumber,
                int64_t statedSize) {
    PayloadHeader header;
    header.directoryNumber = directoryNumber;
    const uint8_t key[4] = {0x5a, 0xc3, 0x17, 0xe2};
    std::copy(key, key + 4, header.key);
    return writePayload(header, directoryName, inflated, statedSize);
}

Bytes carrierOf(const Bytes& payload, size_t prefix, int64_t length, uint32_t magic) {
    Bytes out(prefix, 0x90);
    out.insert(out.end(), payload.begin(), payload.end());
    // A negative length stands for the payload's own size. Any other value is cut to 32 bits, so
    // -5 & 0xffffffff passed in arrives as 0xfffffffb.
    Bytes trailer = payloadTrailer(uint32_t(length < 0 ? int64_t(payload.size()) : length));
    for (int i = 0; i < 4; ++i)
        trailer[4 + i] = uint8_t(magic >> (8 * i));
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
