/*
 * Fills contours with antialiasing by the non-zero winding rule. fillContours() collects the edges
 * and their bounding box, clips the box to the target's bounds, and hands over to fillRectangle()
 * for a single axis-aligned rectangle or to fill() for other shapes. Both sample each pixel row on
 * a few horizontal lines and measure the covered width exactly along each, so they must keep to
 * the same sampling and rounding for a rectangle to look alike on either path.
 */
#include "engine/render/PolygonRasterizer.h"

#include "engine/render/PixelOps.h"
#include "engine/render/WidePixel.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// Row y is sampled at y + 0.125, 0.375, 0.625 and 0.875, so a fully covered pixel adds up to 4
// before the division by kSubRows.
constexpr int kSubRows = 4;

struct Edge {
    float x0, y0, x1, y1; // y0 < y1
    // +1 where the contour runs towards larger y, -1 where it runs back; the end points are
    // swapped in the second case to keep y0 the smaller.
    int winding;
    // Horizontal edges are never stored, so the divisor is not zero.
    [[nodiscard]] float xAt(float y) const { return x0 + (y - y0) * (x1 - x0) / (y1 - y0); }
};

struct Crossing {
    float x;
    int winding;
};

// Per-row coverage in sub-row units: area[x] is coverage added to one pixel, delta[] a
// running sum for whole pixels between span ends.
class RowCoverage {
public:
    // The spare slots take spans that end exactly at x1: their end pixel is x1 itself, which
    // flush() clears but does not emit.
    RowCoverage(int x0, int x1)
        : m_x0(x0), m_x1(x1), m_area(std::size_t(x1 - x0) + 1, 0.0f),
          m_delta(std::size_t(x1 - x0) + 2, 0.0f) {}

    // A span from 2.25 to 5.5 adds 0.75 to area[2] and 0.5 to area[5], and puts +1 at delta[3] and
    // -1 at delta[5], so the running sum counts pixels 3 and 4 as whole. The total is 3.25, the
    // span's width, with no loop over the inner pixels.
    void addSpan(float xa, float xb) {
        xa = std::clamp(xa, float(m_x0), float(m_x1));
        xb = std::clamp(xb, float(m_x0), float(m_x1));
        if (!(xb > xa)) {
            return;
        }
        int ia = int(std::floor(xa));
        int ib = int(std::floor(xb));
        m_touched0 = std::min(m_touched0, ia);
        m_touched1 = std::max(m_touched1, ib + 1);
        if (ia == ib) {
            m_area[ia - m_x0] += xb - xa;
            return;
        }
        m_area[ia - m_x0] += float(ia + 1) - xa;
        m_delta[ia + 1 - m_x0] += 1.0f;
        m_delta[ib - m_x0] -= 1.0f;
        m_area[ib - m_x0] += xb - float(ib);
    }

    // Calls emit(x, coverage 0..256) for each touched pixel, then clears the row.
    template <class Emit> void flush(Emit&& emit) {
        float running = 0;
        for (int x = m_touched0; x < m_touched1; ++x) {
            std::size_t i = std::size_t(x - m_x0);
            running += m_delta[i];
            float coverage = std::min(1.0f, (running + m_area[i]) / kSubRows);
            // Only touched slots are reset, which leaves the buffers all zero for the next row
            // without sweeping its full width.
            m_area[i] = 0;
            m_delta[i] = 0;
            if (coverage > 0 && x < m_x1) {
                emit(x, std::uint32_t(coverage * 256.0f + 0.5f));
            }
        }
        // An inverted range means nothing is touched: the next addSpan() narrows it by min and
        // max, and a flush() without spans loops over nothing.
        m_touched0 = m_x1;
        m_touched1 = m_x0;
    }

private:
    int m_x0;
    int m_x1;
    std::vector<float> m_area;
    std::vector<float> m_delta;
    // Initialised from m_x1 and m_x0, so those two must stay declared above.
    int m_touched0 = m_x1;
    int m_touched1 = m_x0;
};

template <bool kMasked, bool kStencil>
void fill(const RasterTarget& target, std::vector<Edge>& edges, const PixelRect& box,
          std::uint32_t color) {
    // Sorting by upper end lets one index feed the active list as the sample lines move down. The
    // list holds pointers into this vector, so it must not be reordered or grown from here on.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    RowCoverage row(box.x0, box.x1);
    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    std::size_t next = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int s = 0; s < kSubRows; ++s) {
            const float sy = float(y) + (float(s) + 0.5f) / kSubRows;
            while (next < edges.size() && edges[next].y0 <= sy) {
                active.push_back(&edges[next++]);
            }
            // An edge counts for y0 <= sy < y1. With the end left out, a vertex shared by two
            // edges on a sample line is crossed once and not twice.
            std::erase_if(active, [&](const Edge* e) { return e->y1 <= sy; });
            crossings.clear();
            for (const Edge* e : active) {
                if (e->y0 <= sy) {
                    crossings.push_back({e->xAt(sy), e->winding});
                }
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            // Two contours turning the same way may cross at 0, 2, 4 and 6 with windings +1, +1,
            // -1, -1: the sum runs 1, 2, 1, so 0 to 6 is filled without a gap. Were the second
            // turned the other way, the sum would be 0 between 2 and 4, leaving a hole.
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].winding;
                if (winding != 0) {
                    row.addSpan(crossings[i].x, crossings[i + 1].x);
                }
            }
        }
        const std::size_t rowStart = std::size_t(y) * target.width;
        row.flush([&](int x, std::uint32_t coverage) {
            std::size_t index = rowStart + x;
            // The colour is premultiplied, so coverage scales all four channels, alpha included.
            std::uint32_t src = coverage >= 256 ? color : pixel::scale(color, coverage);
            plot<kMasked, kStencil>(target, index, src);
        });
    }
}

// The sides of a rectangle along the axes, or nothing for any other contour list.
struct AxisRectangle {
    float x0, y0, x1, y1;
};
// Accepts either vertex order, since a lone contour fills the same whichever way it turns. The
// comparisons are exact, so a slightly tilted rectangle goes to the general fill.
std::optional<AxisRectangle> axisRectangle(std::span<const std::vector<Vec2>> contours) {
    if (contours.size() != 1 || contours[0].size() != 4) {
        return std::nullopt;
    }
    const std::vector<Vec2>& p = contours[0];
    const bool across =
        p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    const bool down = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!across && !down) {
        return std::nullopt;
    }
    // Points 0 and 2 are opposite corners in both orders.
    return AxisRectangle{std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y),
                         std::max(p[0].x, p[2].x), std::max(p[0].y, p[2].y)};
}

// A rectangle along the axes, row by row, with the coverage the scanline fill gives it
// (sub-rows inside the rectangle's height, the exact share of the side pixels across,
// summed in the same order) and the pixels between its sides filled as one run.
template <bool kMasked, bool kStencil>
void fillRectangle(const RasterTarget& target, const AxisRectangle& r, const PixelRect& box,
                   std::uint32_t color) {
    const float xa = std::clamp(r.x0, float(box.x0), float(box.x1));
    const float xb = std::clamp(r.x1, float(box.x0), float(box.x1));
    if (!(xb > xa)) {
        return;
    }
    const int ia = int(std::floor(xa));
    const int ib = int(std::floor(xb));
    for (int y = box.y0; y < box.y1; ++y) {
        int subRows = 0;
        for (int s = 0; s < kSubRows; ++s) {
            const float sy = float(y) + (float(s) + 0.5f) / kSubRows;
            // The same half-open test as for edges. A rectangle from y = 2.5 to 4 catches two of
            // row 2's four lines, so its inner pixels there get coverage 0.5, or 128 of 256.
            subRows += r.y0 <= sy && sy < r.y1;
        }
        if (subRows == 0) {
            continue;
        }
        const std::size_t rowStart = std::size_t(y) * target.width;
        auto emit = [&](int x, float area) {
            const float coverage = std::min(1.0f, area / kSubRows);
            if (coverage > 0 && x < box.x1) {
                const auto c = std::uint32_t(coverage * 256.0f + 0.5f);
                plot<kMasked, kStencil>(target, rowStart + x,
                                        c >= 256 ? color : pixel::scale(color, c));
            }
        };
        // Adds the share once per sub-row instead of multiplying, because float rounding could
        // otherwise differ from RowCoverage in the last bit.
        auto summed = [&](float share) {
            float area = 0;
            for (int s = 0; s < subRows; ++s) {
                area += share;
            }
            return area;
        };
        if (ia == ib) {
            emit(ia, summed(xb - xa));
            continue;
        }
        emit(ia, summed(float(ia + 1) - xa));
        const int runEnd = std::min(ib, box.x1);
        // The run can be blended in one go only when each pixel has full coverage and no mask or
        // stencil has a say; otherwise the pixels go through plot() one by one.
        if (subRows == kSubRows && !kMasked && !kStencil) {
            wide::overRow(target.pixels + rowStart + ia + 1, std::max(0, runEnd - ia - 1), color);
        } else {
            for (int x = ia + 1; x < runEnd; ++x) {
                emit(x, float(subRows));
            }
        }
        // When the right side falls on a pixel boundary this share is 0 and emit() draws nothing;
        // its x < box.x1 test also stops a write past the box.
        emit(ib, summed(xb - float(ib)));
    }
}

} // namespace

// Returns the clipped box that may have changed, which can be larger than the painted area, or an
// empty one when nothing is drawn.
PixelRect fillContours(const RasterTarget& target, std::span<const std::vector<Vec2>> contours,
                       std::uint32_t premultipliedColor) {
    if (premultipliedColor == 0 || target.bounds.empty()) {
        return {};
    }
    std::vector<Edge> edges;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const std::vector<Vec2>& contour : contours) {
        if (contour.size() < 3) {
            continue;
        }
        for (std::size_t i = 0; i < contour.size(); ++i) {
            Vec2 a = contour[i];
            Vec2 b = contour[(i + 1) % contour.size()];
            // Each vertex comes up as `a` once, so a NaN or infinity in a contour used here
            // rejects the whole shape before any pixel is touched.
            if (!std::isfinite(a.x) || !std::isfinite(a.y)) {
                return {};
            }
            if (first) {
                minX = maxX = a.x;
                minY = maxY = a.y;
                first = false;
            }
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
            // No sample line can cross a horizontal edge, but its points have already counted
            // towards the bounds.
            if (a.y == b.y) {
                continue;
            }
            if (a.y < b.y) {
                edges.push_back({a.x, a.y, b.x, b.y, 1});
            } else {
                edges.push_back({b.x, b.y, a.x, a.y, -1});
            }
        }
    }
    if (edges.empty()) {
        return {};
    }
    // Compares as floats before converting, because casting a float outside int's range is
    // undefined.
    auto clampTo = [](float v, int lo, int hi) {
        return v <= float(lo) ? lo : v >= float(hi) ? hi : int(v);
    };
    // The far ends are exclusive and carry a spare pixel: a shape reaching x = 5.5 gives an end of
    // 7, and pixel 6 simply receives no coverage.
    const PixelRect box =
        PixelRect{clampTo(std::floor(minX), target.bounds.x0, target.bounds.x1),
                  clampTo(std::floor(minY), target.bounds.y0, target.bounds.y1),
                  clampTo(std::ceil(maxX) + 1, target.bounds.x0, target.bounds.x1),
                  clampTo(std::ceil(maxY) + 1, target.bounds.y0, target.bounds.y1)};
    if (box.empty()) {
        return {};
    }
    if (const std::optional<AxisRectangle> rectangle = axisRectangle(contours)) {
        // A stencil takes precedence: when one is set, the clip mask is not selected, here and in
        // the general fill below.
        if (target.stencil != nullptr) {
            fillRectangle<false, true>(target, *rectangle, box, premultipliedColor);
        } else if (target.clipMask != nullptr) {
            fillRectangle<true, false>(target, *rectangle, box, premultipliedColor);
        } else {
            fillRectangle<false, false>(target, *rectangle, box, premultipliedColor);
        }
    } else if (target.stencil != nullptr) {
        fill<false, true>(target, edges, box, premultipliedColor);
    } else if (target.clipMask != nullptr) {
        fill<true, false>(target, edges, box, premultipliedColor);
    } else {
        fill<false, false>(target, edges, box, premultipliedColor);
    }
    return box;
}

} // namespace engine
