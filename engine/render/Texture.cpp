/*
 * Builds packed premultiplied words from straight-alpha pictures, coverage bytes or another
 * texture, each builder filling a new vector that it moves into the constructor, where the length
 * is checked against the size.
 */
#include "engine/render/Texture.h"

#include "engine/graphics/Image.h"
#include "engine/render/Framebuffer.h"

#include <cassert>

namespace engine {

Texture::Texture(int width, int height, std::vector<std::uint32_t> words)
    : m_width(width), m_height(height), m_words(std::move(words)) {
    assert(width >= 0 && height >= 0 && m_words.size() == std::size_t(width) * height &&
           "Texture: pass exactly width * height words");
}

Texture Texture::fromImage(const Image& image) {
    const std::vector<std::uint8_t>& rgba = image.pixels();
    std::vector<std::uint32_t> words(std::size_t(image.width()) * image.height());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        words[i] = Framebuffer::premultiply(p[0], p[1], p[2], p[3]);
    }
    return {image.width(), image.height(), std::move(words)};
}

Texture Texture::greyscale() const {
    std::vector<std::uint32_t> words(m_words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint32_t p = m_words[i];
        // Premultiplied channels weigh into a premultiplied grey.
        const std::uint32_t grey =
            ((p & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + ((p >> 16) & 0xFF) * 29) >> 8;
        // The weights add up to 256, so white stays 255 and opaque red gives 255 * 77 >> 8 = 76.
        // Grey therefore fits one byte, and the multiplication copies it into the three colour
        // bytes without carrying into alpha.
        words[i] = grey * 0x010101u | (p & 0xFF000000u);
    }
    return {m_width, m_height, std::move(words)};
}

Texture Texture::fromCoverage(int width, int height, const std::uint8_t* coverage, int pitch) {
    std::vector<std::uint32_t> words(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Source rows start `pitch` bytes apart, while the words are packed at `width`.
            std::uint32_t c = coverage[std::size_t(y) * pitch + x];
            // One byte in all four channels is white already premultiplied: coverage 128 gives
            // 0x80808080.
            words[std::size_t(y) * width + x] = c * 0x01010101u;
        }
    }
    return {width, height, std::move(words)};
}

} // namespace engine
