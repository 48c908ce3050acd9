#include "text/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Below this a buffer's page faults are not worth a system call.
constexpr std::size_t kLargeBuffer = 4u << 20;
constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kHugePage = 2u << 20;

#ifndef MADV_POPULATE_WRITE
// Linux 5.14; older kernels refuse it and the pages fault in as they fill.
constexpr int MADV_POPULATE_WRITE = 23;
#endif

} // namespace

void trimWorkingSet() {
    malloc_trim(0);
}

void keepLargeBuffersApart() {
    // Setting the threshold also ends the allocator's own raising of it.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

std::size_t largeBufferCount(std::size_t count, std::size_t itemSize) {
    if (itemSize == 0 || count > (SIZE_MAX - kHugePage) / itemSize || count * itemSize < kLargeBuffer)
        return count;
    // The allocator puts a few bytes of its own in front of a buffer of its
    // own pages and maps whole pages: room that ends just short of a huge
    // page boundary makes a mapping of whole huge pages, which the system
    // places on a huge page boundary.
    constexpr std::size_t kAllocatorBytes = 32;
    const std::size_t bytes = count * itemSize + kAllocatorBytes;
    const std::size_t mapped = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    return std::max(count, (mapped - kAllocatorBytes) / itemSize);
}

void prepareLargeBuffer(void* data, std::size_t size) {
    if (!data || size < kLargeBuffer)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t end = begin + size;
    // Huge pages over the whole buffer, the huge pages at either end
    // included: the advice says only how pages are backed, and changes
    // nothing in the memory around the buffer (for a buffer of its own pages,
    // that is the allocator's few bytes in front of it).
    const std::uintptr_t hugeBegin = begin & ~(kHugePage - 1);
    const std::uintptr_t hugeEnd = (end + kHugePage - 1) & ~(kHugePage - 1);
    madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
    // Making pages present writes nothing into them, so the partly used pages
    // at either end may be included.
    const std::uintptr_t pagesBegin = begin & ~(kPage - 1);
    const std::uintptr_t pagesEnd = (end + kPage - 1) & ~(kPage - 1);
    madvise(reinterpret_cast<void*>(pagesBegin), pagesEnd - pagesBegin, MADV_POPULATE_WRITE);
}

std::size_t residentBytes() {
    // /proc/self/statm: total and resident size, in pages.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long long total = 0, resident = 0;
    const bool read = std::fscanf(statm, "%llu %llu", &total, &resident) == 2;
    std::fclose(statm);
    const long page = ::sysconf(_SC_PAGESIZE);
    return read && page > 0 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(page)
                            : 0;
}
