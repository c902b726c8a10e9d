#pragma once

#include "Color.h"

#include <functional>
#include <vector>

namespace art {

// A picture being drawn: premultiplied RGBA floats, rows top to bottom, y down, one pixel
// per design unit. Shapes are given as signed distance functions in pixels (negative
// inside), so every edge is anti-aliased the same way whatever the shape.
class Canvas {
public:
    using Distance = std::function<float(float x, float y)>;
    using Paint = std::function<Color(float x, float y)>;

    Canvas(int width, int height);

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }

    // Fills where `distance` < 0 inside the box [x0, x1) x [y0, y1) (clipped to the
    // canvas). `softness` widens the edge ramp to that many pixels (1 is a crisp edge),
    // for shadows and glows.
    void fill(float x0, float y0, float x1, float y1, const Distance& distance, const Paint& paint,
              float softness = 1.0f);
    void fill(float x0, float y0, float x1, float y1, const Distance& distance, Color color,
              float softness = 1.0f);
    // Blends one colour onto one pixel with the given coverage (0 to 1).
    void blend(int x, int y, Color color, float coverage);
    // Lays another canvas over this one with its top-left at (x, y), scaled by (sx, sy),
    // bilinear; `opacity` multiplies it.
    void draw(const Canvas& source, float x, float y, float sx = 1.0f, float sy = 1.0f,
              float opacity = 1.0f);
    // Multiplies every pixel's colour (not alpha) by the colour, for tinting white shapes.
    void tint(Color color);

    // Premultiplied pixel, 4 floats; (0, 0) is the top-left.
    [[nodiscard]] const float* pixel(int x, int y) const { return &m_pixels[index(x, y)]; }
    [[nodiscard]] float* pixel(int x, int y) { return &m_pixels[index(x, y)]; }
    // Straight RGBA8 bytes, top row first, for the PNG writer.
    [[nodiscard]] std::vector<unsigned char> toRgba8() const;

private:
    [[nodiscard]] std::size_t index(int x, int y) const {
        return (static_cast<std::size_t>(y) * m_width + x) * 4;
    }
    [[nodiscard]] Color sample(float x, float y) const;

    int m_width;
    int m_height;
    std::vector<float> m_pixels;
};

} // namespace art
