#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/form_layout.h"

// The program image's "form" segment: every window's layout, its controls and
// menu items, as the runtime builds the windows from them.
//
// Layout: a word holding 8 x the window count W, the W window identifiers, W
// reserved words; then one block per window: four reserved words, the record
// count K, the block's length after these 24 bytes, K identifiers, K record
// offsets (counted from the end of the offset list) and K records, in offset
// order and never overlapping. A block's first record is the window itself,
// addressed as a control.

// The identifier under which a window's own record is stored.
uint32_t windowAsControlId(uint32_t windowId);

std::vector<uint8_t> writeFormSegment(const std::vector<WindowLayout>& windows);

// Reads the windows back. Bytes after the last block (a segment is padded with
// zeros to its memory size) are ignored. Returns a message naming what is
// damaged, empty on success.
std::string readFormSegment(std::span<const uint8_t> segment, std::vector<WindowLayout>& windows);

// The windows of a whole program image, read from its "form" segment.
std::string readImageWindows(std::span<const uint8_t> image, std::vector<WindowLayout>& windows);
