/*
 * Finds which pixels must be redrawn by comparing two recorded frames command by command. Each
 * differing pair gives two node-space boxes, old and new, which are mapped to pixels, cut to the
 * viewport and merged into a growing set of separate areas. The comparison works by position in
 * the lists, so it gives up and returns the whole viewport as soon as the two no longer line up.
 */
#include "engine/render/Damage.h"

#include "engine/render/DrawList.h"
#include "engine/text/Font.h"

#include <cmath>

namespace engine {

namespace {

PixelRect united(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Node-space bounds of what a drawing call may cover.
Rect nodeBounds(const DrawList& list, const DrawList::Command& c) {
    using Kind = DrawList::Command::Kind;
    switch (c.kind) {
    case Kind::Image:
        return c.destination;
    case Kind::FillPolygon:
    case Kind::StrokePolygon: {
        std::span<const Vec2> points = list.points(c);
        if (points.empty()) {
            return {};
        }
        Rect box{points[0], {0, 0}};
        for (Vec2 p : points) {
            box = box.united(Rect{p, {0, 0}});
        }
        const float half = c.kind == Kind::StrokePolygon ? c.size * 0.5f : 0;
        return {box.minX() - half, box.minY() - half, box.size.width + 2 * half,
                box.size.height + 2 * half};
    }
    case Kind::Text: {
        // From a font size before the line to one after it, and one and a half above the
        // baseline to one below: more than any glyph reaches.
        const float width = Font::instance().lineWidth(std::string_view(c.text), c.size);
        return {c.baseline.x - c.size, c.baseline.y - c.size, width + 2 * c.size, 2.5f * c.size};
    }
    default:
        return {};
    }
}

PixelRect pixelBounds(const DrawList& list, const DrawList::Command& c, const Viewport& viewport) {
    const Rect box = (viewport.worldToPixels() * c.toWorld).apply(nodeBounds(list, c));
    // Bounds that are infinite or NaN cannot be turned into pixels, so the call counts as covering
    // everything.
    if (!std::isfinite(box.minX()) || !std::isfinite(box.minY()) || !std::isfinite(box.maxX()) ||
        !std::isfinite(box.maxY())) {
        return {0, 0, viewport.pixelWidth, viewport.pixelHeight};
    }
    // Clamps while still in float, because converting a float beyond the range of int is
    // undefined. The limits lie one pixel outside the viewport, so the final intersection still
    // cuts correctly.
    auto at = [](float v, int high) { return int(std::clamp(v, -1.0f, float(high) + 1)); };
    // Rounds outwards, then adds the margin: a box from 10.3 to 20.2 becomes pixels 9 to 22.
    const PixelRect pixels{at(std::floor(box.minX()) - 1, viewport.pixelWidth),
                           at(std::floor(box.minY()) - 1, viewport.pixelHeight),
                           at(std::ceil(box.maxX()) + 1, viewport.pixelWidth),
                           at(std::ceil(box.maxY()) + 1, viewport.pixelHeight)};
    return pixels.intersected({0, 0, viewport.pixelWidth, viewport.pixelHeight});
}

// Adds a rectangle to the areas, merging it with every area it touches or nearly touches
// (the merged area may reach others in turn).
void addArea(std::vector<PixelRect>& areas, PixelRect rect) {
    constexpr int kNear = 16; // pixels: closer areas redraw more cheaply as one
    if (rect.empty()) {
        return;
    }
    // Each merge enlarges the rectangle, so the search starts again from the first area, which may
    // now be in reach. The break is also needed because erase() invalidates the iterator. Every
    // repeat removes one area, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = areas.begin(); it != areas.end(); ++it) {
            // An area ending at x = 10 grows to 26, so a rectangle starting at 20 in the same rows
            // joins it.
            const PixelRect grown{it->x0 - kNear, it->y0 - kNear, it->x1 + kNear, it->y1 + kNear};
            if (!grown.intersected(rect).empty()) {
                rect = united(rect, *it);
                areas.erase(it);
                merged = true;
                break;
            }
        }
    }
    areas.push_back(rect);
}

} // namespace

std::vector<PixelRect> changedAreas(const DrawList& frame, const DrawList& shown,
                                    const Viewport& viewport) {
    using Kind = DrawList::Command::Kind;
    const std::vector<PixelRect> whole{{0, 0, viewport.pixelWidth, viewport.pixelHeight}};
    const std::vector<DrawList::Command>& now = frame.commands();
    const std::vector<DrawList::Command>& before = shown.commands();
    if (now.size() != before.size()) {
        return whole;
    }
    std::vector<PixelRect> areas;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const DrawList::Command& a = now[i];
        const DrawList::Command& b = before[i];
        if (a.kind != b.kind) {
            return whole;
        }
        // Command equality compares point counts but not coordinates, so those are compared here.
        // The count goes first because std::equal reads as many points from the second range as
        // the first one holds.
        const bool samePoints =
            a.pointCount == b.pointCount &&
            std::equal(frame.points(a).begin(), frame.points(a).end(), shown.points(b).begin());
        if (a == b && samePoints) {
            continue;
        }
        // A changed clip command alters what other draws show, which no bounds of its own could
        // describe.
        if (a.kind == Kind::BeginStencil || a.kind == Kind::EndStencil || a.kind == Kind::PopClip) {
            return whole;
        }
        // The old place needs redrawing as well as the new one, or a moved node would leave its
        // former picture behind.
        addArea(areas, pixelBounds(frame, a, viewport));
        addArea(areas, pixelBounds(shown, b, viewport));
    }
    if (areas.size() > kMostChangedAreas) {
        PixelRect all;
        for (const PixelRect& area : areas) {
            all = united(all, area);
        }
        return {all};
    }
    return areas;
}

} // namespace engine
