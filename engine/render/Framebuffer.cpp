/*
 * Stores a picture as 32-bit words of premultiplied colour, red in the lowest byte and alpha in
 * the highest, and converts such words from and to straight colour.
 */
#include "engine/render/Framebuffer.h"

#include <algorithm>
#include <cassert>

namespace engine {

// A negative size counts as 0 and gives an empty picture.
Framebuffer::Framebuffer(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(std::size_t(m_width) * m_height, 0u) {}

void Framebuffer::clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::fill(m_pixels.begin(), m_pixels.end(), premultiply(r, g, b, a));
}

std::uint32_t Framebuffer::pixel(int x, int y) const {
    assert(x >= 0 && x < m_width && y >= 0 && y < m_height &&
           "Framebuffer::pixel: the point must lie inside the framebuffer");
    return m_pixels[std::size_t(y) * m_width + x];
}

Framebuffer::Rgba Framebuffer::straightColor(int x, int y) const {
    return unpremultiply(pixel(x, y));
}

Framebuffer::Rgba Framebuffer::unpremultiply(std::uint32_t word) {
    unsigned a = word >> 24;
    // Without alpha no colour can be recovered, and the division below would be by zero.
    if (a == 0) {
        return {};
    }
    auto channel = [&](int shift) {
        unsigned c = (word >> shift) & 0xFF;
        return std::uint8_t(std::min(255u, (c * 255 + a / 2) / a));
    };
    return {channel(0), channel(8), channel(16), std::uint8_t(a)};
}

std::uint32_t Framebuffer::premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                       std::uint8_t a) {
    // Rounds to nearest: 200 at alpha 128 is stored as 100, which unpremultiply() turns into 199,
    // so a round trip can lose a little.
    auto scaled = [&](unsigned c) { return (c * a + 127) / 255; };
    return scaled(r) | (scaled(g) << 8) | (scaled(b) << 16) | (unsigned(a) << 24);
}

} // namespace engine
