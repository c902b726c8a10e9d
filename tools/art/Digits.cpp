// Digit atlases for the number labels: one row of equal cells for "/0123456789", the
// slash drawn as a multiplication sign ("x3" reads as "three of them").

#include "Context.h"
#include "Painter.h"
#include "Palette.h"
#include "Png.h"

#include <string>

namespace art {

namespace {

// Each character sits in the column of its index in the string, so changing the order here moves
// the cells for whoever cuts the row up by position. The slash is in column 0, "0" in column 1 and
// "9" in column 10.
void digitRow(const Context& context, const std::string& file, int cellW, int cellH, Color top,
              Color bottom, float outline, Color outlineColor) {
    const std::string characters = "/0123456789";
    Canvas row(cellW * static_cast<int>(characters.size()), cellH);
    TextStyle style;
    style.pixelSize = cellH * 1.05f;
    style.top = top;
    style.bottom = bottom;
    style.outline = outline;
    style.outlineColor = outlineColor;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // The centre of cell i: with cells 22 wide, "2" has index 3 and is centred at 77.
        const float cx = cellW * (i + 0.5f);
        if (characters[i] == '/') {
            // The sign gets a canvas of one cell, so its thick strokes cannot reach into the
            // neighbouring digit.
            Canvas sign(cellW, cellH);
            const float r = cellW * 0.26f;
            const float m = cellH * 0.55f;
            const float w = std::max(3.0f, cellW * 0.16f);
            // Both outline strokes go down before both face strokes; otherwise the outline of the
            // second stroke would cut across the face of the first. In a 22 wide cell with outline
            // 2.5 the widths are 8.52 and 3.52.
            for (const auto& [width, color] :
                 {std::pair{w + outline * 2, outlineColor}, std::pair{w, top}}) {
                paint::line(sign, {cellW / 2.0f - r, m - r}, {cellW / 2.0f + r, m + r}, width,
                            color);
                paint::line(sign, {cellW / 2.0f + r, m - r}, {cellW / 2.0f - r, m + r}, width,
                            color);
            }
            row.draw(sign, static_cast<float>(cellW * i), 0);
            continue;
        }
        drawText(row, *context.condensed, std::string(1, characters[i]), style, cx, cellH / 2.0f,
                 cellW - 1.0f, cellH - 1.0f);
    }
    writePng(row, context.outputDir / file);
}

} // namespace

void drawDigits(const Context& context) {
    namespace p = palette;
    digitRow(context, "fonts/digits_white.png", 22, 30, p::kWhite, p::kCream, 2.5f,
             Color::hex(0x3A2415));
    digitRow(context, "fonts/digits_gold.png", 26, 36, p::kGoldLight.lighter(0.4f), p::kGold, 3,
             p::kBrown);
    digitRow(context, "fonts/digits_brown.png", 20, 28, Color::hex(0x7A4A25), p::kWoodDark, 0,
             Color{});
}

} // namespace art
