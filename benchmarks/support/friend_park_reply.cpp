/*
 * Builds, once per process, a large friend-park reply for the text benchmarks: an XML declaration
 * and an info element, then kFriends user records. The numbers in each record come from a
 * fixed-seed generator, and each nickname is a run of hexadecimal character references. The same
 * seed gives the same text each time the reply is first built.
 */
#include "benchmarks/support/friend_park_reply.h"

#include <cstdio>
#include <iterator>
#include <random>

namespace {

// Writes a code unit as the server writes nickname characters.
void appendReference(std::string& out, unsigned unit) {
    char buffer[16];
    // Four uppercase hex digits at least, so 0x5F20 becomes "&#x5F20;" and 0x0041 becomes
    // "&#x0041;"; the eight characters and the terminator fit the buffer.
    std::snprintf(buffer, sizeof buffer, "&#x%04X;", unit);
    out.append(buffer);
}

} // namespace

const std::string& friendParkReply() {
    static const std::string reply = [] {
        std::mt19937 random(7);
        // A few common CJK units and ASCII letters, as nicknames mix them.
        const unsigned units[] = {0x5F20, 0x4E09, 0x674E, 0x56DB, 0x5C0F, 0x660E,
                                  0x0041, 0x0062, 0x0037, 0x738B, 0x82B3, 0x8F66};
        std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<info code=\"0\" msg=\"\xE6\x88\x90\xE5\x8A\x9F\" uin=\"10000\">\n";
        char buffer[256];
        for (int k = 0; k < kFriends; ++k) {
            // The uin rises by 7 per friend, so friend 2 gets 20000014 and the last, k = 99998,
            // gets 20699986.
            std::snprintf(buffer, sizeof buffer,
                          "<user uin=\"%d\" cash=\"%u\" carprice=\"%u\" nick=\"", 20000000 + k * 7,
                          static_cast<unsigned>(random() % 5000000),
                          static_cast<unsigned>(random() % 20000000));
            out.append(buffer);
            // Two to seven references per nickname.
            int length = 2 + static_cast<int>(random() % 6);
            for (int i = 0; i < length; ++i)
                appendReference(out, units[random() % std::size(units)]);
            std::snprintf(buffer, sizeof buffer,
                          "\" score=\"%u\" full=\"%u\" isDirty=\"%u\" lv=\"%u\" "
                          "face=\"http://img.voxa.example/face/%u.gif\"></user>\n",
                          static_cast<unsigned>(random() % 900000),
                          static_cast<unsigned>(random() % 2), static_cast<unsigned>(random() % 2),
                          static_cast<unsigned>(random() % 60), static_cast<unsigned>(k));
            out.append(buffer);
        }
        out.append("</info>\n");
        return out;
    }();
    return reply;
}
