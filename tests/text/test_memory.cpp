#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "text/memory.h"

// Readying a buffer is advice only: what the buffer and its neighbours hold
// stays as it was, whatever the buffer's size and alignment.
TEST(Memory, PreparingABufferKeepsEveryByteAroundAndInside) {
    for (size_t size : {size_t{0}, size_t{100}, size_t{4} << 20, (size_t{9} << 20) + 12345}) {
        for (size_t offset : {size_t{0}, size_t{1}, size_t{4095}}) {
            const size_t whole = size + offset + 8192;
            std::unique_ptr<unsigned char[]> block(new unsigned char[whole]);
            for (size_t i = 0; i < whole; ++i)
                block[i] = static_cast<unsigned char>(i * 7 + 3);
            prepareLargeBuffer(block.get() + offset + 4096, size);
            size_t changed = 0;
            for (size_t i = 0; i < whole; ++i)
                changed += block[i] != static_cast<unsigned char>(i * 7 + 3);
            EXPECT_EQ(changed, 0u) << "size " << size << ", offset " << offset;
        }
    }
    prepareLargeBuffer(nullptr, size_t{64} << 20);
}

// A large buffer's room is rounded up to whole huge pages, the allocator's
// own bytes counted; a small one's is left alone.
TEST(Memory, LargeBufferCountFillsTheLastHugePage) {
    constexpr size_t kHuge = size_t{2} << 20;
    EXPECT_EQ(largeBufferCount(100, 104), 100u);
    EXPECT_EQ(largeBufferCount(0, 8), 0u);
    EXPECT_EQ(largeBufferCount(5, 0), 5u);
    for (size_t itemSize : {size_t{1}, size_t{8}, size_t{88}, size_t{104}, size_t{3000}}) {
        for (size_t count :
             {(size_t{4} << 20) / itemSize + 1, size_t{99999}, (size_t{14} << 20) + 7}) {
            if (count * itemSize < (size_t{4} << 20))
                continue;
            const size_t rounded = largeBufferCount(count, itemSize);
            EXPECT_GE(rounded, count);
            const size_t bytes = rounded * itemSize;
            const size_t pages = (count * itemSize + kHuge - 1) / kHuge;
            EXPECT_LE(bytes + 32, (pages + 1) * kHuge) << itemSize << " x " << count;
            EXPECT_GT(bytes + 32 + itemSize, ((bytes + 32 + kHuge - 1) / kHuge) * kHuge)
                << "fills the last huge page: " << itemSize << " x " << count;
        }
    }
    // Counts whose rounding would wrap around are left as they are.
    for (size_t count : {SIZE_MAX / 2, (SIZE_MAX - (size_t{2} << 20)) / 4, SIZE_MAX / 4 - 1})
        EXPECT_EQ(largeBufferCount(count, 4), count) << count;
}
