#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/packed_texts.h"

// Texts come back as they went in, empty ones and zero bytes included.
TEST(PackedTexts, HoldsTextsOfEveryLength) {
    const std::vector<std::string> texts = {"", "a", std::string("z\0z", 3), std::string(300, 'x'),
                                            ""};
    const PackedTexts packed(texts);
    EXPECT_EQ(packed.size(), 5u);
    EXPECT_EQ(packed.toVector(), texts);
    EXPECT_EQ(packed[4], "");
    EXPECT_EQ(packed[5], "") << "past the end";
    EXPECT_TRUE(PackedTexts().empty());
    // Past 64 KiB of text the row keeps wider offsets.
    const std::vector<std::string> wide = {std::string(70000, 'w'), "after", ""};
    EXPECT_EQ(PackedTexts(wide).toVector(), wide);
    PackedTexts copy;
    copy = PackedTexts(wide);
    const PackedTexts copied(copy);
    EXPECT_EQ(copied, PackedTexts(wide));
    EXPECT_FALSE(copied == packed);
    EXPECT_EQ(PackedTexts(), PackedTexts(std::vector<std::string>{}));
}

// Writing one text leaves the others whole; writing past the end pads with
// empty texts; resizing cuts or pads.
TEST(PackedTexts, SetAndResize) {
    PackedTexts packed{"uin", "nick", "cash"};
    packed.set(1, "a much longer nickname than before");
    packed.set(0, "");
    packed.set(5, "sixth");
    EXPECT_EQ(packed.toVector(), (std::vector<std::string>{
                                     "", "a much longer nickname than before", "cash", "", "",
                                     "sixth"}));
    // A text taken from the row itself.
    packed.set(3, packed[1]);
    EXPECT_EQ(packed[3], "a much longer nickname than before");
    packed.resize(2);
    EXPECT_EQ(packed, (PackedTexts{"", "a much longer nickname than before"}));
    packed.resize(4);
    EXPECT_EQ(packed.size(), 4u);
    EXPECT_EQ(packed[3], "");
    packed.resize(0);
    EXPECT_TRUE(packed.empty());
}
