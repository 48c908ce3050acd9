#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace world {

// A small RGB picture that the world draws its verification codes, logos and
// car pictures on, and writes as PNG.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Canvas(int w, int h, Rgb background);
    // Out-of-range pixels are ignored, so callers may draw past the edges.
    void set(int x, int y, Rgb colour);
    void fillRect(int x, int y, int w, int h, Rgb colour);
    void fillCircle(int cx, int cy, int radius, Rgb colour);
    // One character of the built-in 5x7 font (A-Z, 0-9), each dot a square
    // of scale pixels. Characters without a glyph draw nothing.
    void drawGlyph(char c, int x, int y, int scale, Rgb colour);
    void drawText(std::string_view text, int x, int y, int scale, Rgb colour);
};

// The picture as a PNG file (8-bit RGB, deflated with zlib).
std::string encodePng(const Canvas& canvas);

} // namespace world
