#pragma once

#include <GLES2/gl2.h>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;

// Glyphs of the engine's Font packed into atlas textures (white with the coverage as
// alpha, premultiplied), by code point and pixel size, each uploaded once. Pages are
// 1024 x 1024 texels filled shelf by shelf; a full page starts another. The context
// must be current for every call.
class GlesGlyphAtlas {
public:
    struct Glyph {
        GLuint texture = 0;                      // 0 for blank glyphs
        int x = 0, y = 0, width = 0, height = 0; // texels on the page
        // From the pen on the baseline to the bitmap's top-left pixel, in pixels: x right, y up.
        int bearingX = 0;
        int bearingY = 0;
    };

    static constexpr int kPageSize = 1024;

    GlesGlyphAtlas() = default;
    ~GlesGlyphAtlas();
    GlesGlyphAtlas(const GlesGlyphAtlas&) = delete;
    GlesGlyphAtlas& operator=(const GlesGlyphAtlas&) = delete;

    [[nodiscard]] const Glyph& glyph(Font& font, char32_t codePoint, int pixelSize);
    void clear();

private:
    struct Page {
        GLuint texture = 0;
        int shelfY = 0;      // top of the shelf being filled
        int shelfHeight = 0; // its height so far
        int cursorX = 0;     // next free texel on it
    };

    // A place for a width x height bitmap (with a one-texel gap), or false when the glyph
    // cannot fit a page at all.
    bool place(int width, int height, Page*& page, int& x, int& y);

    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
    std::vector<Page> m_pages;
};

} // namespace engine
