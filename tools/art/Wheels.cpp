// The daily spin wheel in its four tiers (six wedges, slot 1 at the top, clockwise) and the
// shine that follows a won slot.

#include "Context.h"
#include "Painter.h"
#include "Palette.h"
#include "Png.h"

#include <cmath>
#include <string>

namespace art {

namespace {

namespace p = palette;
constexpr float kPi = 3.14159265f;

Canvas wheel(Color a, Color b, Color c3, Color rim) {
    const int size = 560;
    const float m = size / 2.0f;
    Canvas c(size, size);
    paint::circle(c, m, m + 6, 272, Color::hex(0x000000, 0.3f));
    paint::circle(c, m, m, 276, rim.lighter(-0.35f));
    paint::circle(c, m, m, 270, paint::vertical(rim.lighter(0.3f), rim, 0, size));
    // Wedges: slot n covers 60 degrees centred at (n - 1) * 60 clockwise from the top.
    c.fill(
        m - 250, m - 250, m + 250, m + 250,
        [m](float x, float y) { return shape::circle(x, y, m, m, 240); },
        [=](float x, float y) {
            float angle = std::atan2(x - m, -(y - m)) * 180 / kPi + 30;
            if (angle < 0) {
                angle += 360;
            }
            const int slot = static_cast<int>(angle / 60) % 6;
            const float r = shape::length(x - m, y - m) / 240;
            const Color base = slot % 3 == 0 ? a : (slot % 3 == 1 ? b : c3);
            return base.lighter(0.12f * (1 - r));
        });
    // Thin gold dividers between the wedges.
    for (int i = 0; i < 6; ++i) {
        const float angle = (i * 60 + 30) * kPi / 180;
        paint::line(c, {m, m}, {m + 240 * std::sin(angle), m - 240 * std::cos(angle)}, 4,
                    p::kGoldLight);
    }
    paint::ring(c, m, m, 240, 5, p::kGoldLight);
    paint::circle(c, m, m, 86, p::kGoldDark);
    paint::circle(c, m, m, 80, paint::vertical(p::kGoldLight, p::kGold, m - 80, m + 80));
    return c;
}

Canvas shine() {
    const int size = 300;
    const float m = size / 2.0f;
    Canvas c(size, size);
    c.fill(
        0, 0, size, size,
        [m](float x, float y) {
            const float a = std::atan2(y - m, x - m);
            return (0.6f - (std::cos(a * 8) * 0.5f + 0.5f)) * 8;
        },
        [m](float x, float y) {
            const float t = std::clamp(shape::length(x - m, y - m) / m, 0.0f, 1.0f);
            return p::kGoldLight.withAlpha(0.85f * (1 - t));
        });
    paint::circle(
        c, m, m, m,
        paint::radial(p::kWhite.withAlpha(0.9f), p::kGoldLight.withAlpha(0), m, m, m * 0.55f));
    return c;
}

} // namespace

void drawWheels(const Context& context) {
    // Three wedge colours per tier, so the wheel reads as six slots on a cream dialog.
    const struct {
        Color a, b, c, rim;
    } tiers[] = {
        {Color::hex(0xE2534A), p::kCream, Color::hex(0xF6A33B), p::kGold},
        {Color::hex(0x3E8ED0), Color::hex(0xE8F2FB), Color::hex(0x5CC3C9), p::kGold},
        {Color::hex(0x48A85A), Color::hex(0xFFF3C4), Color::hex(0x9BCB47), p::kGold},
        {Color::hex(0x8E5BD0), Color::hex(0xFFE08A), Color::hex(0xE0679A), Color::hex(0xE9A93A)}};
    for (int i = 0; i < 4; ++i) {
        writePng(wheel(tiers[i].a, tiers[i].b, tiers[i].c, tiers[i].rim),
                 context.outputDir / ("turntable/turntable" + std::to_string(i + 1) + ".png"));
    }
    writePng(shine(), context.outputDir / "turntable/shan.png");
}

} // namespace art
