#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/packed_texts.h"

// A table of records of Fields texts each, indexed from 1 like the program's
// arrays, with a fixed capacity. The first write sets the room for the whole
// capacity aside (address space only: pages come as records fill them) and
// records come into being up to the highest one written, so a table of 99,999
// friends costs nothing until friends arrive and little more than their texts
// once they have: a record keeps its texts packed, up to the last one written
// (the fields after it read as empty), and records never move. An index
// outside 1..capacity is refused with a fault report.
template <std::size_t Fields> class RecordTable {
public:
    // At most Fields texts; writers keep to that (setField checks it).
    using Record = PackedTexts;

    explicit RecordTable(std::size_t capacity) : capacity_(capacity) {}

    std::size_t capacity() const { return capacity_; }

    // True when index lies in 1..capacity; reports the fault otherwise.
    bool checkIndex(int64_t index) const;

    // The field's text; empty for a record never written or a refused index.
    std::string_view field(int64_t index, std::size_t field) const;

    // Writes one field; false (after the fault report) for a refused index or
    // a field number outside the record.
    bool setField(int64_t index, std::size_t field, std::string value);

    // The whole record for writing, created on demand; null for a refused index.
    Record* record(int64_t index);
    const Record* find(int64_t index) const;

    // Brings records 1 to count (at most the capacity) into being at once.
    // Writing to them afterwards allocates nothing, so that several threads
    // may fill different records of the table at the same time.
    void createRecords(int64_t count);
    // The same for a table about to be filled anew, every record replaced
    // whole: the records it has up to count stay as they are rather than
    // being made again (100,000 records are megabytes to write), those beyond
    // go.
    void keepRecords(int64_t count);

    // Empties every record (the capacity stays). With keepRoom the memory the
    // records took stays the table's, for a table about to be filled with
    // about as many again; otherwise it goes back.
    void clear(bool keepRoom = false) {
        if (keepRoom)
            records_.clear();
        else
            records_ = std::vector<Record>();
    }

private:
    std::size_t capacity_;
    // The record of a slot (index - 1): null while it was never made; made
    // with every slot before it.
    const Record* existing(std::size_t slot) const;
    Record* made(std::size_t slot);
    // Reserved at the capacity with the first record, so never moved.
    std::vector<Record> records_;
};

extern template class RecordTable<7>;
extern template class RecordTable<16>;
