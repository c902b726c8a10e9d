#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Image;

// A picture ready for the software rasteriser: packed premultiplied RGBA words (see
// Framebuffer), rows from top to bottom.
class Texture {
public:
    Texture() = default;
    // `words` must hold width * height packed premultiplied words (asserted).
    Texture(int width, int height, std::vector<std::uint32_t> words);
    // Premultiplies a decoded straight-alpha picture.
    [[nodiscard]] static Texture fromImage(const Image& image);
    // A coverage bitmap (one byte per pixel, rows top to bottom) as white with that alpha,
    // so that a tint gives it its colour.
    [[nodiscard]] static Texture fromCoverage(int width, int height, const std::uint8_t* coverage,
                                              int pitch);

    // The same picture in grey: each pixel's luminance (Rec. 601 weights), alpha kept.
    [[nodiscard]] Texture greyscale() const;

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] const std::uint32_t* data() const { return m_words.data(); }
    [[nodiscard]] bool empty() const { return m_words.empty(); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_words;
};

} // namespace engine
