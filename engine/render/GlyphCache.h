#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <unordered_map>

namespace engine {

class Font;

// Glyph coverage bitmaps of the engine's Font, turned into textures (white with the
// coverage as alpha) for one software canvas, by code point and pixel size.
class GlyphCache {
public:
    struct Glyph {
        Texture texture; // empty for blank glyphs
        // From the pen on the baseline to the bitmap's top-left pixel, in pixels: x right, y up.
        int bearingX = 0;
        int bearingY = 0;
    };

    [[nodiscard]] const Glyph& glyph(Font& font, char32_t codePoint, int pixelSize);
    void clear() { m_glyphs.clear(); }

private:
    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
};

} // namespace engine
