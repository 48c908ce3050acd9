#include "text/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// From this size on a buffer has pages of its own (keepLargeBuffersApart),
// in huge pages where the system offers them.
constexpr std::size_t kLargeBuffer = 4u << 20;
// Below this a buffer's page faults are not worth a system call.
constexpr std::size_t kPopulatedBuffer = 256u << 10;
// Free heap memory up to this much is kept for the next use rather than
// handed back (trimWorkingSet).
constexpr std::size_t kKeptFreeHeap = 16u << 20;
constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kHugePage = 2u << 20;

#ifndef MADV_POPULATE_WRITE
// Linux 5.14; older kernels refuse it and the pages fault in as they fill.
constexpr int MADV_POPULATE_WRITE = 23;
#endif

} // namespace

void trimWorkingSet() {
    // Handing free pages back makes their next use fault them in again, one
    // by one: costly on a virtual machine, and the housekeeping timer runs
    // several times a second, in the middle of a list's load too. The heap
    // keeps what a load's working buffers take; more than that goes back.
    const struct mallinfo2 heap = mallinfo2();
    if (heap.fordblks > kKeptFreeHeap)
        malloc_trim(0);
}

void keepLargeBuffersApart() {
    // Setting the threshold also ends the allocator's own raising of it.
    // Below it, buffers come from the heap, whose pages have been used before
    // and cost no fault...
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBuffer));
    // ...as long as the heap keeps them: by default it gives back its free
    // top beyond 128 KiB at every free, and a list load's working buffers of
    // a megabyte or two would fault in afresh each time.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeHeap));
}

std::size_t largeBufferCount(std::size_t count, std::size_t itemSize) {
    // The allocator puts a few bytes of its own in front of a buffer of its
    // own pages and maps whole pages: room that ends just short of a huge
    // page boundary makes a mapping of whole huge pages, which the system
    // places on a huge page boundary.
    constexpr std::size_t kAllocatorBytes = 32;
    if (itemSize == 0 || count > (SIZE_MAX - kHugePage - kAllocatorBytes) / itemSize ||
        count * itemSize < kLargeBuffer)
        return count;
    const std::size_t bytes = count * itemSize + kAllocatorBytes;
    const std::size_t mapped = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    return std::max(count, (mapped - kAllocatorBytes) / itemSize);
}

void prepareLargeBuffer(void* data, std::size_t size) {
    if (!data || size < kPopulatedBuffer)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t end = begin + size;
    if (size >= kLargeBuffer) {
        // Huge pages over the whole buffer, the huge pages at either end
        // included: the advice says only how pages are backed and changes
        // nothing the memory around the buffer holds. For a buffer of its own
        // pages that memory is the allocator's few bytes in front of it; for
        // one the allocator found room for in its heap after all, the heap's
        // pages around it may come to be backed by huge pages too.
        const std::uintptr_t hugeBegin = begin & ~(kHugePage - 1);
        const std::uintptr_t hugeEnd = (end + kHugePage - 1) & ~(kHugePage - 1);
        madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
    }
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
