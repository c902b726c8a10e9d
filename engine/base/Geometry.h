/*
 * Supplies the small value types for positions, areas, transforms and colours that drawing code
 * passes by value. An AffineTransform maps points directly and rectangles through their corners,
 * and transforms chain with operator*, the right-hand one acting first. The types hold plain
 * numbers and own nothing, so copies are independent.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// A point or vector in design units; y points up.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Compares the floats exactly, so values that differ by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    // hypot does not overflow in the squares, as sqrt(x*x + y*y) could for large components.
    [[nodiscard]] float length() const { return std::hypot(x, y); }
    [[nodiscard]] float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle; origin is the lower-left corner.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    [[nodiscard]] constexpr float minX() const { return origin.x; }
    [[nodiscard]] constexpr float minY() const { return origin.y; }
    [[nodiscard]] constexpr float maxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float maxY() const { return origin.y + size.height; }
    [[nodiscard]] constexpr float midX() const { return origin.x + size.width * 0.5f; }
    [[nodiscard]] constexpr float midY() const { return origin.y + size.height * 0.5f; }

    // Edges included, as a touch on a card's border belongs to the card.
    [[nodiscard]] constexpr bool contains(Vec2 p) const {
        // A negative width or height puts the maximum below the minimum, and no point is inside
        // then.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // True when the interiors overlap (touching edges do not count).
    [[nodiscard]] constexpr bool intersects(const Rect& o) const {
        // Strict comparisons keep neighbours apart: for x ranges 0 to 10 and 10 to 20 the test 10
        // < 10 fails.
        return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
    }
    [[nodiscard]] Rect united(const Rect& o) const {
        // An empty rectangle still counts with its corner: the default Rect united with (5, 5, 2,
        // 2) gives (0, 0, 7, 7).
        float x0 = std::min(minX(), o.minX());
        float y0 = std::min(minY(), o.minY());
        float x1 = std::max(maxX(), o.maxX());
        float y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults are the identity, which identity() and a failed inverted() rely on when they
    // return {}.
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    [[nodiscard]] constexpr Vec2 apply(Vec2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // The transform that applies `inner` first, then this one.
    [[nodiscard]] constexpr AffineTransform operator*(const AffineTransform& inner) const {
        // The inner translation goes through this transform's linear part. Scaling by 2 after
        // moving by 3 in x gives tx = 2 * 3 = 6, so x = 1 lands on 2 * 1 + 6 = 8.
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    [[nodiscard]] AffineTransform inverted() const {
        float det = a * d - b * c;
        // A transform that flattens the plane has no inverse and yields the identity. Only an
        // exact 0 is caught, so callers that may meet nearly flat transforms test the determinant
        // themselves.
        if (det == 0) {
            return {};
        }
        float inv = 1.0f / det;
        // The translation is undone in the inverted axes. For a scale of 2 with tx = 10, det is 4
        // and the result has a = 0.5 and tx = -5, which takes 30 back to 10.
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // The bounding box of a rectangle after the transform.
    [[nodiscard]] Rect apply(const Rect& r) const {
        // All four corners are needed, since a turn can make any of them the extreme. A quarter
        // turn (a = 0, b = 1, c = -1, d = 0) takes the rectangle (0, 0, 2, 1) to (-1, 0, 1, 2).
        Vec2 p[4] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                     apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

struct Color3 {
    // White is the neutral tint: as a multiplier each channel is 255 / 255 = 1.
    unsigned char r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3&) const = default;

    static constexpr Color3 white() { return {255, 255, 255}; }
    static constexpr Color3 black() { return {0, 0, 0}; }
};

struct Color4 {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4&) const = default;
};

} // namespace engine
