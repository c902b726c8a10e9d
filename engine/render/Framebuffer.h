#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace engine {

// The pixels a software canvas draws into: width x height pixels, rows from top to bottom.
//
// Each pixel is one 32-bit word holding premultiplied RGBA with red in the lowest byte, so
// in memory the bytes read R, G, B, A (SDL's RGBA32, libpng's RGBA order). Premultiplied
// colour is what blending needs; straightColor() undoes it for a reader.
class Framebuffer {
public:
    static_assert(std::endian::native == std::endian::little,
                  "the packed pixel layout assumes a little-endian machine");

    Framebuffer() = default;
    // A framebuffer of the given size (negative sizes count as 0), cleared to transparent.
    Framebuffer(int width, int height);

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] bool empty() const { return m_pixels.empty(); }

    // Sets every pixel to the straight-alpha colour.
    void clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

    // Row-major words; row y starts at y * width().
    [[nodiscard]] std::uint32_t* data() { return m_pixels.data(); }
    [[nodiscard]] const std::uint32_t* data() const { return m_pixels.data(); }
    [[nodiscard]] std::uint32_t* row(int y) { return m_pixels.data() + std::size_t(y) * m_width; }
    [[nodiscard]] const std::uint32_t* row(int y) const {
        return m_pixels.data() + std::size_t(y) * m_width;
    }

    // The packed premultiplied word at (x, y), (0, 0) the top-left pixel; asserts inside.
    [[nodiscard]] std::uint32_t pixel(int x, int y) const;

    struct Rgba {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Rgba&) const = default;
    };
    // The pixel's colour with straight alpha (as a PNG stores it); transparent is all 0.
    [[nodiscard]] Rgba straightColor(int x, int y) const;
    // The straight-alpha colour of a packed premultiplied word.
    [[nodiscard]] static Rgba unpremultiply(std::uint32_t word);
    // The packed premultiplied word of a straight-alpha colour.
    [[nodiscard]] static std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                                   std::uint8_t a);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace engine
