#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The payload container that the single-file edition appends to its own
// executable: a plain 12-byte head, a scrambled body holding the unpack
// directory's name and a zlib stream, and an 8-byte trailer after it. The
// inflated stream is a run of file records (name, byte count, bytes).
//
// Every reader here returns an error message (empty on success) and never
// reads outside the bytes it was given.

constexpr uint32_t kPayloadMagic = 0x829ab7a5;
constexpr uint32_t kCompressedBlockMagic = 0x033e0f0d;
constexpr size_t kPayloadHeadSize = 12;
constexpr size_t kPayloadTrailerSize = 8;
// The file without its trailer must hold at least this many bytes.
constexpr int64_t kMinimumFileSize = 1000;
// The most a payload may hold, and the most its stream may state to inflate
// to: a damaged or hostile head then cannot make a reader allocate more. The
// shipped payload inflates to little more than a megabyte.
constexpr int64_t kLargestPayloadSize = int64_t(256) << 20;

// The messages the launcher reports, exactly as the user sees them.
constexpr std::string_view kMessageCantOpenFile = "Can't open file!";
constexpr std::string_view kMessageFailedToReadData = "Failed to read data from the file!";
constexpr std::string_view kMessageInvalidData = "Invalid data in the file!";
constexpr std::string_view kMessageFailedToReadFile =
    "Failed to read file or invalid data in file!";
constexpr std::string_view kMessageNoTemporaryDirectory = "Can't retrieve the temporary directory!";
constexpr std::string_view kMessageInsufficientMemory = "Insufficient memory!";
constexpr std::string_view kMessageFailedToDecompress = "Failed to decompress data!";
constexpr std::string_view kMessageKernelNotFound = "Not found the kernel library!";
constexpr std::string_view kMessageFailedToLoadKernel = "Failed to load kernel library!";
constexpr std::string_view kMessageKernelInvalid = "The kernel library is invalid!";
constexpr std::string_view kMessageKernelInterfaceInvalid =
    "The interface of kernel library is invalid!";
// Damaged containers that would otherwise make a reader leave its buffer.
constexpr std::string_view kMessagePayloadTooShort =
    "Invalid data in the file: the payload is too short!";
constexpr std::string_view kMessageNameNotTerminated =
    "Invalid data in the file: the directory name is not terminated!";
constexpr std::string_view kMessageDamagedRecord =
    "Invalid data in the file: a file record is damaged!";
constexpr std::string_view kMessagePayloadTooLarge =
    "Invalid data in the file: the payload is too large!";
// Refusals that keep the unpacked files safe.
constexpr std::string_view kMessageBadFileName = "Invalid file name in the data!";
constexpr std::string_view kMessageUnsafeDirectory = "The temporary directory is not safe to use!";
constexpr std::string_view kMessagePathTooLong = "The path is too long!";
constexpr std::string_view kMessageKernelNotWritten = "Failed to write the kernel library!";

struct PayloadHeader {
    uint32_t magic = kPayloadMagic;
    uint32_t directoryNumber = 0;
    uint8_t key[4] = {};
};

// One file record. When read, `bytes` points into the inflated data.
struct PayloadEntry {
    std::string name;
    std::span<const uint8_t> bytes;
};

// A payload after unscrambling and inflation.
struct PayloadContents {
    PayloadHeader header;
    std::string directoryName; // as stored; may be empty
    int32_t statedSize = 0;    // S, the inflated size the head promises
    std::unique_ptr<uint8_t[]> inflated;
    size_t inflatedLength = 0; // what the stream really produced, at most S

    std::span<const uint8_t> inflatedData() const { return {inflated.get(), inflatedLength}; }
};

// XORs count bytes with the key, byte i-1 with key byte (i mod 4): applied to
// the payload from offset 12 on. Applying it twice restores the input.
void unscramblePayload(uint8_t* bytes, int64_t count, const uint8_t key[4]);

// Reads the payload appended to the file at `path`: checks that it is a
// regular file, its size and the trailer, then reads the payload (at most
// kLargestPayloadSize bytes) and checks its first word.
std::string readAppendedPayload(const std::string& path, std::vector<uint8_t>& payload);

// Finds the payload in a file already in memory; `payload` points into `file`.
std::string findAppendedPayload(std::span<const uint8_t> file, std::span<const uint8_t>& payload);

// Unscrambles `payload` in place, checks the compressed block's head and
// inflates the stream. A stated size above kLargestPayloadSize is refused
// before anything is allocated.
std::string unpackPayload(std::span<uint8_t> payload, PayloadContents& contents);

// Splits inflated data into its file records, refusing any record whose name,
// count or bytes run past the end.
std::string splitPayloadEntries(std::span<const uint8_t> inflated,
                                std::vector<PayloadEntry>& entries);

// The records packed one after the other, ready to be compressed.
std::vector<uint8_t> packPayloadEntries(const std::vector<PayloadEntry>& entries);

// A whole payload: head, scrambled directory name, block head and the
// compressed `inflated` data. `statedSize` below 0 states the exact length.
std::vector<uint8_t> writePayload(const PayloadHeader& header, std::string_view directoryName,
                                  std::span<const uint8_t> inflated, int64_t statedSize = -1);

// The 8 bytes that follow a payload of `length` bytes at the end of the file.
std::vector<uint8_t> payloadTrailer(uint32_t length);
