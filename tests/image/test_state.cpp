/*
 * Tests the program's global state. Record tables have a fixed capacity and indexes from 1, and
 * they report outside indexes through the fault handler instead of failing. Records can be created
 * and kept in advance, every global can be released, and amounts can be added to a total held as
 * text. The fixture collects faults in a vector, creates the state before each test and releases
 * it after.
 */
#include <gtest/gtest.h>
#include <vector>

#include "image/faults.h"
#include "image/state.h"

namespace {

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler captures this, so TearDown must clear it before the fixture is destroyed.
        setFaultHandler([this](Fault f) { faults.push_back(f); });
        createProgramState();
    }
    void TearDown() override {
        releaseGlobals();
        setFaultHandler(nullptr);
    }
    std::vector<Fault> faults;
};

TEST_F(StateTest, TablesKeepCapacityAndRefuseOutsideIndexes) {
    ProgramState& s = programState();
    EXPECT_EQ(s.friendTable.capacity(), 99999u);
    EXPECT_EQ(s.carCatalogue.capacity(), 600u);

    // Index 99999, the capacity itself, is accepted: indexes run from 1 to the capacity.
    EXPECT_TRUE(s.friendTable.setField(99999, 15, "last"));
    EXPECT_EQ(s.friendTable.field(99999, 15), "last");
    // Reading a never-written record gives an empty text without a fault.
    EXPECT_EQ(s.friendTable.field(5, 0), ""); // never written: empty
    EXPECT_TRUE(faults.empty());

    // Indexes and fields a reply or a cell could carry: refused, reported, no crash.
    EXPECT_FALSE(s.friendTable.setField(100000, 0, "x"));
    EXPECT_FALSE(s.friendTable.setField(0, 0, "x"));
    EXPECT_FALSE(s.friendTable.setField(-7, 0, "x"));
    EXPECT_FALSE(s.carCatalogue.setField(1, 7, "x"));
    EXPECT_EQ(s.carCatalogue.field(601, 0), "");
    EXPECT_EQ(s.carCatalogue.record(0), nullptr);
    // Faults arrive in call order: 100000 above, 0 and -7 below, field 7 above, 601 above, 0
    // below.
    EXPECT_EQ(faults, (std::vector<Fault>{Fault::IndexAboveCount, Fault::IndexBelowOne,
                                          Fault::IndexBelowOne, Fault::IndexAboveCount,
                                          Fault::IndexAboveCount, Fault::IndexBelowOne}));
}

// Records made in advance keep what was written to them and stay within the
// capacity, however many are asked for.
TEST_F(StateTest, RecordsCreatedInAdvance) {
    RecordTable<7> table(3000);
    // setField makes record 2 on the spot, but find creates nothing, so record 2000 is absent
    // until createRecords.
    EXPECT_TRUE(table.setField(2, 0, "kept"));
    EXPECT_EQ(table.find(2000), nullptr) << "nothing written there yet";
    table.createRecords(2500);
    EXPECT_NE(table.find(2000), nullptr);
    EXPECT_EQ(table.field(2000, 1), "");
    EXPECT_EQ(table.field(2, 0), "kept");
    // Counts past the capacity stop at 3000, and a negative count is ignored without a fault.
    table.createRecords(1000000);
    EXPECT_NE(table.find(3000), nullptr);
    table.createRecords(-1);
    EXPECT_TRUE(faults.empty());
    // Unlike find, record reports an index past the capacity.
    EXPECT_EQ(table.record(3001), nullptr);
    EXPECT_EQ(faults, std::vector<Fault>{Fault::IndexAboveCount});
}

// Records kept for a new filling hold what they held up to the count asked
// for; those beyond are gone, and those missing are made.
TEST_F(StateTest, RecordsKeptForANewFilling) {
    RecordTable<7> table(3000);
    for (int64_t k : {1, 2, 3})
        EXPECT_TRUE(table.setField(k, 0, "record " + std::to_string(k)));
    // keepRecords(2) keeps records 1 and 2 with their contents and drops 3; growing to 2500 then
    // remakes 3 empty.
    table.keepRecords(2);
    EXPECT_EQ(table.field(2, 0), "record 2");
    EXPECT_EQ(table.find(3), nullptr);
    table.keepRecords(2500);
    EXPECT_EQ(table.field(1, 0), "record 1");
    EXPECT_EQ(table.field(3, 0), "");
    EXPECT_NE(table.find(2500), nullptr);
    // A count past the capacity stops at 3000, and zero keeps nothing.
    table.keepRecords(1000000);
    EXPECT_NE(table.find(3000), nullptr);
    table.keepRecords(0);
    EXPECT_EQ(table.find(1), nullptr);
    EXPECT_TRUE(faults.empty());
}

TEST_F(StateTest, ReleaseEmptiesEveryVariable) {
    ProgramState& s = programState();
    s.loginAccount = "10001";
    s.passwordHash = "ABCDEF";
    s.friendCount = 3;
    s.carCatalogue.setField(1, 0, "car");
    s.animationObjectIds = {4, 5};
    // releaseGlobals empties the texts and tables and zeroes the numbers and arrays.
    releaseGlobals();
    EXPECT_EQ(s.loginAccount, "");
    EXPECT_EQ(s.passwordHash, "");
    EXPECT_EQ(s.friendCount, 0);
    EXPECT_EQ(s.carCatalogue.field(1, 0), "");
    EXPECT_EQ(s.animationObjectIds, (std::array<int32_t, 2>{0, 0}));
}

TEST(AddToTotal, AddsNumerically) {
    struct Case {
        const char* start;
        std::vector<const char*> amounts;
        const char* expected;
    } cases[] = {
        {"", {"100", "50"}, "150"},
        {"0", {"-30"}, "-30"},
        {"7", {"abc"}, "7"},
        {"", {"12345678901"}, "12345678901"},
    };
    // An empty start counts as zero, a non-numeric amount leaves the total alone, and 12345678901,
    // above 2^32, shows the sum is not cut to 32 bits.
    for (const auto& c : cases) {
        std::string total = c.start;
        for (const char* a : c.amounts)
            addToTotal(total, a);
        EXPECT_EQ(total, c.expected) << c.start;
    }
}

} // namespace
