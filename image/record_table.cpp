/*
 * Bounds checking and on-demand growth behind RecordTable. Each public accessor takes a 1-based
 * index, passes it through checkIndex, then works on slot index - 1. Reads go through existing,
 * which never grows the table, so an unwritten record reads as empty. Writes go through made,
 * which grows records_ up to and including the slot.
 */
#include "image/record_table.h"

#include <algorithm>

#include "image/faults.h"
#include "text/memory.h"

// Zero and negatives report IndexBelowOne; anything past the capacity reports IndexAboveCount.
// With capacity 600, index 600 passes and becomes slot 599, while 601 fails.
template <std::size_t Fields> bool RecordTable<Fields>::checkIndex(int64_t index) const {
    if (index < 1) {
        reportFault(Fault::IndexBelowOne);
        return false;
    }
    // Index is at least 1 here, so the unsigned cast keeps its value.
    if (static_cast<uint64_t>(index) > capacity_) {
        reportFault(Fault::IndexAboveCount);
        return false;
    }
    return true;
}

template <std::size_t Fields>
const typename RecordTable<Fields>::Record* RecordTable<Fields>::existing(std::size_t slot) const {
    return slot < records_.size() ? &records_[slot] : nullptr;
}

template <std::size_t Fields>
typename RecordTable<Fields>::Record* RecordTable<Fields>::made(std::size_t slot) {
    // A write past the end makes every slot before it as well, since resize default-constructs the
    // gap.
    if (slot >= records_.size()) {
        if (records_.capacity() < capacity_)
            records_.reserve(largeBufferCount(capacity_, sizeof(Record)));
        // The records about to be made are written at once: a large run of
        // them gets its pages in one step.
        prepareLargeBuffer(records_.data() + records_.size(),
                           (slot + 1 - records_.size()) * sizeof(Record));
        records_.resize(slot + 1);
    }
    return &records_[slot];
}

template <std::size_t Fields>
const typename RecordTable<Fields>::Record* RecordTable<Fields>::find(int64_t index) const {
    if (!checkIndex(index))
        return nullptr;
    return existing(static_cast<std::size_t>(index - 1));
}

template <std::size_t Fields>
typename RecordTable<Fields>::Record* RecordTable<Fields>::record(int64_t index) {
    if (!checkIndex(index))
        return nullptr;
    return made(static_cast<std::size_t>(index - 1));
}

template <std::size_t Fields> void RecordTable<Fields>::createRecords(int64_t count) {
    // Negative counts act as 0 and counts above the capacity are cut to it; a total of 0 makes
    // nothing.
    const auto wanted = static_cast<std::size_t>(std::max<int64_t>(count, 0));
    const std::size_t total = std::min(wanted, capacity_);
    if (total > 0)
        made(total - 1);
}

template <std::size_t Fields> void RecordTable<Fields>::keepRecords(int64_t count) {
    const auto wanted = static_cast<std::size_t>(std::max<int64_t>(count, 0));
    const std::size_t total = std::min(wanted, capacity_);
    // Shrinking only drops records past the total: with 10 records and count 4, records 1 to 4
    // stay as they are.
    if (total <= records_.size())
        records_.resize(total);
    else
        made(total - 1);
}

template <std::size_t Fields>
std::string_view RecordTable<Fields>::field(int64_t index, std::size_t field) const {
    // The field number is checked before the index, so a bad field faults even when the index is
    // valid.
    if (field >= Fields) {
        reportFault(Fault::IndexAboveCount);
        return {};
    }
    const Record* r = find(index);
    return r ? (*r)[field] : std::string_view();
}

template <std::size_t Fields>
bool RecordTable<Fields>::setField(int64_t index, std::size_t field, std::string value) {
    if (field >= Fields) {
        reportFault(Fault::IndexAboveCount);
        return false;
    }
    Record* r = record(index);
    if (!r)
        return false;
    r->set(field, value);
    return true;
}

// The two widths ProgramState uses: 7 for the car catalogue, 16 for the friend table.
template class RecordTable<7>;
template class RecordTable<16>;
