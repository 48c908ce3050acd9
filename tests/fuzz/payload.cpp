// The payload container as voxa-inspect takes it: the file as a bare payload
// and the payload appended to it, each unscrambled, inflated and split into
// its records. The input is also split as it stands, so that the record
// reader sees bytes shaped directly rather than only what a stream inflates to.
#include "launcher/payload.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

void unpackAndSplit(std::span<const uint8_t> payload) {
    std::vector<uint8_t> scrambled(payload.begin(), payload.end()); // unscrambled in place
    PayloadContents contents;
    std::vector<PayloadEntry> entries;
    if (unpackPayload(scrambled, contents).empty())
        splitPayloadEntries(contents.inflatedData(), entries);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    unpackAndSplit(file);
    std::span<const uint8_t> appended;
    if (findAppendedPayload(file, appended).empty())
        unpackAndSplit(appended);
    std::vector<PayloadEntry> entries;
    splitPayloadEntries(file, entries);
    return 0;
}
