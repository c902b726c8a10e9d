/*
 * Paints flat-style shapes onto a canvas by handing Canvas::fill a bounding box, a signed distance
 * function that is negative inside the shape, and a colour or gradient. The distances come from
 * shape:: and are reshaped with abs, min and max into bands, unions and cut-outs. Larger pieces
 * such as buttonBody, coin and miniCard stack the simple shapes from back to front, so the order
 * of their calls is the order of the layers. Nothing is kept between calls; the canvas holds the
 * whole result.
 */
#include "Painter.h"

#include "Palette.h"

#include <cmath>

namespace art::paint {

using shape::Point;

Canvas::Paint vertical(Color top, Color bottom, float y0, float y1) {
    // Heights under one pixel count as one, so equal y0 and y1 don't divide by zero. With y0 10
    // and y1 30, a pixel at y 15 gets a mix of 0.25.
    return [=](float, float y) { return mix(top, bottom, (y - y0) / std::max(1.0f, y1 - y0)); };
}

Canvas::Paint radial(Color inner, Color outer, float cx, float cy, float r) {
    return [=](float x, float y) { return mix(inner, outer, shape::length(x - cx, y - cy) / r); };
}

void roundRect(Canvas& c, float cx, float cy, float w, float h, float r, const Canvas::Paint& p) {
    // The box reaches one pixel past the shape to leave room for its soft edge. The distance
    // function takes half sizes, hence w / 2 and h / 2.
    c.fill(
        cx - w / 2 - 1, cy - h / 2 - 1, cx + w / 2 + 1, cy + h / 2 + 1,
        [=](float x, float y) { return shape::roundRect(x, y, cx, cy, w / 2, h / 2, r); }, p);
}

void roundRect(Canvas& c, float cx, float cy, float w, float h, float r, Color color) {
    roundRect(c, cx, cy, w, h, r, [color](float, float) { return color; });
}

void roundRectStroke(Canvas& c, float cx, float cy, float w, float h, float r, float width,
                     Color color) {
    c.fill(
        cx - w / 2 - width, cy - h / 2 - width, cx + w / 2 + width, cy + h / 2 + width,
        [=](float x, float y) {
            // The absolute distance folds inside and outside together, giving a band centred on
            // the edge. For width 2, a point 0.5 from the edge gives -0.5 and is inside; one 1.5
            // away gives 0.5 and is outside.
            return std::abs(shape::roundRect(x, y, cx, cy, w / 2, h / 2, r)) - width / 2;
        },
        color);
}

void softShadow(Canvas& c, float cx, float cy, float w, float h, float r, float blur, Color color) {
    // The box grows by the blur on each side so the fading edge isn't cut off straight.
    c.fill(
        cx - w / 2 - blur, cy - h / 2 - blur, cx + w / 2 + blur, cy + h / 2 + blur,
        [=](float x, float y) { return shape::roundRect(x, y, cx, cy, w / 2, h / 2, r); }, color,
        blur);
}

void circle(Canvas& c, float cx, float cy, float r, const Canvas::Paint& p) {
    c.fill(
        cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
        [=](float x, float y) { return shape::circle(x, y, cx, cy, r); }, p);
}

void circle(Canvas& c, float cx, float cy, float r, Color color) {
    circle(c, cx, cy, r, [color](float, float) { return color; });
}

void ring(Canvas& c, float cx, float cy, float r, float width, Color color) {
    c.fill(
        cx - r - width, cy - r - width, cx + r + width, cy + r + width,
        [=](float x, float y) { return std::abs(shape::circle(x, y, cx, cy, r)) - width / 2; },
        color);
}

// Needs at least one point, since shape::polygon reads the first one. The box is gathered from the
// corners and widened by the softness; the lambda refers to the caller's list instead of copying
// it.
void polygon(Canvas& c, const std::vector<Point>& points, Color color, float softness) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const float m = softness + 1;
    c.fill(
        x0 - m, y0 - m, x1 + m, y1 + m,
        [&points](float x, float y) { return shape::polygon(x, y, points); }, color, softness);
}

void line(Canvas& c, Point a, Point b, float width, Color color) {
    const float r = width / 2;
    c.fill(
        std::min(a.x, b.x) - r - 1, std::min(a.y, b.y) - r - 1, std::max(a.x, b.x) + r + 1,
        std::max(a.y, b.y) + r + 1, [=](float x, float y) { return shape::segment(x, y, a, b, r); },
        color);
}

void gloss(Canvas& c, float cx, float cy, float w, float h, float r, float strength) {
    const float top = cy - h / 2;
    c.fill(
        cx - w / 2, top, cx + w / 2, cy,
        [=](float x, float y) {
            // The larger of the two distances keeps only their overlap: the shape inset by 3
            // pixels, and the part above 42% of its height.
            return std::max(shape::roundRect(x, y, cx, cy, w / 2 - 3, h / 2 - 3, r - 2),
                            y - (top + h * 0.42f));
        },
        [=](float, float y) {
            // Alpha would reach zero at 45% of the height, just below the cut at 42%, so about 7%
            // of the strength is left there.
            return palette::kWhite.withAlpha(strength * (1 - (y - top) / (h * 0.45f)));
        });
}

void buttonBody(Canvas& c, float cx, float cy, float w, float h, float r, Color face, Color dark,
                bool pressed) {
    // For h 60, a raised button has a lip of 4.2 and a face 53.8 high starting 29 above cy.
    // Pressed, the lip is 2, the face is 56 high and starts 27 above cy, so it appears to sink.
    const float lip = pressed ? 2.0f : std::max(3.0f, h * 0.07f);
    const float bodyH = h - lip - 2;
    const float top = cy - h / 2 + 1 + (pressed ? lip : 0);
    softShadow(c, cx, cy + 2, w - 2, h - 2, r, 3, palette::kShadow);
    roundRect(c, cx, top + bodyH / 2 + lip, w - 2, bodyH, r, dark);
    const Color upper = pressed ? face : face.lighter(0.18f);
    const Color lower = pressed ? face.lighter(-0.08f) : face;
    roundRect(c, cx, top + bodyH / 2, w - 2, bodyH, r, vertical(upper, lower, top, top + bodyH));
    // Half a lip lower and one lip taller than the face, so the outline wraps face and lip
    // together.
    roundRectStroke(c, cx, top + bodyH / 2 + lip / 2, w - 2, bodyH + lip, r, 2,
                    dark.lighter(-0.25f));
    gloss(c, cx, top + bodyH / 2, w - 6, bodyH - 4, r - 2, pressed ? 0.15f : 0.3f);
}

// Picks a distance function for the pip, then fills once at the end. Values other than 1, 2 and 4
// draw the club, so d is always set.
void suit(Canvas& c, int suit, float cx, float cy, float size, Color color) {
    const float top = cy - size / 2;
    const float bottom = cy + size / 2;
    const float half = size / 2;
    Canvas::Distance d;
    switch (suit) {
    case 2: // heart
        d = [=](float x, float y) { return shape::heart(x, y, cx, bottom, size); };
        break;
    case 4: // diamond
        d = [=](float x, float y) {
            return shape::polygon(
                x, y, {{cx, top}, {cx + half * 0.78f, cy}, {cx, bottom}, {cx - half * 0.78f, cy}});
        };
        break;
    case 1: // spade: an upside-down heart on a flared stem
        d = [=](float x, float y) {
            const float hs = size * 0.8f;
            // Mirrors y so the heart's tip lands on top: at y = top the heart sees top + hs, its
            // tip. Its lobes end at 80% of the size.
            const float body = shape::heart(x, 2 * top + hs - y, cx, top + hs, hs);
            const float stem = shape::polygon(
                x, y, {{cx, cy}, {cx + size * 0.2f, bottom}, {cx - size * 0.2f, bottom}});
            return std::min(body, stem);
        };
        break;
    default: { // club: three leaves on a flared stem
        const float r = size * 0.215f;
        d = [=](float x, float y) {
            const float a = shape::circle(x, y, cx, top + r + 1, r);
            const float b = shape::circle(x, y, cx - r * 1.15f, cy + r * 0.15f, r);
            const float e = shape::circle(x, y, cx + r * 1.15f, cy + r * 0.15f, r);
            // Closes the gap that the three leaves leave between them.
            const float core = shape::circle(x, y, cx, cy - r * 0.1f, r * 0.6f);
            const float stem = shape::polygon(
                x, y,
                {{cx, cy - size * 0.05f}, {cx + size * 0.2f, bottom}, {cx - size * 0.2f, bottom}});
            return std::min({a, b, e, core, stem});
        };
        break;
    }
    }
    // The heart is wider than its size, so the box extends a full size to each side, not half.
    c.fill(cx - size, top - 2, cx + size, bottom + 2, d, color);
}

void star(Canvas& c, float cx, float cy, float outer, Color fill, Color light, Color outline,
          float outlineWidth) {
    // The lower tips reach only about 0.81 of outer below the centre, so the star moves down to
    // look centred. With outer 100 it spans 94 above cy to about 87 below.
    const auto points = shape::starPoints(cx, cy + outer * 0.06f, outer, outer * 0.48f, 5);
    const float m = outer + outlineWidth + 2;
    // Subtracting outlineWidth grows the star; the next fill covers the middle and leaves the rim.
    c.fill(
        cx - m, cy - m, cx + m, cy + m,
        [&](float x, float y) { return shape::polygon(x, y, points) - outlineWidth; }, outline);
    c.fill(
        cx - m, cy - m, cx + m, cy + m,
        [&](float x, float y) { return shape::polygon(x, y, points); },
        vertical(light, fill, cy - outer, cy + outer * 0.6f));
    // A lighter left half gives the flat star a little relief.
    c.fill(
        cx - m, cy - m, cx, cy + m,
        [&](float x, float y) { return std::max(shape::polygon(x, y, points) + 1.5f, x - cx); },
        palette::kWhite.withAlpha(0.18f));
}

// For r 50, the brown disc of 48 under a face of 45 leaves a 3 pixel rim, and the first disc, 4
// lower, shows as a thick bottom edge.
void coin(Canvas& c, float cx, float cy, float r) {
    circle(c, cx, cy + r * 0.08f, r, palette::kGoldDark);
    circle(c, cx, cy, r * 0.96f, palette::kBrown);
    circle(c, cx, cy, r * 0.9f, vertical(palette::kGoldLight, palette::kGold, cy - r, cy + r));
    ring(c, cx, cy, r * 0.66f, std::max(1.5f, r * 0.08f), palette::kGoldDark.withAlpha(0.8f));
    star(c, cx, cy, r * 0.42f, palette::kGoldDark, palette::kGold, palette::kGoldDark, 0);
    c.fill(
        cx - r, cy - r, cx + r, cy,
        [=](float x, float y) {
            // Cutting out a disc shifted right and down leaves a crescent of shine at the upper
            // left.
            return std::max(shape::circle(x, y, cx, cy, r * 0.84f),
                            -shape::circle(x, y, cx + r * 0.2f, cy + r * 0.25f, r * 0.9f));
        },
        palette::kWhite.withAlpha(0.45f));
}

void miniCard(Canvas& c, float cx, float cy, float w, float h, Color face, Color edge) {
    const float r = std::max(3.0f, w * 0.14f);
    softShadow(c, cx + 1, cy + 2, w, h, r, 2, palette::kShadow);
    roundRect(c, cx, cy, w, h, r, edge);
    // Three pixels smaller in total, so 1.5 pixels of edge colour show on each side.
    roundRect(c, cx, cy, w - 3, h - 3, r - 1, face);
}

} // namespace art::paint
