/*
 * Reads and writes the program image: a fixed head of words, a DLL-command table of const-data
 * offsets, a NUL-ended list of library records, then a chain of segment heads, each followed by
 * its fixup words and its stored data. readProgramImage runs six steps in order over one shared
 * ImageReading, each relying on what the earlier ones left: the cut byte span, the table cursor,
 * the segments needed for the const and code lookups, and the relocation data offset.
 * writeProgramImage lays out the same structure, placing DLL-command names in the const segment
 * and rebuilding the relocation segment from the lists.
 */
#include "image/program_image.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "image/byte_cursor.h"

namespace {

// The segments whose head offsets the image head names, in head order.
constexpr const char* kNamedSegments[5] = {"const", "form", "help", "code", "var"};
// The segment whose data holds the relocation lists; the writer regenerates its bytes and
// readRelocations parses them.
constexpr char kRelocationSegment[] = "@reloc1";

// Where a text already stands in the const data, or where it was appended.
uint32_t constantOffset(ImageSegment& constants, const std::string& text) {
    // Searching with the NUL included means a match ends exactly where the text does, though it
    // may be the tail of a longer one; e.g. "abc" found at the end of "xyzabc" reuses that offset.
    std::vector<uint8_t> wanted(text.begin(), text.end());
    wanted.push_back(0);
    auto found =
        std::search(constants.memory.begin(), constants.memory.end(), wanted.begin(), wanted.end());
    if (found != constants.memory.end())
        return uint32_t(found - constants.memory.begin());
    uint32_t offset = uint32_t(constants.memory.size());
    constants.memory.insert(constants.memory.end(), wanted.begin(), wanted.end());
    // The stored size grows with the memory, so the appended text is written out with the
    // segment's data.
    constants.storedSize = uint32_t(constants.memory.size());
    return offset;
}

std::vector<uint8_t> relocationBytes(const RelocationLists& lists) {
    std::vector<uint8_t> out;
    for (const auto& list : lists) {
        // Each list is its count and then its offsets; readRelocations reads as many lists as the
        // image holds, with no list count of its own.
        appendWord(out, uint32_t(list.size()));
        for (uint32_t offset : list)
            appendWord(out, offset);
    }
    return out;
}

std::string libraryRecord(const ImageLibrary& library) {
    // Five fields joined by carriage returns, with the versions as decimal text.
    return library.name + '\r' + library.identifier + '\r' + std::to_string(library.major) + '\r' +
           std::to_string(library.minor) + '\r' + library.description;
}

bool parseNumber(const std::string& text, int32_t& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both the error and the end position are checked, so trailing text such as "12a" or an empty
    // field is refused.
    return error == std::errc() && end == text.data() + text.size();
}

bool parseLibraryRecord(const std::string& record, ImageLibrary& library) {
    std::vector<std::string> fields;
    size_t start = 0;
    // Splits at each carriage return, and the text after the last one is the final field, so a
    // record with no carriage return gives one field and is refused.
    for (size_t cr; (cr = record.find('\r', start)) != std::string::npos; start = cr + 1)
        fields.push_back(record.substr(start, cr - start));
    fields.push_back(record.substr(start));
    if (fields.size() != 5 || !parseNumber(fields[2], library.major) ||
        !parseNumber(fields[3], library.minor))
        return false;
    library.name = fields[0];
    library.identifier = fields[1];
    library.description = fields[4];
    return true;
}

std::string damaged(const std::string& what) {
    return "The program image is damaged: " + what + ".";
}

// The text at a const offset, if a NUL ends it inside the const data; not yet
// copied, so that its length can be weighed first.
std::optional<std::string_view> constantText(const ImageSegment* constants, uint32_t offset) {
    // An offset at or past the end, or no NUL after it, gives nullopt, which readCommandNames
    // reports as damage.
    if (constants == nullptr || offset >= constants->memory.size())
        return std::nullopt;
    const auto* start = reinterpret_cast<const char*>(constants->memory.data() + offset);
    const void* nul = std::memchr(start, 0, constants->memory.size() - offset);
    if (nul == nullptr)
        return std::nullopt;
    return std::string_view(start, size_t(static_cast<const char*>(nul) - start));
}

// What the steps of reading an image hand on to one another.
struct ImageReading {
    std::span<const uint8_t> bytes; // cut to the image's stated length by the head
    ProgramImage& image;
    // Built over the uncut bytes here; readCommandTable replaces it once the head has cut them to
    // length.
    ByteCursor tables{bytes}; // the DLL-command and library tables after the head
    uint32_t commands = 0;
    std::vector<uint32_t> libraryOffsets, functionOffsets;
    uint64_t totalMemory = 0; // all that reading has produced so far
    // Stays kNoOffset unless an "@reloc1" segment with stored data is read, and then
    // readRelocations does nothing.
    uint32_t relocationData = kNoOffset;
    // Keyed by head offset, so lower_bound finds the neighbouring heads in the overlap check.
    std::map<uint32_t, uint64_t> heads; // where each segment head starts and its fixup list ends
};

std::string readHead(ImageReading& r) {
    std::span<const uint8_t> bytes = r.bytes;
    if (!looksLikeProgramImage(bytes))
        return "Not a program image: it does not start with \"WJ\".";
    if (bytes.size() < 4 * kImageHeadWords)
        return damaged("its head is cut short");
    // Head words 10 to 12 are kept as they are, and the writer puts them back at the same places.
    for (size_t i = 0; i < r.image.headWords.size(); ++i)
        r.image.headWords[i] = wordAt(bytes, 4 * (10 + i));
    // Whatever follows the stated length (a section's padding) is not the image's.
    uint32_t length = wordAt(bytes, 4 * 13);
    // A length below the head's size or beyond the bytes given means the head cannot be believed.
    if (length < 4 * kImageHeadWords || length > bytes.size())
        return damaged("its stated length does not fit");
    // From here every later step sees only the stated length, so an offset into padding lies
    // outside the image.
    r.bytes = bytes = bytes.first(length);
    r.commands = wordAt(bytes, 4 * 14);
    r.image.startRoutine = wordAt(bytes, 4 * 15);
    if (r.image.startRoutine >= bytes.size())
        return damaged("the start routine lies outside it");
    // Words 16 to 21 hold segment head offsets; 0 and kNoOffset both mean none and are let
    // through.
    for (size_t word = 16; word <= 21; ++word) {
        uint32_t offset = wordAt(bytes, 4 * word);
        if (offset != 0 && offset != kNoOffset && offset >= bytes.size())
            return damaged("a segment offset in its head lies outside it");
    }
    return {};
}

std::string readCommandTable(ImageReading& r) {
    r.tables = ByteCursor(r.bytes, 4 * kImageHeadWords);
    // Each command takes two words, the library and the function offsets, so 8 bytes; dividing the
    // bytes left cannot overflow.
    if (r.commands > r.tables.remaining() / 8)
        return damaged("its DLL-command table runs past its end");
    for (uint32_t i = 0; i < r.commands; ++i)
        r.libraryOffsets.push_back(r.tables.word());
    for (uint32_t i = 0; i < r.commands; ++i)
        r.functionOffsets.push_back(r.tables.word());
    return {};
}

std::string readLibraries(ImageReading& r) {
    for (;;) {
        // Library records follow the command table; an empty text, the lone NUL the writer adds,
        // ends the list.
        std::string record = r.tables.text();
        if (!r.tables.ok())
            return damaged("its library table runs past its end");
        if (record.empty())
            return {};
        ImageLibrary library;
        if (!parseLibraryRecord(record, library))
            return damaged("library record " + std::to_string(r.image.libraries.size()) +
                           " is not name, identifier, versions and description");
        r.image.libraries.push_back(std::move(library));
    }
}

// One segment from its head at `head`; `next` gets the offset of the next head.
std::string readSegment(ImageReading& r, uint32_t head, uint32_t& next) {
    std::span<const uint8_t> bytes = r.bytes;
    std::string where = "segment " + std::to_string(r.image.segments.size());
    // A head already read means the next links loop back; without this check the chain would never
    // end.
    if (r.heads.count(head) != 0)
        return damaged("its segment chain runs in a circle");
    // The 64-bit sum keeps this bound from wrapping near the top of the 32-bit range.
    if (uint64_t(head) + kSegmentHeadSize > bytes.size())
        return damaged(where + " has its head outside the image");
    ByteCursor s(bytes, head);
    uint32_t headLength = s.word();
    next = s.word();
    ImageSegment segment;
    segment.flags = s.word();
    auto name = s.take(16);
    // strnlen stops at 16, so a name that fills every byte is still read without a NUL.
    segment.name.assign(reinterpret_cast<const char*>(name.data()),
                        strnlen(reinterpret_cast<const char*>(name.data()), 16));
    where = "segment \"" + segment.name + "\"";
    // Two reserved words, written as zero by the writer.
    s.skip(8);
    uint32_t memorySize = s.word();
    uint32_t storedSize = s.word();
    uint32_t dataOffset = s.word();
    uint32_t fixups = s.word();
    // The head length must be the fixed head plus exactly four bytes per fixup; e.g. with 3 fixups
    // it must be kSegmentHeadSize + 12.
    if (headLength < kSegmentHeadSize || (headLength - kSegmentHeadSize) / 4 != fixups ||
        (headLength - kSegmentHeadSize) % 4 != 0 || uint64_t(head) + headLength > bytes.size())
        return damaged(where + " has a head length that does not match its fixup count");
    // The writer lays every head and its fixup list apart from the others;
    // a head inside another's list would have the same words read as the
    // fixups of one segment after another.
    auto above = r.heads.lower_bound(head);
    // The nearest head at or above must start past this one's end, and the one below must end at
    // or before this one's start.
    if ((above != r.heads.end() && above->first < uint64_t(head) + headLength) ||
        (above != r.heads.begin() && std::prev(above)->second > head))
        return damaged(where + " has its head over another segment's head");
    r.heads.emplace(head, uint64_t(head) + headLength);
    // Each size is capped, and the larger of the two joins the running total, since the memory is
    // allocated at that size.
    if (memorySize > kMaximumSegmentSize || storedSize > kMaximumSegmentSize)
        return damaged(where + " is too large");
    r.totalMemory += std::max(memorySize, storedSize);
    if (r.totalMemory > kMaximumImageMemory)
        return damaged("its segments are too large together");
    if (storedSize > 0 && uint64_t(dataOffset) + storedSize > bytes.size())
        return damaged(where + " has its data outside the image");

    segment.storedSize = storedSize;
    // Memory takes the larger of the two sizes, so stored data longer than the memory size is kept
    // whole and any rest is zero.
    segment.memory.assign(std::max(memorySize, storedSize), 0);
    if (storedSize > 0)
        std::memcpy(segment.memory.data(), bytes.data() + dataOffset, storedSize);
    ByteCursor list(bytes, head + kSegmentHeadSize);
    for (uint32_t i = 0; i < fixups; ++i) {
        uint32_t word = list.word();
        // Each fixup word packs the offset times 8 with the kind in the low three bits; e.g. 0x51
        // is offset 10, kind 1.
        ImageFixup fixup{word / 8, FixupKind(word % 8)};
        if (word % 8 > 3)
            return damaged(where + " has a fixup of unknown kind " + std::to_string(word % 8));
        // A fixup must leave room for a whole four-byte word inside the segment memory.
        if (uint64_t(fixup.offset) + 4 > segment.memory.size())
            return damaged(where + " has a fixup outside the segment");
        segment.fixups.push_back(fixup);
    }
    // Only the data offset is noted here; the lists are parsed last, once the code segment is
    // known.
    if (segment.name == kRelocationSegment && storedSize > 0)
        r.relocationData = dataOffset;
    r.image.segments.push_back(std::move(segment));
    return {};
}

std::string readSegments(ImageReading& r) {
    // The chain starts at head word 9 and follows each head's next word until kNoOffset.
    for (uint32_t head = wordAt(r.bytes, 4 * 9), next; head != kNoOffset; head = next) {
        if (std::string error = readSegment(r, head, next); !error.empty())
            return error;
    }
    return {};
}

// Commands may share a name, and each gets a copy of its own: every command
// of a crafted image could name the same long text. So the names are weighed
// before any is copied, and the weighing stops at the limit.
std::string readCommandNames(ImageReading& r) {
    const ImageSegment* constants = r.image.segment("const");
    std::vector<std::pair<std::string_view, std::string_view>> names;
    names.reserve(r.commands);
    for (uint32_t i = 0; i < r.commands; ++i) {
        auto library = constantText(constants, r.libraryOffsets[i]);
        auto function = constantText(constants, r.functionOffsets[i]);
        if (!library || !function)
            return damaged("the names of DLL command " + std::to_string(i) +
                           " lie outside the const data");
        // Names count toward the same total as segment memory, so the whole image shares one
        // limit.
        r.totalMemory += library->size() + function->size();
        if (r.totalMemory > kMaximumImageMemory)
            return damaged("its DLL-command names are too long together");
        names.emplace_back(*library, *function);
    }
    for (const auto& [library, function] : names)
        r.image.dllCommands.push_back({std::string(library), std::string(function)});
    return {};
}

// The counts are authoritative: the segment's stated size may end before the
// last entry, which still stands in the image.
std::string readRelocations(ImageReading& r) {
    if (r.relocationData == kNoOffset)
        return {};
    const ImageSegment* code = r.image.segment("code");
    // Read from the image bytes at the data offset rather than from the segment copy, so the lists
    // may run past the segment's stored size.
    ByteCursor lists(r.bytes, r.relocationData);
    for (size_t n = 0; n < r.image.relocations.size(); ++n) {
        // Each list's count is checked against the words left before its offsets are read.
        uint32_t count = lists.word();
        if (!lists.ok() || count > lists.remaining() / 4)
            return damaged("\"@reloc1\" list " + std::to_string(n + 1) + " runs past its end");
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t offset = lists.word();
            // Each offset must leave a whole word inside the code segment; without a code segment
            // any offset is refused.
            if (code == nullptr || uint64_t(offset) + 4 > code->memory.size())
                return damaged("\"@reloc1\" list " + std::to_string(n + 1) +
                               " points outside the code");
            r.image.relocations[n].push_back(offset);
        }
    }
    return {};
}
} // namespace

const ImageSegment* ProgramImage::segment(const std::string& name) const {
    for (const ImageSegment& s : segments)
        if (s.name == name)
            return &s;
    return nullptr;
}

ImageSegment* ProgramImage::segment(const std::string& name) {
    // Reuses the const lookup and drops the const from its result, which points into this image's
    // own segments.
    return const_cast<ImageSegment*>(std::as_const(*this).segment(name));
}

bool looksLikeProgramImage(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), kImageMagic, 4) == 0;
}

std::span<const uint8_t> programImageAt(const void* address) {
    auto head = static_cast<const uint8_t*>(address);
    if (head == nullptr || !looksLikeProgramImage({head, 4}))
        return {};
    // Only the four magic bytes are checked before the head's length word is read, and the span's
    // size is that stated length.
    return {head, wordAt({head, 4 * kImageHeadWords}, 4 * 13)};
}

std::vector<uint8_t> writeProgramImage(const ProgramImage& source) {
    // Works on a copy of the segments, so the const and relocation segments can change without
    // touching source.
    std::vector<ImageSegment> segments = source.segments;
    auto constants = std::find_if(segments.begin(), segments.end(),
                                  [](const ImageSegment& s) { return s.name == "const"; });
    // A const segment is created only when there are DLL commands to name, and it goes first in
    // the chain.
    if (constants == segments.end() && !source.dllCommands.empty()) {
        ImageSegment fresh;
        fresh.name = "const";
        segments.insert(segments.begin(), std::move(fresh));
        constants = segments.begin();
    }
    std::vector<uint32_t> libraryOffsets, functionOffsets;
    for (const DllCommand& command : source.dllCommands) {
        libraryOffsets.push_back(constantOffset(*constants, command.library));
        functionOffsets.push_back(constantOffset(*constants, command.function));
    }
    for (ImageSegment& segment : segments) {
        // A relocation segment's bytes are replaced by the lists, so its data always matches
        // source.relocations.
        if (segment.name == kRelocationSegment) {
            segment.memory = relocationBytes(source.relocations);
            segment.storedSize = uint32_t(segment.memory.size());
        }
    }

    // Head words stay zero unless set below: 9 the chain start, 13 the length, 14 the command
    // count, 15 the start routine, 16 to 21 segment heads.
    std::vector<uint8_t> out(4 * kImageHeadWords, 0);
    std::memcpy(out.data(), kImageMagic, 4);
    putWordAt(out, 4 * 10, source.headWords[0]);
    putWordAt(out, 4 * 11, source.headWords[1]);
    putWordAt(out, 4 * 12, source.headWords[2]);
    putWordAt(out, 4 * 14, uint32_t(source.dllCommands.size()));
    putWordAt(out, 4 * 15, source.startRoutine);
    for (uint32_t offset : libraryOffsets)
        appendWord(out, offset);
    for (uint32_t offset : functionOffsets)
        appendWord(out, offset);
    for (const ImageLibrary& library : source.libraries)
        appendText(out, libraryRecord(library));
    // The extra NUL is the empty record that ends the library list for readLibraries.
    out.push_back(0);

    // The first segment head follows the library table at once.
    putWordAt(out, 4 * 9, segments.empty() ? kNoOffset : uint32_t(out.size()));
    for (size_t i = 0; i < segments.size(); ++i) {
        const ImageSegment& segment = segments[i];
        size_t head = out.size();
        // A segment whose name is in kNamedSegments has its head offset stored in head words 16 to
        // 20, in that list's order.
        for (int n = 0; n < 5; ++n) {
            if (segment.name == kNamedSegments[n])
                putWordAt(out, 4 * (16 + size_t(n)), uint32_t(head));
        }
        uint32_t headLength = uint32_t(kSegmentHeadSize + 4 * segment.fixups.size());
        // The stored bytes cannot exceed the memory held; a larger stored size is cut to it.
        uint32_t stored = std::min<uint32_t>(segment.storedSize, uint32_t(segment.memory.size()));
        appendWord(out, headLength);
        appendWord(out, 0); // the next head, filled in below
        appendWord(out, segment.flags);
        char name[16] = {};
        // At most 15 characters are copied into the zeroed buffer, so the name field always ends
        // in at least one NUL.
        std::strncpy(name, segment.name.c_str(), sizeof name - 1);
        out.insert(out.end(), name, name + 16);
        appendWord(out, 0);
        appendWord(out, 0);
        appendWord(out, uint32_t(segment.memory.size()));
        appendWord(out, stored);
        // The data follows the head and its fixups at once; with nothing stored the offset is
        // kNoOffset.
        appendWord(out, stored == 0 ? kNoOffset : uint32_t(head + headLength));
        appendWord(out, uint32_t(segment.fixups.size()));
        appendWord(out, 0);
        for (const ImageFixup& fixup : segment.fixups)
            appendWord(out, fixup.offset * 8 + uint32_t(fixup.kind));
        out.insert(out.end(), segment.memory.begin(), segment.memory.begin() + stored);
        // The next-head word is patched once the data is written; the last segment ends the chain
        // with kNoOffset.
        putWordAt(out, head + 4, i + 1 < segments.size() ? uint32_t(out.size()) : kNoOffset);
    }
    // Head word 21 repeats word 16, the const segment's head offset.
    putWordAt(out, 4 * 21, wordAt(out, 4 * 16));
    // The total length goes in last, once every segment is in place.
    putWordAt(out, 4 * 13, uint32_t(out.size()));
    return out;
}

std::string readProgramImage(std::span<const uint8_t> bytes, ProgramImage& image) {
    // The image is reset first, so a failed read leaves only what the steps before the failure
    // filled in.
    image = ProgramImage();
    ImageReading reading{bytes, image};
    // Order matters: the head cuts the bytes, the command table places the library cursor, and
    // command names and relocations need the segments read before them.
    for (auto step : {readHead, readCommandTable, readLibraries, readSegments, readCommandNames,
                      readRelocations}) {
        if (std::string error = step(reading); !error.empty())
            return error;
    }
    return {};
}
