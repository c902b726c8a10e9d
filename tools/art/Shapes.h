#pragma once

#include <cmath>
#include <vector>

// Signed distances in pixels (negative inside) of the shapes the pictures are made of.
// Combine with std::min (union), std::max (intersection) and std::max(a, -b) (cut-out).
namespace art::shape {

struct Point {
    float x = 0, y = 0;
};

inline float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

inline float circle(float x, float y, float cx, float cy, float r) {
    return length(x - cx, y - cy) - r;
}

// Axis-aligned ellipse (approximate distance, exact on the axes; good for fills).
inline float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float nx = (x - cx) / rx;
    const float ny = (y - cy) / ry;
    const float k = length(nx, ny);
    return (k - 1.0f) * std::min(rx, ry);
}

// Rectangle centred on (cx, cy) with half sizes (hw, hh) and corner radius r.
inline float roundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - hw + r;
    const float qy = std::abs(y - cy) - hh + r;
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A line from a to b with round ends, `r` thick on each side.
inline float segment(float x, float y, Point a, Point b, float r) {
    const float px = x - a.x, py = y - a.y;
    const float bx = b.x - a.x, by = b.y - a.y;
    const float h = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return length(px - bx * h, py - by * h) - r;
}

// A closed polygon, any winding (even-odd inside test).
inline float polygon(float x, float y, const std::vector<Point>& v) {
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = x - v[i].x, wy = y - v[i].y;
        const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        const bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

// Corners of a star with `points` tips around (cx, cy), the first tip straight up.
inline std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int points,
                                     float turnDegrees = 0) {
    std::vector<Point> v;
    const float pi = 3.14159265f;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = (turnDegrees / 180.0f - static_cast<float>(i) / points) * pi;
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back({cx + r * std::sin(-angle), cy - r * std::cos(angle)});
    }
    return v;
}

// A heart of the given size (width about 1.1 × size) with its bottom tip at (cx, tipY),
// pointing down (y down). Made of two circles and a wedge.
inline float heart(float x, float y, float cx, float tipY, float size) {
    const float r = size * 0.29f;
    const float top = tipY - size;
    const float lobeY = top + r;
    const float d1 = circle(x, y, cx - r * 0.93f, lobeY, r);
    const float d2 = circle(x, y, cx + r * 0.93f, lobeY, r);
    const float wedge = polygon(
        x, y,
        {{cx - r * 1.86f, lobeY + r * 0.25f}, {cx + r * 1.86f, lobeY + r * 0.25f}, {cx, tipY}});
    const float upper =
        polygon(x, y, {{cx - r * 1.3f, lobeY}, {cx + r * 1.3f, lobeY}, {cx, tipY - size * 0.3f}});
    return std::min(std::min(d1, d2), std::min(wedge, upper));
}

} // namespace art::shape
