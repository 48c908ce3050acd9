/*
 * Renders a verification code onto a 130 x 53 canvas with seeded noise, and makes new codes from
 * the system random source.
 */
#include "world/captcha_png.h"

#include <random>

#include "world/canvas.h"
#include "world/random_bytes.h"

namespace world {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
}

std::string captchaPng(std::string_view code, uint64_t noiseSeed) {
    // All noise, shifts, inks and lines come from this generator in a fixed order, so the same
    // code and seed give the same picture.
    std::mt19937_64 rng(noiseSeed);
    Canvas canvas(130, 53, Rgb{236, 240, 232});
    for (int i = 0; i < 500; ++i) {
        uint8_t shade = static_cast<uint8_t>(150 + rng() % 90);
        canvas.set(static_cast<int>(rng() % 130), static_cast<int>(rng() % 53),
                   Rgb{shade, static_cast<uint8_t>(shade - 20), shade});
    }
    static const Rgb inks[] = {{30, 60, 150}, {150, 40, 40}, {30, 110, 50}, {90, 40, 120}};
    int x = 10;
    // At scale 4 each glyph is 20 x 28 pixels, and y from 8 to 19 keeps its bottom within the 53
    // rows.
    for (size_t i = 0; i < code.size() && i < 4; ++i) {
        int y = 8 + static_cast<int>(rng() % 12);
        canvas.drawGlyph(code[i], x + static_cast<int>(rng() % 4), y, 4, inks[rng() % 4]);
        x += 29;
    }
    for (int line = 0; line < 3; ++line) {
        int y = static_cast<int>(rng() % 53);
        // A slope of -2 to 2 moves a line at most 9 rows across the width (2 × 129 / 26); rows off
        // the canvas are dropped by set.
        int slope = static_cast<int>(rng() % 5) - 2;
        for (int px = 0; px < 130; ++px)
            canvas.set(px, y + slope * px / 26, Rgb{120, 120, 120});
    }
    return encodePng(canvas);
}

std::string randomCaptchaCode() {
    unsigned char bytes[4] = {};
    randomBytes(bytes, sizeof bytes);
    std::string code;
    for (unsigned char b : bytes)
        code.push_back(kAlphabet[b % (sizeof kAlphabet - 1)]);
    return code;
}

} // namespace world
