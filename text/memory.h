#pragma once

#include <cstddef>
#include <vector>

// The process's use of memory pages.

// Hands unused heap pages back to the system once they add up to more than
// a list load's working buffers (16 MiB); less is kept for the next use.
void trimWorkingSet();

// The process's resident memory in bytes (0 where the system does not say).
std::size_t residentBytes();

// Has the allocator give buffers of 4 MiB or more pages of their own, which go
// back to the system the moment they are freed (unless the heap happens to
// hold that much free room already). By default the allocator, once such a
// buffer has been freed, takes later ones of that size from its shared heap,
// where the buffers of a list loaded again and again leave holes that keep
// the process larger after each load. Smaller buffers come from the heap,
// which keeps up to 16 MiB of free memory for the next ones (see
// trimWorkingSet). Called once at start-up.
void keepLargeBuffersApart();

// The room to reserve for at least count items of itemSize bytes: for a large
// buffer, as many more as fill its last huge page (2 MiB), so that the whole
// of it can lie in huge pages (see prepareLargeBuffer); count itself for a
// small one.
std::size_t largeBufferCount(std::size_t count, std::size_t itemSize);

// Readies a freshly allocated buffer that is about to be filled whole (the
// room reserved for a reply of announced length). The pages of a buffer of a
// quarter megabyte or more are made present in one step, instead of one page
// fault per 4 KiB while it fills: on a virtual machine those faults cost more
// than the download itself; one of 4 MiB or more is backed by huge pages
// where the system offers them. Smaller buffers, and systems without these
// facilities, are left as they are.
void prepareLargeBuffer(void* data, std::size_t size);

// Reserves room for count items (largeBufferCount) and readies it as above:
// for the vectors of a list of 100,000 rows, filled right after.
template <typename T> void reserveLarge(std::vector<T>& items, std::size_t count) {
    items.reserve(largeBufferCount(count, sizeof(T)));
    prepareLargeBuffer(items.data(), items.capacity() * sizeof(T));
}
