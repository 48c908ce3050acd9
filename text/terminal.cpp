#include "text/terminal.h"

namespace {

bool isContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// The length of the UTF-8 character that starts with `lead`; 0 for a byte
// that starts none.
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

std::string terminalSafeText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80) {
            out += lead < 0x20 || lead == 0x7F ? '?' : static_cast<char>(lead);
            ++at;
            continue;
        }
        size_t length = sequenceLength(lead);
        if (at + length > utf8.size())
            length = 0;
        for (size_t k = 1; k < length; ++k)
            if (!isContinuation(static_cast<unsigned char>(utf8[at + k])))
                length = 0;
        if (length == 0) {
            out += '?';
            ++at;
            continue;
        }
        // U+0080 to U+009F are C2 80 to C2 9F.
        const bool c1 = lead == 0xC2 && static_cast<unsigned char>(utf8[at + 1]) <= 0x9F;
        if (c1)
            out += '?';
        else
            out.append(utf8.substr(at, length));
        at += length;
    }
    return out;
}
