/*
 * Checks that the assistant's program image, built from the shipped windows, keeps their layouts
 * when read back and matches the copy built into the launcher's ELF section. The first test writes
 * the image, reads its windows back and writes them again to compare bytes. The second takes the
 * launcher's section, cuts it to the length word stored inside it and compares that prefix with a
 * freshly built image.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "image/byte_cursor.h"
#include "image/form_segment.h"
#include "image/program_image.h"
#include "tools/assistant_image.h"
#include "tools/elf_section.h"
#include "tools/shipped_windows.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(AssistantImage, CarriesTheShippedWindowsUnchanged) {
    std::vector<WindowLayout> shipped = shippedWindows();
    Bytes image = writeProgramImage(assistantImage(shipped));
    std::vector<WindowLayout> read;
    ASSERT_EQ(readImageWindows(image, read), "");
    ASSERT_EQ(read.size(), shipped.size());
    // Written again, the windows read back give the very same bytes.
    EXPECT_EQ(writeFormSegment(read), writeFormSegment(shipped));
    for (size_t i = 0; i < shipped.size(); ++i) {
        EXPECT_EQ(read[i].name, shipped[i].name);
        EXPECT_EQ(read[i].controls.size(), shipped[i].controls.size());
    }
}

TEST(AssistantImage, IsBuiltIntoTheLauncher) {
    std::ifstream in(VOXA_LAUNCHER, std::ios::binary);
    Bytes launcher{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto section = elfSection(launcher, ".voxa_image");
    ASSERT_FALSE(section.empty());
    // The length word must not exceed the section, or the copy below would run past its end.
    ASSERT_GE(section.size(), wordAt(section, 4 * 13));
    Bytes built(section.begin(), section.begin() + long(wordAt(section, 4 * 13)));
    EXPECT_EQ(built, writeProgramImage(assistantImage(shippedWindows())));
}

} // namespace
