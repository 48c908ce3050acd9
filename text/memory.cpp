#include "text/memory.h"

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

void prepareLargeBuffer(void* data, std::size_t size) {
    if (!data || size < kLargeBuffer)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t end = begin + size;
    // Huge pages only where whole ones fit inside the buffer: advice on the
    // pages around it would reach memory the allocator handed to others.
    const std::uintptr_t hugeBegin = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t hugeEnd = end & ~(kHugePage - 1);
    if (hugeBegin < hugeEnd)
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
