/*
 * Turns the font's coverage bitmaps into textures on first request and answers repeats from the
 * map. A returned reference stays valid while further glyphs are added, until clear() empties the
 * map.
 */
#include "engine/render/GlyphCache.h"

#include "engine/text/Font.h"

namespace engine {

const GlyphCache::Glyph& GlyphCache::glyph(Font& font, char32_t codePoint, int pixelSize) {
    // The code point fills the upper 32 bits and the size the lower: U+0041 at 20 pixels gives
    // 0x0000004100000014.
    const std::uint64_t key = (std::uint64_t(codePoint) << 32) | std::uint32_t(pixelSize);
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end()) {
        return found->second;
    }
    const GlyphBitmap& bitmap = font.glyphBitmap(codePoint, pixelSize);
    Glyph glyph;
    glyph.bearingX = bitmap.bearingX;
    glyph.bearingY = bitmap.bearingY;
    if (bitmap.width > 0 && bitmap.height > 0 &&
        bitmap.coverage.size() >= std::size_t(bitmap.width) * bitmap.height) {
        glyph.texture = Texture::fromCoverage(bitmap.width, bitmap.height, bitmap.coverage.data(),
                                              bitmap.width);
    }
    return m_glyphs.emplace(key, std::move(glyph)).first->second;
}

} // namespace engine
