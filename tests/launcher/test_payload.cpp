/*
 * Tests the payload format. Covered are the self-inverse scrambling, round trips through
 * unpackPayload and splitPayloadEntries, refusal of damaged heads and record lists, and finding a
 * payload through a file's trailer. The tests rely on a plain 12-byte head with the key in bytes 8
 * to 11. After it comes a scrambled body: the directory name and its NUL, the block magic, a
 * 4-byte stated size and a compressed stream.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "crafted_payload.h"
#include "launcher/payload.h"

namespace {

TEST(Unscramble, OffsetTwelveTakesKeyByteOne) {
    const uint8_t key[4] = {0x01, 0x02, 0x04, 0x08};
    uint8_t bytes[6] = {};
    // On zero bytes the result is the key itself, starting at key byte 1 and wrapping: 02 04 08 01
    // 02 04.
    unscramblePayload(bytes, 6, key);
    const uint8_t expected[6] = {0x02, 0x04, 0x08, 0x01, 0x02, 0x04};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 6));

    // A second pass restores the zeros, so the same call both scrambles and unscrambles.
    unscramblePayload(bytes, 6, key);
    EXPECT_EQ(Bytes(bytes, bytes + 6), Bytes(6, 0));
    unscramblePayload(bytes, 0, key);
    unscramblePayload(bytes, -3, key);
    EXPECT_EQ(Bytes(bytes, bytes + 6), Bytes(6, 0));
}

TEST(Payload, RoundTripsNameRecordsAndHead) {
    Bytes inflated =
        records({{"krnln.fnr", "module"}, {"empty", ""}, {"b.fne", std::string(5000, 'z')}});
    Bytes payload = payloadOf(inflated, "dir", 0x1a3);
    // Only the head is stored plain.
    EXPECT_EQ(std::string(payload.begin() + 12, payload.begin() + 15).find("dir"),
              std::string::npos);

    PayloadContents contents;
    ASSERT_EQ(unpackPayload(payload, contents), "");
    EXPECT_EQ(contents.directoryName, "dir");
    EXPECT_EQ(contents.header.directoryNumber, 0x1a3u);
    EXPECT_EQ(contents.inflatedLength, inflated.size());
    std::vector<PayloadEntry> entries;
    ASSERT_EQ(splitPayloadEntries(contents.inflatedData(), entries), "");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "krnln.fnr");
    EXPECT_EQ(std::string(entries[0].bytes.begin(), entries[0].bytes.end()), "module");
    EXPECT_TRUE(entries[1].bytes.empty());
    EXPECT_EQ(entries[2].bytes.size(), 5000u);
}

TEST(Payload, EmptyDirectoryNamePutsBlockMagicAtThirteen) {
    Bytes payload = payloadOf(records({{"a", "b"}}));
    // The key is read from the head and the rest is unscrambled in place.
    const uint8_t key[4] = {payload[8], payload[9], payload[10], payload[11]};
    unscramblePayload(payload.data() + 12, int64_t(payload.size() - 12), key);
    // With an empty name, byte 12 is the name's NUL and the block magic starts at byte 13. Bytes
    // 13 and 16 are its first and last bytes.
    EXPECT_EQ(payload[12], 0);
    EXPECT_EQ(payload[13], 0x0d);
    EXPECT_EQ(payload[16], 0x03);
}

// Damaged payloads, each refused before anything outside it is read. The
// bytes after the head are given plain and scrambled by the test.
TEST(Payload, DamagedHeadsAreRefused) {
    Bytes stream = payloadOf(records({{"a", "b"}}));
    Bytes validBody(stream.begin() + 12, stream.end());
    const uint8_t key[4] = {stream[8], stream[9], stream[10], stream[11]};
    // validBody is the plain body of a good payload: the NUL of an empty name, the block magic,
    // the stated size and the stream.
    unscramblePayload(validBody.data(), int64_t(validBody.size()), key);

    auto withBody = [&](Bytes body) {
        Bytes out(stream.begin(), stream.begin() + 12);
        out.insert(out.end(), body.begin(), body.end());
        // Only the body is scrambled, after the good head is copied, so each case varies just what
        // follows the head.
        unscramblePayload(out.data() + 12, int64_t(body.size()), key);
        return out;
    };
    auto word = [](uint32_t v) {
        return Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    };
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // The stream starts 9 bytes into the body, after the NUL, the magic and the size word.
    Bytes zstream(validBody.begin() + 9, validBody.end());
    // 100 bytes that claim an inflated size of 99, so inflating overruns the stated size.
    Bytes overflow = payloadOf(Bytes(100, 'x'), "", 4, 99);

    struct Case {
        const char* what;
        Bytes payload;
        std::string_view message;
    } cases[] = {
        {"head only", withBody({}), kMessagePayloadTooShort},
        {"name without its NUL", withBody(bytesOf("abcdefghijklmnop")), kMessageNameNotTerminated},
        {"twenty bytes in all", withBody(join({{0}, word(kCompressedBlockMagic), {1, 0, 0}})),
         kMessageInvalidData},
        {"block head cut short",
         withBody(join({bytesOf("long-name"), {0}, word(kCompressedBlockMagic), {1}})),
         kMessageInvalidData},
        {"wrong block magic", withBody(join({{0}, word(0x033e0f0e), word(10), zstream})),
         kMessageInvalidData},
        {"stated size zero", withBody(join({{0}, word(kCompressedBlockMagic), word(0), zstream})),
         kMessageInvalidData},
        {"stated size negative",
         withBody(join({{0}, word(kCompressedBlockMagic), word(0x80000000), zstream})),
         kMessageInvalidData},
        {"stream cut short",
         withBody(join({{0},
                        word(kCompressedBlockMagic),
                        word(10),
                        Bytes(zstream.begin(), zstream.end() - 3)})),
         kMessageFailedToDecompress},
        {"not a zlib stream",
         withBody(join({{0}, word(kCompressedBlockMagic), word(10), bytesOf("garbage!")})),
         kMessageFailedToDecompress},
        {"inflates beyond S", overflow, kMessageFailedToDecompress},
        // Refused before the 256 MiB and one byte are asked for.
        {"stated size over the limit",
         withBody(join(
             {{0}, word(kCompressedBlockMagic), word(uint32_t(kLargestPayloadSize) + 1), zstream})),
         kMessagePayloadTooLarge},
    };
    // 12 + 1 + 4 + 3 is 20 bytes, one short of a full size word. The stated size is read as
    // signed, so 0x80000000 is refused like zero. A truncated or foreign stream is caught only by
    // decompression.
    for (Case& c : cases) {
        PayloadContents contents;
        EXPECT_EQ(unpackPayload(c.payload, contents), c.message) << c.what;
    }
}

TEST(Payload, LargerStatedSizeEndsRecordsAtTheRealLength) {
    Bytes inflated = records({{"krnln.fnr", "abc"}});
    // The stated 1 MiB exceeds what the records inflate to, and the split must end at
    // inflatedLength, not statedSize.
    Bytes payload = payloadOf(inflated, "", 4, 1 << 20);
    PayloadContents contents;
    ASSERT_EQ(unpackPayload(payload, contents), "");
    EXPECT_EQ(contents.statedSize, 1 << 20);
    EXPECT_EQ(contents.inflatedLength, inflated.size());
    std::vector<PayloadEntry> entries;
    ASSERT_EQ(splitPayloadEntries(contents.inflatedData(), entries), "");
    EXPECT_EQ(entries.size(), 1u);
}

TEST(Payload, RecordsRunningPastTheEndAreRefused) {
    Bytes good = records({{"a", "xyz"}});
    struct Case {
        const char* what;
        Bytes inflated;
    } cases[] = {
        {"name without NUL", bytesOf("krnln.fnr")},
        {"count cut short", Bytes{'a', 0, 3, 0}},
        {"bytes cut short", Bytes(good.begin(), good.end() - 1)},
        {"huge count", Bytes{'a', 0, 0xff, 0xff, 0xff, 0xff, 'x'}},
        {"damaged second record",
         [&] {
             Bytes b = good;
             b.insert(b.end(), {'b', 0, 9, 0, 0, 0, 'y'});
             return b;
         }()},
    };
    // A record is a NUL-terminated name, a 4-byte length (low byte first), then that many bytes.
    // Each case runs past the end: a name without its NUL, a short length, too few bytes, a
    // 0xffffffff length, or a second record claiming 9 bytes with 1 given.
    for (Case& c : cases) {
        std::vector<PayloadEntry> entries;
        EXPECT_EQ(splitPayloadEntries(c.inflated, entries), kMessageDamagedRecord) << c.what;
    }
    std::vector<PayloadEntry> entries;
    // An empty list is no error and yields no entries.
    EXPECT_EQ(splitPayloadEntries({}, entries), "");
    EXPECT_TRUE(entries.empty());
}

TEST(Payload, FoundInAFileInMemory) {
    Bytes payload = payloadOf(records({{"a", "b"}}));
    Bytes file = carrierOf(payload);
    std::span<const uint8_t> found;
    ASSERT_EQ(findAppendedPayload(file, found), "");
    EXPECT_EQ(Bytes(found.begin(), found.end()), payload);
    // A file cut to 1007 bytes ends inside the filler and has no trailer. A stated length of 3
    // does not reach back to the payload's start.
    EXPECT_EQ(findAppendedPayload(Bytes(file.begin(), file.begin() + 1007), found),
              kMessageInvalidData);
    EXPECT_EQ(findAppendedPayload(carrierOf(payload, 1200, 3), found), kMessageInvalidData);
}

} // namespace
