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
    // All texts read at once, narrow and wide rows, past the end as "".
    for (const std::vector<std::string>* row : {&texts, &wide}) {
        const PackedTexts packedRow(*row);
        std::string_view views[7];
        packedRow.viewsInto(views);
        for (size_t k = 0; k < std::size(views); ++k)
            EXPECT_EQ(views[k], k < row->size() ? (*row)[k] : "") << k;
    }
    PackedTexts copy;
    copy = PackedTexts(wide);
    const PackedTexts copied(copy);
    EXPECT_EQ(copied, PackedTexts(wide));
    EXPECT_FALSE(copied == packed);
    EXPECT_EQ(PackedTexts(), PackedTexts(std::vector<std::string>{}));
    // Every short length, each text's bytes its own, written after others
    // of every length: short texts are copied in overlapping words.
    for (size_t length = 0; length <= 20; ++length) {
        std::vector<std::string> row;
        for (size_t before = 0; before <= 3; ++before) {
            row.push_back(std::string(before, '-'));
            std::string text;
            for (size_t k = 0; k < length; ++k)
                text.push_back(static_cast<char>('A' + k));
            row.push_back(text);
        }
        PackedTexts assigned;
        assigned.assign({row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[7]});
        EXPECT_EQ(assigned.toVector(), row) << length;
        EXPECT_EQ(PackedTexts(row).toVector(), row) << length;
    }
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

// Rows on either side of the size kept inside the object copy, move and change
// alike; a row moved from is empty, and a text taken from the row itself
// survives a change that moves the row between the two places.
TEST(PackedTexts, ShortAndLongRowsBehaveAlike) {
    for (size_t length :
         {size_t{59}, size_t{60}, size_t{61}, size_t{68}, size_t{69}, size_t{200}}) {
        // Four bytes of count and two per text's end: 10 bytes, then the texts.
        const std::vector<std::string> texts = {std::string(length, 'a'), "b", "c"};
        PackedTexts row(texts);
        PackedTexts copy(row);
        EXPECT_EQ(copy, row) << length;
        PackedTexts moved(std::move(copy));
        EXPECT_TRUE(copy.empty()) << length;
        EXPECT_EQ(moved.toVector(), texts) << length;
        PackedTexts assigned{"x"};
        assigned = std::move(moved);
        EXPECT_TRUE(moved.empty());
        EXPECT_EQ(assigned.toVector(), texts) << length;
        assigned = assigned;
        EXPECT_EQ(assigned.toVector(), texts) << "self-assignment, " << length;
        // Growing past the inside room, then shrinking back into it.
        row.set(1, row[0]);
        EXPECT_EQ(row[1], texts[0]) << length;
        row.set(0, "");
        row.set(1, "d");
        EXPECT_EQ(row.toVector(), (std::vector<std::string>{"", "d", "c"})) << length;
    }
}
