#include <gtest/gtest.h>

#include <cstring>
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
