/*
 * Draws a catalogue model's badge and side view on canvases and returns each picture as PNG.
 */
#include "world/car_pictures.h"

#include "world/canvas.h"

namespace world {

namespace {

Rgb paint(int colour) {
    static const Rgb paints[] = {{128, 128, 128}, {30, 30, 30},  {240, 240, 240}, {150, 150, 150},
                                 {40, 80, 200},   {200, 40, 40}, {230, 200, 40},  {40, 160, 60}};
    // Codes outside 1 to 7 fall back to the grey at index 0.
    return colour >= 1 && colour <= 7 ? paints[colour] : paints[0];
}

} // namespace

std::string logoPng(const CarModelInfo& model) {
    static const Rgb badges[] = {{90, 90, 90},   {60, 120, 200}, {60, 160, 90}, {120, 90, 60},
                                 {150, 110, 40}, {200, 60, 60},  {130, 60, 160}};
    // Categories outside 1 to 6 take the grey badge at index 0.
    Rgb badge = badges[model.category >= 1 && model.category <= 6 ? model.category : 0];
    Canvas canvas(30, 30, Rgb{255, 255, 255});
    canvas.fillCircle(14, 14, 14, badge);
    std::string number = std::to_string(model.number);
    // The text width is six pixels per digit minus the trailing gap, so a two-digit number is 11
    // wide and starts at x 10, near the circle's centre of 14.
    int width = static_cast<int>(number.size()) * 6 - 1;
    canvas.drawText(number, 15 - width / 2, 11, 1, Rgb{255, 255, 255});
    return encodePng(canvas);
}

std::string carPng(const CarModelInfo& model, int colour) {
    Canvas canvas(300, 200, Rgb{225, 235, 245});
    canvas.fillRect(0, 150, 300, 50, Rgb{110, 110, 110});
    Rgb body = paint(colour);
    // Sports cars and luxury cars sit lower and longer than the rest.
    int roof = model.category >= 5 ? 78 : 62;
    canvas.fillRect(30, 100, 240, 45, body);
    // The cabin reaches from the roof down to row 100, where the body begins; with roof 62 each
    // window spans rows 70 to 95, and with roof 78 it spans rows 86 to 95.
    canvas.fillRect(80, roof, 130, 100 - roof + 1, body);
    canvas.fillRect(92, roof + 8, 50, 100 - roof - 12, Rgb{170, 210, 240});
    canvas.fillRect(150, roof + 8, 50, 100 - roof - 12, Rgb{170, 210, 240});
    canvas.fillRect(262, 108, 8, 10, Rgb{250, 230, 120});
    for (int cx : {85, 215}) {
        canvas.fillCircle(cx, 148, 22, Rgb{25, 25, 25});
        canvas.fillCircle(cx, 148, 9, Rgb{190, 190, 190});
    }
    canvas.drawText(std::to_string(model.number), 8, 8, 3, Rgb{60, 60, 60});
    return encodePng(canvas);
}

} // namespace world
