#include "tests/support/crafted_images.h"

#include "image/byte_cursor.h"
#include "image/form_segment.h"
#include "image/program_image.h"

std::vector<uint8_t> imageNamingOneTextPerCommand(const std::string& text, uint32_t count) {
    // Written with one command, whose table entries are then repeated: the
    // writer would search the const data for the text once per command.
    ProgramImage one;
    one.dllCommands = {{"", text}};
    const std::vector<uint8_t> single = writeProgramImage(one);
    std::vector<uint8_t> bytes(single.begin(), single.begin() + 4 * kImageHeadWords);
    putWordAt(bytes, 4 * 14, count);
    for (size_t names = 0; names < 2; ++names)
        for (uint32_t i = 0; i < count; ++i)
            appendWord(bytes, wordAt(single, 4 * (kImageHeadWords + names)));
    bytes.insert(bytes.end(), single.begin() + 4 * (kImageHeadWords + 2), single.end());

    // The const segment, the only one, moves on with everything after the table.
    const uint32_t shift = 8 * (count - 1);
    for (size_t word : {9, 16, 21})
        putWordAt(bytes, 4 * word, wordAt(bytes, 4 * word) + shift);
    uint32_t head = wordAt(bytes, 4 * 9);
    putWordAt(bytes, head + 44, wordAt(bytes, head + 44) + shift);
    putWordAt(bytes, 4 * 13, uint32_t(bytes.size()));
    return bytes;
}

std::vector<uint8_t> imageWithNestedSegmentHeads(uint32_t count) {
    // Each list runs over the heads after its own up to the last one, a bare
    // head that ends the chain. Heads stand at multiples of 8 and the
    // segments' memory is 16 KiB, so every word read as a fixup has a known
    // kind and lies inside its segment.
    constexpr uint32_t stride = 64, memory = 16 << 10;
    std::vector<uint8_t> bytes = writeProgramImage(ProgramImage());
    const uint32_t first = uint32_t(bytes.size() + 7) / 8 * 8;
    const uint32_t last = first + stride * (count - 1);
    bytes.resize(last + kSegmentHeadSize, 0);
    for (uint32_t head = first; head <= last; head += stride) {
        uint32_t fixups = head < last ? (last - head - uint32_t(kSegmentHeadSize)) / 4 : 0;
        putWordAt(bytes, head, uint32_t(kSegmentHeadSize) + 4 * fixups);
        putWordAt(bytes, head + 4, head < last ? head + stride : kNoOffset);
        putWordAt(bytes, head + 36, memory);
        putWordAt(bytes, head + 48, fixups);
    }
    putWordAt(bytes, 4 * 9, first);
    putWordAt(bytes, 4 * 13, uint32_t(bytes.size()));
    return bytes;
}

std::vector<uint8_t> formNamingOneRecordOverAndOver(size_t titleLength, uint32_t count) {
    WindowLayout window;
    window.id = 0x52010001;
    window.title = std::string(titleLength, 't');
    const std::vector<uint8_t> single = writeFormSegment({window});
    // The window count, its identifier and its reserved word come first.
    constexpr size_t block = 12, blockHead = 24;
    std::vector<uint8_t> bytes(single.begin(), single.begin() + block + blockHead);
    putWordAt(bytes, block + 16, count);
    for (uint32_t i = 0; i < count; ++i)
        appendWord(bytes, windowAsControlId(window.id));
    for (uint32_t i = 0; i < count; ++i)
        appendWord(bytes, 0);
    // After the one identifier and the one offset of the block as written.
    bytes.insert(bytes.end(), single.begin() + block + blockHead + 8, single.end());
    putWordAt(bytes, block + 20, uint32_t(bytes.size() - block - blockHead));
    return bytes;
}

std::vector<uint8_t> imageWithForm(const std::vector<uint8_t>& form) {
    ProgramImage image;
    ImageSegment segment;
    segment.name = "form";
    segment.memory = form;
    segment.storedSize = uint32_t(form.size());
    image.segments = {segment};
    return writeProgramImage(image);
}
