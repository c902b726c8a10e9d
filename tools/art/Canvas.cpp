/*
 * Rasterises shapes and other canvases into a float buffer whose colours are already multiplied by
 * their alpha. Both fill overloads end in blend, which takes straight colours and premultiplies
 * them, while draw reads premultiplied colours through sample and lays them down itself. Later
 * calls cover earlier ones, so the order of drawing is the stacking order. toRgba8 divides the
 * alpha out again at the end and leaves the canvas unchanged.
 */
#include "Canvas.h"

#include <cmath>

namespace art {

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

void Canvas::fill(float x0, float y0, float x1, float y1, const Distance& distance,
                  const Paint& paint, float softness) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(m_width, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(m_height, static_cast<int>(std::ceil(y1)));
    // The lower limit keeps a softness of zero from dividing by zero and gives a practically hard
    // edge instead.
    const float ramp = std::max(softness, 0.01f);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            // The ramp is centred on the outline: at softness 1 coverage is 1 at distance -0.5,
            // one half at 0 and nothing at 0.5. At softness 4 it reaches 2 pixels outwards, so the
            // caller's box must leave that much room around the shape or the soft edge is cut off.
            const float coverage = std::clamp(0.5f - distance(px, py) / ramp, 0.0f, 1.0f);
            if (coverage > 0) {
                blend(x, y, paint(px, py), coverage);
            }
        }
    }
}

void Canvas::fill(float x0, float y0, float x1, float y1, const Distance& distance, Color color,
                  float softness) {
    fill(
        x0, y0, x1, y1, distance, [color](float, float) { return color; }, softness);
}

void Canvas::blend(int x, int y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    // The colour comes in with straight alpha and is multiplied here. An opaque red of 1 at
    // coverage 0.5 on an empty pixel stores red 0.5 and alpha 0.5.
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    float* p = pixel(x, y);
    p[0] = color.r * a + p[0] * (1 - a);
    p[1] = color.g * a + p[1] * (1 - a);
    p[2] = color.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

// The result must not be passed to blend, which would multiply the colour by its alpha a second
// time.
Color Canvas::sample(float x, float y) const {
    // Premultiplied bilinear sample at a point in pixel-centre coordinates, zero outside.
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0;
    const float ty = fy - y0;
    float out[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const int sx = x0 + dx;
            const int sy = y0 + dy;
            if (sx < 0 || sy < 0 || sx >= m_width || sy >= m_height) {
                continue;
            }
            // The four weights add up to 1. At x = 2.25 the left neighbour is pixel 1 with weight
            // 0.25 and the right one pixel 2 with 0.75. Neighbours outside the canvas add nothing,
            // so a picture's border fades towards transparent.
            const float w = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
            const float* p = pixel(sx, sy);
            for (int c = 0; c < 4; ++c) {
                out[c] += p[c] * w;
            }
        }
    }
    return {out[0], out[1], out[2], out[3]};
}

void Canvas::draw(const Canvas& source, float x, float y, float sx, float sy, float opacity) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y)));
    const int ix1 = std::min(m_width, static_cast<int>(std::ceil(x + source.width() * sx)));
    const int iy1 = std::min(m_height, static_cast<int>(std::ceil(y + source.height() * sy)));
    for (int py = iy0; py < iy1; ++py) {
        for (int px = ix0; px < ix1; ++px) {
            // Goes backwards from each target pixel centre to a source point, so enlarging leaves
            // no holes. Both scales must be above zero. At scale 1 and whole coordinates the point
            // falls on a source pixel centre and the pixel is copied without blurring, which the
            // atlas depends on.
            const Color s = source.sample((px + 0.5f - x) / sx, (py + 0.5f - y) / sy);
            const float a = s.a * opacity;
            if (a <= 0) {
                continue;
            }
            float* p = pixel(px, py);
            p[0] = s.r * opacity + p[0] * (1 - a);
            p[1] = s.g * opacity + p[1] * (1 - a);
            p[2] = s.b * opacity + p[2] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
    }
}

// Works directly on the premultiplied values, since scaling them scales the straight colour by the
// same factor. The alpha of the given colour is ignored.
void Canvas::tint(Color color) {
    for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] *= color.r;
        m_pixels[i + 1] *= color.g;
        m_pixels[i + 2] *= color.b;
    }
}

std::vector<unsigned char> Canvas::toRgba8() const {
    std::vector<unsigned char> out(m_pixels.size());
    for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
        const float a = std::clamp(m_pixels[i + 3], 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
            // A fully transparent pixel has no colour to recover and becomes black rather than
            // dividing by zero. A stored 0.25 at alpha 0.5 gives 0.5, written as 128.
            const float straight = a > 0 ? m_pixels[i + c] / a : 0.0f;
            out[i + c] =
                static_cast<unsigned char>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255));
        }
        out[i + 3] = static_cast<unsigned char>(std::lround(a * 255));
    }
    return out;
}

} // namespace art
