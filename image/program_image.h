#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The program image: the compiled program's constants, window layouts, code
// and fixup tables in one block. All integers are 32-bit little-endian words.
//
// Head (22 words, then the DLL-command name offsets): "WJ\0\0", eight
// reserved words, the offset of the first segment head, three words of no
// fixed meaning, the image's length in bytes, the DLL-command count n, the start routine's offset,
// the offsets of the "const", "form", "help", "code" and "var" segment heads and the "const" one
// again; then n library-name and n function-name offsets into the const segment. The library table
// follows, then the segments, each a 56-byte head with its fixup list, chained by offset.

constexpr char kImageMagic[4] = {'W', 'J', 0, 0};
constexpr size_t kImageHeadWords = 22;
constexpr size_t kSegmentHeadSize = 56;
constexpr uint32_t kNoOffset = 0xffffffff;
// A segment larger than this in memory is taken for a damaged head.
constexpr uint32_t kMaximumSegmentSize = 16u << 20;
// All that reading one image may produce: its segments in memory and the
// DLL-command names. More is taken for damage.
constexpr uint64_t kMaximumImageMemory = 64u << 20;

enum class FixupKind : uint32_t {
    ServiceSlot = 0, // the operand holds a slot's byte offset in RuntimeServices
    Constant = 1,    // a const offset
    Variable = 2,    // a var offset
    Code = 3,        // a code offset
};

// One 32-bit operand to fix when the segment is laid out: stored as the
// operand's offset times 8 plus its kind.
struct ImageFixup {
    uint32_t offset = 0;
    FixupKind kind = FixupKind::Constant;
    bool operator==(const ImageFixup&) const = default;
};

struct ImageSegment {
    std::string name; // at most 15 ASCII characters
    uint32_t flags = 1;
    // The segment as laid out in memory. The first `storedSize` bytes are kept
    // in the image; the rest start as zeros (a segment with nothing stored is
    // all zeros).
    std::vector<uint8_t> memory;
    uint32_t storedSize = 0;
    std::vector<ImageFixup> fixups;
};

struct ImageLibrary {
    std::string name;
    std::string identifier;
    int32_t major = 0;
    int32_t minor = 0;
    std::string description;
    bool operator==(const ImageLibrary&) const = default;
};

struct DllCommand {
    std::string library; // empty for a function of the system itself
    std::string function;
    bool operator==(const DllCommand&) const = default;
};

// The "@reloc1" segment's four lists of code offsets: where window and control
// identifiers, DLL-command indices, support-library indices and object type
// words occur in the code.
using RelocationLists = std::array<std::vector<uint32_t>, 4>;

struct ProgramImage {
    std::array<uint32_t, 3> headWords{1, 3, 0}; // head words 10 to 12
    uint32_t startRoutine = 0;
    std::vector<DllCommand> dllCommands;
    std::vector<ImageLibrary> libraries;
    std::vector<ImageSegment> segments; // in chain order
    RelocationLists relocations;        // the "@reloc1" segment, read by its counts

    const ImageSegment* segment(const std::string& name) const;
    ImageSegment* segment(const std::string& name);
};

// Lays the image out. The DLL-command names are added to the "const" segment
// where it does not hold them yet (a "const" segment is added first when there
// is none), and an "@reloc1" segment, if present, is written from
// `relocations`.
std::vector<uint8_t> writeProgramImage(const ProgramImage& image);

// Reads an image, checking every offset and count against its size. Returns a
// message saying what is wrong, empty on success.
std::string readProgramImage(std::span<const uint8_t> bytes, ProgramImage& image);

// Whether the bytes start with the image's magic.
bool looksLikeProgramImage(std::span<const uint8_t> bytes);

// The image that starts at `address`, as long as its head says it is; empty
// when the magic is missing. For an image handed over in memory, whose size
// only its head knows.
std::span<const uint8_t> programImageAt(const void* address);
