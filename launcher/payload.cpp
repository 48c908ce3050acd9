/*
 * Finds, checks, unpacks and builds the payload container. readAppendedPayload (from a file) or
 * findAppendedPayload (from memory) locates the payload through the 8-byte trailer at the file's
 * end. unpackPayload then unscrambles it in place and inflates its zlib stream, and
 * splitPayloadEntries cuts the inflated bytes into file records. The writing side runs the other
 * way: packPayloadEntries, writePayload and payloadTrailer produce exactly what the readers
 * accept. Every word is little-endian, and the entries' byte spans point into the inflated buffer,
 * so that buffer must outlive them.
 */
#include "launcher/payload.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Little-endian whatever the host: bytes 01 02 03 04 give 0x04030201. The caller must have four
// readable bytes at p.
uint32_t readWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Low byte first, so readWord reads back exactly what this appends.
void appendWord(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

// Reads exactly size bytes at offset, retrying short reads.
bool readFully(int fd, uint8_t* buffer, size_t size, off_t offset) {
    // pread leaves the descriptor's own offset alone. A return of 0 (end of file) or any error but
    // EINTR gives false, so a file shorter than expected cannot loop forever.
    while (size > 0) {
        ssize_t got = pread(fd, buffer, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        size -= size_t(got);
        offset += got;
    }
    return true;
}

// The trailer's checks, shared by the file and the in-memory reader. `end` is
// the file size without the trailer. On success `length` is the payload's.
std::string checkTrailer(int64_t end, const uint8_t* trailer, int64_t& length) {
    // The first word is the payload's length and the second the magic. A length below 4 is refused
    // because every reader then reads the payload's first word, and one reaching `end` would leave
    // no bytes before the payload. E.g. end 5000 and stated 3000: the payload spans offsets 2000
    // to 4999.
    int32_t stated = int32_t(readWord(trailer));
    if (readWord(trailer + 4) != kPayloadMagic || stated < 4 || stated >= end)
        return std::string(kMessageInvalidData);
    length = stated;
    return {};
}

// Closes the descriptor on every return path of readAppendedPayload.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

void unscramblePayload(uint8_t* bytes, int64_t count, const uint8_t key[4]) {
    // Counting from 1 shifts the key by one: byte 0 takes key[1], byte 2 key[3], byte 3 key[0].
    for (int64_t i = 1; i <= count; ++i)
        bytes[i - 1] ^= key[i % 4];
}

std::string readAppendedPayload(const std::string& path, std::vector<uint8_t>& payload) {
    // Not blocking: opening a pipe would otherwise wait for a writer.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return std::string(kMessageCantOpenFile);
    struct stat info {};
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::string(kMessageCantOpenFile);
    // Where the trailer starts, which is also one past the payload's last byte.
    int64_t end = int64_t(info.st_size) - int64_t(kPayloadTrailerSize);
    if (end < kMinimumFileSize)
        return std::string(kMessageInvalidData);

    uint8_t trailer[kPayloadTrailerSize];
    if (!readFully(file.get(), trailer, sizeof trailer, off_t(end)))
        return std::string(kMessageFailedToReadData);
    int64_t length = 0;
    if (std::string error = checkTrailer(end, trailer, length); !error.empty())
        return error;
    // Checked before resizing, so a damaged trailer cannot request a huge buffer.
    if (length > kLargestPayloadSize)
        return std::string(kMessagePayloadTooLarge);

    try {
        payload.resize(size_t(length));
    } catch (const std::bad_alloc&) {
        return std::string(kMessageInsufficientMemory);
    }
    // The payload fills [end - length, end), and checkTrailer's length of at least 4 makes the
    // first-word read stay inside it.
    if (!readFully(file.get(), payload.data(), payload.size(), off_t(end - length)) ||
        readWord(payload.data()) != kPayloadMagic)
        return std::string(kMessageFailedToReadFile);
    return {};
}

std::string findAppendedPayload(std::span<const uint8_t> file, std::span<const uint8_t>& payload) {
    int64_t end = int64_t(file.size()) - int64_t(kPayloadTrailerSize);
    if (end < kMinimumFileSize)
        return std::string(kMessageInvalidData);
    int64_t length = 0;
    if (std::string error = checkTrailer(end, file.data() + end, length); !error.empty())
        return error;
    payload = file.subspan(size_t(end - length), size_t(length));
    if (readWord(payload.data()) != kPayloadMagic)
        return std::string(kMessageFailedToReadFile);
    return {};
}

std::string unpackPayload(std::span<uint8_t> payload, PayloadContents& contents) {
    // The head and at least the NUL of an empty directory name.
    if (payload.size() < kPayloadHeadSize + 1)
        return std::string(kMessagePayloadTooShort);
    uint8_t* bytes = payload.data();
    contents.header.magic = readWord(bytes);
    contents.header.directoryNumber = readWord(bytes + 4);
    std::memcpy(contents.header.key, bytes + 8, 4);
    // Everything after the plain head (name, block head and stream) is unscrambled at once, in
    // place: calling this twice on the same bytes scrambles them again.
    unscramblePayload(bytes + kPayloadHeadSize, int64_t(payload.size() - kPayloadHeadSize),
                      contents.header.key);

    const uint8_t* nameStart = bytes + kPayloadHeadSize;
    const void* nul = std::memchr(nameStart, 0, payload.size() - kPayloadHeadSize);
    if (nul == nullptr)
        return std::string(kMessageNameNotTerminated);
    // The offset just past the name's NUL. E.g. name "ab": NUL at 14, blockHead 15, block magic at
    // 15 to 18, stated size at 19 to 22, stream from 23.
    size_t blockHead = size_t(static_cast<const uint8_t*>(nul) - bytes) + 1;
    contents.directoryName.assign(reinterpret_cast<const char*>(nameStart),
                                  blockHead - 1 - kPayloadHeadSize);

    if (payload.size() <= 20 || payload.size() - blockHead < 8 ||
        readWord(bytes + blockHead) != kCompressedBlockMagic)
        return std::string(kMessageInvalidData);
    contents.statedSize = int32_t(readWord(bytes + blockHead + 4));
    if (contents.statedSize <= 0)
        return std::string(kMessageInvalidData);
    if (contents.statedSize > kLargestPayloadSize)
        return std::string(kMessagePayloadTooLarge);

    contents.inflated.reset(new (std::nothrow) uint8_t[size_t(contents.statedSize)]);
    if (!contents.inflated)
        return std::string(kMessageInsufficientMemory);
    size_t streamStart = blockHead + 8;
    // uncompress gets the buffer's size as its limit: a stream that inflates past it fails instead
    // of overflowing, so inflatedLength never exceeds statedSize, while a shorter stream just
    // lowers `produced`.
    uLongf produced = uLongf(contents.statedSize);
    int rc = uncompress(contents.inflated.get(), &produced, bytes + streamStart,
                        uLong(payload.size() - streamStart));
    if (rc != Z_OK) {
        contents.inflated.reset();
        return std::string(kMessageFailedToDecompress);
    }
    contents.inflatedLength = size_t(produced);
    return {};
}

std::string splitPayloadEntries(std::span<const uint8_t> inflated,
                                std::vector<PayloadEntry>& entries) {
    entries.clear();
    size_t pos = 0;
    const size_t end = inflated.size();
    while (pos < end) {
        // A record is the name, a NUL, a 4-byte count and that many bytes. E.g. "a", NUL, 03 00 00
        // 00 and three bytes take 9 bytes. Empty input yields no entries and success.
        const void* nul = std::memchr(inflated.data() + pos, 0, end - pos);
        if (nul == nullptr)
            return std::string(kMessageDamagedRecord);
        size_t nameEnd = size_t(static_cast<const uint8_t*>(nul) - inflated.data());
        PayloadEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(inflated.data() + pos), nameEnd - pos);
        pos = nameEnd + 1;
        if (end - pos < 4)
            return std::string(kMessageDamagedRecord);
        uint32_t count = readWord(inflated.data() + pos);
        pos += 4;
        // Comparing against what is left, rather than adding count to pos, cannot wrap around on a
        // huge count.
        if (count > end - pos)
            return std::string(kMessageDamagedRecord);
        entry.bytes = inflated.subspan(pos, count);
        pos += count;
        entries.push_back(std::move(entry));
    }
    return {};
}

std::vector<uint8_t> packPayloadEntries(const std::vector<PayloadEntry>& entries) {
    std::vector<uint8_t> out;
    for (const PayloadEntry& entry : entries) {
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.push_back(0);
        appendWord(out, uint32_t(entry.bytes.size()));
        out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
    }
    return out;
}

std::vector<uint8_t> writePayload(const PayloadHeader& header, std::string_view directoryName,
                                  std::span<const uint8_t> inflated, int64_t statedSize) {
    std::vector<uint8_t> out;
    appendWord(out, header.magic);
    appendWord(out, header.directoryNumber);
    out.insert(out.end(), header.key, header.key + 4);
    out.insert(out.end(), directoryName.begin(), directoryName.end());
    out.push_back(0);
    appendWord(out, kCompressedBlockMagic);
    // A negative statedSize states the true length. Any other value is written as given, so the
    // head may promise a size that differs from the data.
    appendWord(out, uint32_t(statedSize < 0 ? int64_t(inflated.size()) : statedSize));

    uLongf bound = compressBound(uLong(inflated.size()));
    size_t streamStart = out.size();
    // compressBound is the most compress2 may write. compress2 then sets bound to what it wrote,
    // and the next resize trims to that.
    out.resize(streamStart + bound);
    compress2(out.data() + streamStart, &bound, inflated.data(), uLong(inflated.size()),
              Z_BEST_COMPRESSION);
    out.resize(streamStart + bound);

    // The same XOR that unpackPayload undoes. The 12-byte head stays plain so a reader can take
    // the key from it.
    unscramblePayload(out.data() + kPayloadHeadSize, int64_t(out.size() - kPayloadHeadSize),
                      header.key);
    return out;
}

std::vector<uint8_t> payloadTrailer(uint32_t length) {
    std::vector<uint8_t> out;
    // Length first, then magic: the order checkTrailer reads them.
    appendWord(out, length);
    appendWord(out, kPayloadMagic);
    return out;
}
