// Writes the seed inputs of the file readers' fuzz targets with the writers
// themselves: write_reader_seeds tests/fuzz/corpus
// Each folder gets a few small valid inputs and the crafted ones that name the
// same bytes over and over.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image/byte_cursor.h"
#include "image/form_segment.h"
#include "image/program_image.h"
#include "launcher/payload.h"
#include "tests/support/crafted_images.h"
#include "tools/assistant_image.h"
#include "tools/shipped_windows.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

bool save(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    return bool(out);
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// One window of the assistant, with code, fixups and position lists that the
// assistant's own image leaves empty.
ProgramImage smallImage() {
    std::vector<WindowLayout> windows = shippedWindows();
    const WindowLayout* smallest = &windows.front();
    for (const WindowLayout& window : windows)
        if (window.controls.size() < smallest->controls.size())
            smallest = &window;
    ProgramImage image = assistantImage({*smallest});
    ImageSegment* code = image.segment("code");
    code->memory.assign(0x30, 0x90);
    code->storedSize = 0x30;
    code->fixups = {{0x02, FixupKind::ServiceSlot},
                    {0x08, FixupKind::Constant},
                    {0x10, FixupKind::Variable},
                    {0x2c, FixupKind::Code}};
    image.relocations = {{{0x04, 0x0c}, {0x14}, {}, {0x20, 0x24, 0x28}}};
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_reader_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    bool ok = true;

    const ProgramImage small = smallImage();
    ok &= save(corpus / "program_image" / "small", writeProgramImage(small));
    ok &= save(corpus / "program_image" / "bare_head", writeProgramImage(ProgramImage()));
    ok &= save(corpus / "program_image" / "assistant",
               writeProgramImage(assistantImage(shippedWindows())));
    // 2800 commands naming one 24 KiB text ask for 67 MiB of names.
    ok &= save(corpus / "program_image" / "names_one_text",
               imageNamingOneTextPerCommand(std::string(24 << 10, 'x'), 2800));
    ok &= save(corpus / "program_image" / "nested_heads", imageWithNestedSegmentHeads(8));
    ok &= save(corpus / "program_image" / "form_one_record",
               imageWithForm(formNamingOneRecordOverAndOver(64, 32)));

    const Bytes form = small.segment("form")->memory;
    ok &= save(corpus / "form_segment" / "one_window", form);
    ok &= save(corpus / "form_segment" / "small_image", writeProgramImage(small));
    ok &= save(corpus / "form_segment" / "one_record", formNamingOneRecordOverAndOver(64, 32));

    Bytes module = text("\x7f"
                        "ELF module");
    Bytes settings = text("[player]\nauto=1\n");
    std::vector<PayloadEntry> entries{{"krnln.fnr", module}, {"settings.ini", settings}};
    const Bytes records = packPayloadEntries(entries);
    PayloadHeader header;
    header.directoryNumber = 0x1a3;
    header.key[0] = 0x5a;
    header.key[3] = 0xc3;
    const Bytes bare = writePayload(header, "", records);
    ok &= save(corpus / "payload" / "bare", bare);
    ok &= save(corpus / "payload" / "named_directory", writePayload(header, "voxa", records));
    ok &= save(corpus / "payload" / "records", records);
    // A program with the payload and its trailer after it.
    Bytes carrier = bare;
    carrier.insert(carrier.begin(), kMinimumFileSize, 0xcc);
    Bytes trailer = payloadTrailer(uint32_t(bare.size()));
    carrier.insert(carrier.end(), trailer.begin(), trailer.end());
    ok &= save(corpus / "payload" / "appended", carrier);
    return ok ? 0 : 1;
}
