/*
 * Holds an RGB pixel grid in row-major order and draws on it with clipped rectangles, filled
 * circles and 5x7 bitmap text, all through the one bounds-checked set. It serialises the grid as a
 * PNG made of an IHDR chunk, a single IDAT holding the zlib-deflated scanlines, and an IEND chunk.
 * Shapes that cross the edges are cut rather than failing.
 */
#include "world/canvas.h"

#include <zlib.h>

namespace world {

namespace {

// One font entry: the character and its seven rows from top to bottom, each row using only the low
// five bits.
struct Glyph {
    char c;
    uint8_t rows[7];
};

// Five dots per row, the highest of the five bits on the left.
constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
};

// Writes the most significant byte first, as PNG requires, so 0x0102 becomes the bytes 00 00 01
// 02.
void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The length counts only the data, while the CRC covers the four type bytes and the data together,
// which is why the two are joined in body before hashing.
void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    appendBigEndian(out, static_cast<uint32_t>(crc));
}

} // namespace

// A width or height of zero or below becomes 1, so pixels is never empty and every index that set
// computes stays inside it.
Canvas::Canvas(int w, int h, Rgb background)
    : width(w > 0 ? w : 1), height(h > 0 ? h : 1),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), background) {}

void Canvas::set(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = colour;
}

void Canvas::fillRect(int x, int y, int w, int h, Rgb colour) {
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            set(x + dx, y + dy, colour);
}

// Includes each pixel whose squared distance from the centre is at most radius squared: radius 0
// sets the centre alone, and a negative radius draws nothing.
void Canvas::fillCircle(int cx, int cy, int radius, Rgb colour) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius)
                set(cx + dx, cy + dy, colour);
}

// A linear search through the font; the mask 0x10 >> col reads bit 4 for the leftmost column and
// bit 0 for the rightmost.
void Canvas::drawGlyph(char c, int x, int y, int scale, Rgb colour) {
    for (const Glyph& g : kFont) {
        if (g.c != c)
            continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g.rows[row] & (0x10 >> col))
                    fillRect(x + col * scale, y + row * scale, scale, scale, colour);
        return;
    }
}

void Canvas::drawText(std::string_view text, int x, int y, int scale, Rgb colour) {
    for (char c : text) {
        drawGlyph(c, x, y, scale, colour);
        // Each cell is six dots wide, the five of the glyph plus one gap, so at scale 3 characters
        // sit 18 pixels apart; characters without a glyph still take their cell.
        x += 6 * scale;
    }
}

std::string encodePng(const Canvas& canvas) {
    std::string raw;
    // Each row is one filter byte plus three bytes per pixel, so a row 130 pixels wide takes 391
    // bytes.
    raw.reserve(static_cast<size_t>(canvas.height) * (1 + 3 * static_cast<size_t>(canvas.width)));
    for (int y = 0; y < canvas.height; ++y) {
        raw.push_back('\0'); // filter: none
        for (int x = 0; x < canvas.width; ++x) {
            const Rgb& p = canvas.pixels[static_cast<size_t>(y) * canvas.width + x];
            raw.push_back(static_cast<char>(p.r));
            raw.push_back(static_cast<char>(p.g));
            raw.push_back(static_cast<char>(p.b));
        }
    }
    // compressBound leaves room for the worst case, and packedSize is then cut to what compress2
    // wrote; if compression fails the result is an empty string rather than a damaged file.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    appendBigEndian(header, static_cast<uint32_t>(canvas.width));
    appendBigEndian(header, static_cast<uint32_t>(canvas.height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace world
