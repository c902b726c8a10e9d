/*
 * Draws small symbols, picked by name, straight onto a canvas the caller owns. Each symbol is
 * built from simple shapes whose offsets are fractions of half the icon size, so it scales as a
 * whole around its centre. Curved strokes go through one arc helper, and a second helper with the
 * same angle convention finds the point on that arc where an arrowhead belongs. Later shapes cover
 * earlier ones, so the order of the calls within a symbol matters. The caller's colour fills the
 * main body, while accents, and the coin and star entirely, keep fixed palette colours.
 */
#include "Icons.h"

#include "Painter.h"
#include "Palette.h"

#include <cmath>

namespace art {

namespace {

using shape::Point;
constexpr float kPi = 3.14159265f;

// An arc of radius r from angle a0 to a1 (degrees, clockwise from the top), `w` thick.
void arc(Canvas& c, float cx, float cy, float r, float w, float a0, float a1, Color color) {
    // The stroke reaches only w / 2 beyond the radius; the other half of w is room for its soft
    // edge.
    c.fill(
        cx - r - w, cy - r - w, cx + r + w, cy + r + w,
        [=](float x, float y) {
            // Swapping the usual arguments and negating y, which grows downwards, puts 0 at the
            // top and makes angles grow clockwise, from -180 to 180.
            float a = std::atan2(x - cx, -(y - cy)) * 180 / kPi;
            // Brings the angle into the turn that starts at a0. For an arc from 180 to 360 the
            // leftmost point comes out as -90 and becomes 270, inside the arc. Only one turn is
            // added, so a0 must not exceed 180.
            if (a < a0) {
                a += 360;
            }
            const float ring = std::abs(shape::circle(x, y, cx, cy, r)) - w / 2;
            if (a <= a1) {
                return ring;
            }
            // In the gap between the ends the nearest part is one of two discs as wide as the
            // stroke, which gives the arc round ends.
            auto end = [&](float deg) {
                const float rad = deg * kPi / 180;
                return shape::circle(x, y, cx + r * std::sin(rad), cy - r * std::cos(rad), w / 2);
            };
            return std::min(end(a0), end(a1));
        },
        color);
}

// Uses the angles of arc, so the same centre, radius and degrees land on the middle of its stroke:
// 90 degrees gives the point r to the right of the centre.
Point polar(float cx, float cy, float r, float deg) {
    const float rad = deg * kPi / 180;
    return {cx + r * std::sin(rad), cy - r * std::cos(rad)};
}

} // namespace

// Offsets are in units of s, half the size, so a factor of 1 reaches the icon's edge; w is the
// common stroke width. At size 100 they are 50 and 13.
void drawIcon(Canvas& c, std::string_view name, float cx, float cy, float size, Color color) {
    const float s = size / 2;
    const float w = size * 0.13f;
    if (name == "pause") {
        paint::roundRect(c, cx - s * 0.33f, cy, s * 0.34f, s * 1.3f, s * 0.08f, color);
        paint::roundRect(c, cx + s * 0.33f, cy, s * 0.34f, s * 1.3f, s * 0.08f, color);
    } else if (name == "play" || name == "next") {
        paint::polygon(c,
                       {{cx - s * 0.45f, cy - s * 0.65f},
                        {cx + s * 0.65f, cy},
                        {cx - s * 0.45f, cy + s * 0.65f}},
                       color);
        if (name == "next") {
            // The bar spans 0.63 to 0.81 of s and so touches the triangle's tip at 0.65.
            paint::roundRect(c, cx + s * 0.72f, cy, s * 0.18f, s * 1.2f, 2, color);
        }
    } else if (name == "undo" || name == "replay") {
        const float r = s * 0.58f;
        if (name == "undo") {
            // The arc leaves a gap of 90 degrees at the lower left, from 150 round to 240, which
            // is the same as -120. The arrowhead sits at the start of the arc, so a change of
            // centre, radius or start angle must be made in both calls.
            arc(c, cx + s * 0.05f, cy + s * 0.1f, r, w, -120, 150, color);
            const Point tip = polar(cx + s * 0.05f, cy + s * 0.1f, r, -120);
            paint::polygon(c,
                           {{tip.x - s * 0.42f, tip.y - s * 0.05f},
                            {tip.x + s * 0.2f, tip.y - s * 0.42f},
                            {tip.x + s * 0.18f, tip.y + s * 0.3f}},
                           color);
        } else {
            // Here the gap is 70 degrees across the top, from 330 round to 40, with the head on
            // its right-hand side.
            arc(c, cx, cy, r, w, 40, 330, color);
            const Point tip = polar(cx, cy, r, 40);
            paint::polygon(c,
                           {{tip.x - s * 0.35f, tip.y - s * 0.25f},
                            {tip.x + s * 0.35f, tip.y - s * 0.32f},
                            {tip.x + s * 0.05f, tip.y + s * 0.38f}},
                           color);
        }
    } else if (name == "wild") {
        paint::roundRect(c, cx, cy, s * 1.2f, s * 1.6f, s * 0.18f, color);
        paint::star(c, cx, cy, s * 0.45f, palette::kGold, palette::kGoldLight, palette::kGoldDark,
                    1);
    } else if (name == "addcards") {
        // The rear card is fainter and drawn first, so the front one overlaps it and the two
        // remain distinct. The two bars after them cross at the front card's centre to form a
        // plus.
        paint::roundRect(c, cx - s * 0.2f, cy + s * 0.05f, s * 1.0f, s * 1.4f, s * 0.15f,
                         color.withAlpha(0.6f));
        paint::roundRect(c, cx + s * 0.1f, cy - s * 0.05f, s * 1.0f, s * 1.4f, s * 0.15f, color);
        paint::roundRect(c, cx + s * 0.1f, cy - s * 0.05f, s * 0.6f, s * 0.16f, 1,
                         palette::kGreenDark);
        paint::roundRect(c, cx + s * 0.1f, cy - s * 0.05f, s * 0.16f, s * 0.6f, 1,
                         palette::kGreenDark);
    } else if (name == "signin") {
        paint::roundRect(c, cx, cy + s * 0.1f, s * 1.5f, s * 1.3f, s * 0.18f, color);
        paint::roundRect(c, cx, cy - s * 0.38f, s * 1.5f, s * 0.34f, s * 0.12f,
                         palette::kRedButton);
        for (int i = 0; i < 2; ++i) {
            paint::roundRect(c, cx + (i ? 1 : -1) * s * 0.4f, cy - s * 0.6f, s * 0.14f, s * 0.36f,
                             2, color);
        }
        // The tick's two strokes share their lower point; move it in both calls or the tick breaks
        // apart.
        paint::line(c, {cx - s * 0.35f, cy + s * 0.2f}, {cx - s * 0.05f, cy + s * 0.48f}, w,
                    palette::kGreenDark);
        paint::line(c, {cx - s * 0.05f, cy + s * 0.48f}, {cx + s * 0.42f, cy - s * 0.05f}, w,
                    palette::kGreenDark);
    } else if (name == "task") {
        paint::roundRect(c, cx, cy + s * 0.05f, s * 1.3f, s * 1.6f, s * 0.15f, color);
        paint::roundRect(c, cx, cy - s * 0.72f, s * 0.6f, s * 0.3f, s * 0.1f, palette::kGoldDark);
        for (int i = 0; i < 3; ++i) {
            // The rows fall at -0.3, 0.08 and 0.46 of s from the centre, each a bullet with a line
            // of text beside it.
            const float y = cy - s * 0.3f + i * s * 0.38f;
            paint::circle(c, cx - s * 0.35f, y, s * 0.09f, palette::kGreenDark);
            paint::roundRect(c, cx + s * 0.15f, y, s * 0.62f, s * 0.12f, 2, palette::kGreyDark);
        }
    } else if (name == "rank") {
        // A trophy cup.
        c.fill(
            cx - s, cy - s, cx + s, cy + s,
            [=](float x, float y) {
                // The larger of two distances keeps only what lies in both shapes: the part of the
                // circle above a level line just below the centre. That gives the bowl its flat
                // bottom.
                return std::max(shape::circle(x, y, cx, cy - s * 0.45f, s * 0.62f),
                                y - (cy + s * 0.05f) + 0 * x);
            },
            color);
        // Squares off the bowl from its widest level upwards, where the circle would close in
        // again.
        paint::polygon(c,
                       {{cx - s * 0.62f, cy - s * 0.45f},
                        {cx + s * 0.62f, cy - s * 0.45f},
                        {cx + s * 0.62f, cy - s * 0.75f},
                        {cx - s * 0.62f, cy - s * 0.75f}},
                       color);
        // Each handle is the outward half of a small ring centred on the rim: 180 to 360 is the
        // left half, 0 to 180 the right.
        arc(c, cx - s * 0.62f, cy - s * 0.35f, s * 0.25f, w * 0.8f, 180, 360, color);
        arc(c, cx + s * 0.62f, cy - s * 0.35f, s * 0.25f, w * 0.8f, 0, 180, color);
        paint::roundRect(c, cx, cy + s * 0.25f, s * 0.2f, s * 0.5f, 1, color);
        paint::roundRect(c, cx, cy + s * 0.62f, s * 0.9f, s * 0.25f, s * 0.08f, color);
    } else if (name == "map" || name == "home") {
        paint::polygon(c, {{cx, cy - s * 0.8f}, {cx + s * 0.85f, cy}, {cx - s * 0.85f, cy}}, color);
        paint::roundRect(c, cx, cy + s * 0.35f, s * 1.2f, s * 0.8f, 2, color);
        paint::roundRect(c, cx, cy + s * 0.48f, s * 0.34f, s * 0.54f, 2, palette::kBlueDark);
    } else if (name == "lock") {
        // The half ring ends at 0.4 of s on either side, where the two straight legs continue it
        // downwards. The body is drawn after them and hides their lower ends.
        arc(c, cx, cy - s * 0.2f, s * 0.4f, w * 1.1f, -90, 90, color);
        paint::roundRect(c, cx - s * 0.4f, cy - s * 0.05f, w * 1.1f, s * 0.3f, 1, color);
        paint::roundRect(c, cx + s * 0.4f, cy - s * 0.05f, w * 1.1f, s * 0.3f, 1, color);
        paint::roundRect(c, cx, cy + s * 0.35f, s * 1.3f, s * 0.95f, s * 0.15f, color);
        paint::circle(c, cx, cy + s * 0.3f, s * 0.13f, palette::kGreyDark);
        paint::roundRect(c, cx, cy + s * 0.45f, s * 0.1f, s * 0.25f, 1, palette::kGreyDark);
    } else if (name == "clock") {
        paint::circle(c, cx, cy, s * 0.85f, color);
        // The cream face is a smaller disc on top of the coloured one, leaving a rim 0.17 of s
        // wide.
        paint::circle(c, cx, cy, s * 0.68f, palette::kCream);
        paint::line(c, {cx, cy}, {cx, cy - s * 0.48f}, w, palette::kInk);
        paint::line(c, {cx, cy}, {cx + s * 0.35f, cy + s * 0.1f}, w, palette::kInk);
    } else if (name == "gift") {
        paint::roundRect(c, cx, cy + s * 0.25f, s * 1.4f, s * 1.0f, s * 0.1f, color);
        paint::roundRect(c, cx, cy - s * 0.35f, s * 1.6f, s * 0.35f, s * 0.1f, color);
        // The ribbon runs past both the lid and the box, so it has to be drawn after them; the two
        // circles at its top make the bow.
        paint::roundRect(c, cx, cy + 0.05f * s, s * 0.3f, s * 1.5f, 1, palette::kRedButton);
        paint::circle(c, cx - s * 0.28f, cy - s * 0.68f, s * 0.2f, palette::kRedButton);
        paint::circle(c, cx + s * 0.28f, cy - s * 0.68f, s * 0.2f, palette::kRedButton);
    } else if (name == "close") {
        paint::line(c, {cx - s * 0.5f, cy - s * 0.5f}, {cx + s * 0.5f, cy + s * 0.5f}, w * 1.5f,
                    color);
        paint::line(c, {cx + s * 0.5f, cy - s * 0.5f}, {cx - s * 0.5f, cy + s * 0.5f}, w * 1.5f,
                    color);
    } else if (name == "music" || name == "music_off") {
        paint::circle(c, cx - s * 0.4f, cy + s * 0.45f, s * 0.28f, color);
        paint::circle(c, cx + s * 0.45f, cy + s * 0.3f, s * 0.28f, color);
        paint::roundRect(c, cx - s * 0.17f, cy - s * 0.1f, w, s * 1.1f, 1, color);
        paint::roundRect(c, cx + s * 0.68f, cy - s * 0.25f, w, s * 1.1f, 1, color);
        paint::polygon(c,
                       {{cx - s * 0.23f, cy - s * 0.65f},
                        {cx + s * 0.74f, cy - s * 0.8f},
                        {cx + s * 0.74f, cy - s * 0.5f},
                        {cx - s * 0.23f, cy - s * 0.35f}},
                       color);
        // The muted symbol is the whole note with a red stroke on top, so both states keep the
        // same outline.
        if (name == "music_off") {
            paint::line(c, {cx - s * 0.8f, cy - s * 0.8f}, {cx + s * 0.8f, cy + s * 0.8f}, w * 1.3f,
                        palette::kRedButton);
        }
    } else if (name == "coin") {
        paint::coin(c, cx, cy, s * 0.85f);
    } else if (name == "star") {
        paint::star(c, cx, cy, s * 0.9f, palette::kGold, palette::kGoldLight, palette::kBrown,
                    1.5f);
    } else {
        // A name that matches nothing above draws a question mark, so a misspelt name shows up in
        // the picture instead of leaving it blank. The hook ends at about 0.05 of s below the
        // centre, where the short stem begins.
        arc(c, cx, cy - s * 0.3f, s * 0.4f, w, -90, 150, color);
        paint::line(c, {cx, cy + s * 0.05f}, {cx, cy + s * 0.25f}, w, color);
        paint::circle(c, cx, cy + s * 0.6f, w * 0.7f, color);
    }
}

} // namespace art
