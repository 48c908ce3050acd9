// voxa-inspect FILE: prints what a program image or a payload container holds.
// FILE may be a bare image, a bare payload, or a program that carries either
// (the image in its ".voxa_image" section, the payload appended to the file).

#include <cstdio>
#include <string>
#include <vector>

#include "image/byte_cursor.h"
#include "image/form_segment.h"
#include "image/program_image.h"
#include "launcher/payload.h"
#include "text/encoding.h"
#include "tools/elf_section.h"
#include "tools/tool_options.h"

namespace {

// The usage text printed for -h and with usage errors.
constexpr ToolUsage kUsage = {
    "voxa-inspect",
    "usage: voxa-inspect FILE\n"
    "Prints what a program image or a payload container holds. FILE may be a bare image,\n"
    "a bare payload, or a program that carries either.\n"};

// Texts inside are GBK; the terminal wants UTF-8.
std::string shown(const std::string& local) {
    return localToUtf8(local);
}

// A kind number outside the enumerators, such as any other value read from a form segment, falls
// through the switch to "unknown kind".
const char* kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Window:
        return "window";
    case ControlKind::Label:
        return "label";
    case ControlKind::Button:
        return "button";
    case ControlKind::EditBox:
        return "edit box";
    case ControlKind::CheckBox:
        return "check box";
    case ControlKind::RadioButton:
        return "radio button";
    case ControlKind::ComboBox:
        return "combo box";
    case ControlKind::ListBox:
        return "list box";
    case ControlKind::GroupBox:
        return "group box";
    case ControlKind::ShapeBox:
        return "shape box";
    case ControlKind::DrawingBoard:
        return "drawing board";
    case ControlKind::Timer:
        return "timer";
    case ControlKind::PictureButton:
        return "picture button";
    case ControlKind::HyperlinkBox:
        return "hyperlink box";
    case ControlKind::MenuItem:
        return "menu item";
    case ControlKind::ScriptComponent:
        return "script component";
    case ControlKind::ListView:
        return "list view";
    case ControlKind::TransparentLabel:
        return "transparent label";
    case ControlKind::TabControl:
        return "tab control";
    case ControlKind::AnimationBox:
        return "animation box";
    case ControlKind::AnimationObject:
        return "animation object";
    case ControlKind::BrowserBox:
        return "browser box";
    }
    return "unknown kind";
}

// Prints each window with its controls indented beneath it, and shows each kind both by name and
// as its raw number.
void printWindows(const std::vector<WindowLayout>& windows) {
    std::printf("windows: %zu\n", windows.size());
    for (const WindowLayout& window : windows) {
        std::printf("  window 0x%08x %s \"%s\" at %d,%d size %dx%d, %zu controls\n", window.id,
                    shown(window.name).c_str(), shown(window.title).c_str(), window.left,
                    window.top, window.width, window.height, window.controls.size());
        for (const ControlLayout& control : window.controls) {
            std::printf("    0x%08x %s (%s, 0x%x)", control.id, shown(control.name).c_str(),
                        kindName(control.kind), uint32_t(control.kind));
            // Menu items are printed without a position or size; every other kind gets both.
            if (control.kind != ControlKind::MenuItem)
                std::printf(" at %d,%d size %dx%d", control.left, control.top, control.width,
                            control.height);
            // The caption is printed, in quotes, only when it is not empty.
            if (!control.caption.empty())
                std::printf(" \"%s\"", shown(control.caption).c_str());
            std::printf("\n");
        }
    }
}

// Nothing is printed until readProgramImage has accepted the whole image; a rejected image gives
// status 1 with only the error message on standard error.
int inspectImage(std::span<const uint8_t> bytes) {
    ProgramImage image;
    if (std::string error = readProgramImage(bytes, image); !error.empty()) {
        std::fprintf(stderr, "voxa-inspect: %s\n", error.c_str());
        return 1;
    }
    // The size and first-segment figures come straight from the raw bytes, from the words at byte
    // offsets 52 (4 * 13) and 36 (4 * 9), not from the parsed image.
    std::printf("program image: %u bytes\n", wordAt(bytes, 4 * 13));
    std::printf("head: first segment at 0x%x, words 10-12: %u %u %u, start routine 0x%x\n",
                wordAt(bytes, 4 * 9), image.headWords[0], image.headWords[1], image.headWords[2],
                image.startRoutine);
    std::printf("libraries: %zu\n", image.libraries.size());
    for (size_t i = 0; i < image.libraries.size(); ++i) {
        const ImageLibrary& library = image.libraries[i];
        std::printf("  %zu %s %s %d.%d %s\n", i, library.name.c_str(), library.identifier.c_str(),
                    library.major, library.minor, shown(library.description).c_str());
    }
    std::printf("DLL commands: %zu\n", image.dllCommands.size());
    for (size_t i = 0; i < image.dllCommands.size(); ++i) {
        const DllCommand& command = image.dllCommands[i];
        // A DLL command with no library name is shown as "(system)".
        std::printf("  %zu %s %s\n", i,
                    command.library.empty() ? "(system)" : shown(command.library).c_str(),
                    shown(command.function).c_str());
    }
    std::printf("segments: %zu\n", image.segments.size());
    for (const ImageSegment& segment : image.segments) {
        // Counts the segment's fixups by kind; the four counts follow the total, in kind order 0
        // to 3.
        size_t kinds[4] = {};
        for (const ImageFixup& fixup : segment.fixups)
            ++kinds[size_t(fixup.kind)];
        std::printf("  %-8s flags 0x%x memory 0x%zx stored 0x%x fixups %zu (%zu %zu %zu %zu)\n",
                    segment.name.c_str(), segment.flags, segment.memory.size(), segment.storedSize,
                    segment.fixups.size(), kinds[0], kinds[1], kinds[2], kinds[3]);
    }
    std::printf("@reloc1 lists: %zu %zu %zu %zu\n", image.relocations[0].size(),
                image.relocations[1].size(), image.relocations[2].size(),
                image.relocations[3].size());

    // An image without a "form" segment prints no windows and still succeeds; a form segment that
    // fails to read gives status 1 after the rest has already been printed.
    if (const ImageSegment* form = image.segment("form")) {
        std::vector<WindowLayout> windows;
        if (std::string error = readFormSegment(form->memory, windows); !error.empty()) {
            std::fprintf(stderr, "voxa-inspect: %s\n", error.c_str());
            return 1;
        }
        printWindows(windows);
    }
    return 0;
}

// Unpacks the container, then splits its inflated data into named records; a failure in either
// step prints its message and gives 1 before any other output.
int inspectPayload(std::span<const uint8_t> bytes) {
    // unpackPayload is given a vector, so the bytes are copied into one.
    std::vector<uint8_t> payload(bytes.begin(), bytes.end());
    PayloadContents contents;
    std::vector<PayloadEntry> entries;
    std::string error = unpackPayload(payload, contents);
    if (error.empty())
        error = splitPayloadEntries(contents.inflatedData(), entries);
    if (!error.empty()) {
        std::fprintf(stderr, "voxa-inspect: %s\n", error.c_str());
        return 1;
    }
    const uint8_t* key = contents.header.key;
    std::printf("payload: %zu bytes\n", bytes.size());
    std::printf("head: magic 0x%08x, directory number 0x%X, key %02x %02x %02x %02x\n",
                contents.header.magic, contents.header.directoryNumber, key[0], key[1], key[2],
                key[3]);
    // Without a stored name, the directory is shown by its number as E_N followed by upper-case
    // hex, so number 0x1A2B prints as E_N1A2B.
    if (contents.directoryName.empty())
        std::printf("directory: E_N%X\n", contents.header.directoryNumber);
    else
        std::printf("directory: %s\n", shown(contents.directoryName).c_str());
    // Shows the length actually inflated beside the size the header states, so a mismatch can be
    // seen.
    std::printf("inflated: %zu bytes (stated %d)\n", contents.inflatedLength, contents.statedSize);
    std::printf("records: %zu\n", entries.size());
    for (const PayloadEntry& entry : entries)
        std::printf("  %s %zu bytes\n", shown(entry.name).c_str(), entry.bytes.size());
    return 0;
}

} // namespace

// Tries the file as a bare image first, then as a bare payload by the magic in its first word, and
// only then looks inside it for an appended payload and an ELF ".voxa_image" section.
int main(int argc, char** argv) {
    std::string path;
    if (std::optional<int> status = readFileArgument(argc, argv, kUsage, path))
        return *status;
    std::vector<uint8_t> file;
    if (std::string error = readInputFile(path, file); !error.empty()) {
        std::fprintf(stderr, "voxa-inspect: %s\n", error.c_str());
        return 1;
    }

    if (looksLikeProgramImage(file))
        return inspectImage(file);
    if (file.size() >= 4 && wordAt(file, 0) == kPayloadMagic)
        return inspectPayload(file);

    // When both an appended payload and an image section are present, both are printed, separated
    // by a blank line; ORing their statuses gives 1 if either failed.
    int status = 0;
    bool found = false;
    std::span<const uint8_t> payload;
    // An empty message from findAppendedPayload means a payload was found and `payload` now covers
    // it.
    if (findAppendedPayload(file, payload).empty()) {
        found = true;
        status |= inspectPayload(payload);
    }
    if (auto image = elfSection(file, ".voxa_image"); !image.empty()) {
        if (found)
            std::printf("\n");
        found = true;
        status |= inspectImage(image);
    }
    // A file that takes none of the four forms is refused with status 1.
    if (!found) {
        std::fprintf(stderr, "voxa-inspect: %s holds no program image and no payload\n",
                     path.c_str());
        return 1;
    }
    return status;
}
