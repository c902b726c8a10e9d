/*
 * Turns UTF-8 text into a canvas with gradient fill, outline and shadow, using FreeType glyphs.
 * Rendering decodes the text, lays the glyphs out along a baseline while measuring their ink,
 * merges them into one coverage mask, grows that mask for the outline and then colours the layers
 * from back to front. The faces are opened once per Typeface and shared by its render calls, which
 * set the pixel size anew. drawText adds the fitting and centring on a target canvas.
 */
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace art {

// Owns the FreeType handles and keeps FreeType's types out of the header. `fallback` stays null
// when no second font file is given, and its users test for that.
struct Typeface::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Face fallback = nullptr;
    float embolden = 0; // of the fallback's glyphs, as a share of the pixel size
};

namespace {

// Opens the first face in the file. It ends the program on failure, so callers need not test the
// result.
FT_Face openFace(FT_Library library, const std::string& file) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "velloran_art: cannot open the font %s\n", file.c_str());
        std::exit(1);
    }
    return face;
}

// The code points of UTF-8 text; a malformed byte stands for itself.
std::u32string decode(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes the lead byte announces. The mask on the next line keeps
        // the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. E4 B8 AD thus
        // becomes 4, then 0x138, then 0x4E2D.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        // A sequence cut off by the end of the text fails here, before any byte past the end is
        // read.
        bool ok = i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(ok ? c : lead);
        // After a malformed sequence just one byte is consumed, so decoding picks up again at the
        // very next byte.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

} // namespace

Typeface::Typeface(const std::string& fontFile, const std::string& fallbackFile,
                   float fallbackEmbolden)
    : m_library(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&m_library->library) != 0) {
        std::fprintf(stderr, "velloran_art: FreeType does not start\n");
        std::exit(1);
    }
    m_library->face = openFace(m_library->library, fontFile);
    if (!fallbackFile.empty()) {
        m_library->fallback = openFace(m_library->library, fallbackFile);
    }
    m_library->embolden = fallbackEmbolden;
}

Typeface::~Typeface() {
    // Faces go before the library, because FT_Done_FreeType also destroys the faces still open in
    // it and would leave these handles dangling.
    FT_Done_Face(m_library->face);
    if (m_library->fallback != nullptr) {
        FT_Done_Face(m_library->fallback);
    }
    FT_Done_FreeType(m_library->library);
}

namespace {

// Coverage of the glyphs on a grid, with the ink box.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> coverage;
    [[nodiscard]] float at(int x, int y) const {
        // Outside the grid there is no ink. The outline and shadow lookups rely on this when they
        // reach over the edge.
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return coverage[static_cast<std::size_t>(y) * width + x];
    }
};

} // namespace

Canvas Typeface::render(std::string_view text, const TextStyle& style) const {
    const int size = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
    FT_Set_Pixel_Sizes(m_library->face, 0, size);
    if (m_library->fallback != nullptr) {
        FT_Set_Pixel_Sizes(m_library->fallback, 0, size);
    }

    // First pass: pen positions and the ink box, relative to the baseline.
    struct Placed {
        int x, y; // bitmap top-left, y down from the baseline
        int w, h;
        std::vector<unsigned char> bits;
        int pitch;
    };
    std::vector<Placed> glyphs;
    long pen = 0;
    FT_UInt previous = 0;
    FT_Face previousFace = nullptr;
    // The box starts inside out, so the first glyph with ink sets all four sides. If none has ink,
    // maxX stays below minX and the result is a 1 by 1 canvas.
    int minX = 1 << 20, minY = 1 << 20, maxX = -(1 << 20), maxY = -(1 << 20);
    for (char32_t c : decode(text)) {
        FT_Face face = m_library->face;
        FT_UInt index = FT_Get_Char_Index(face, c);
        // Index 0 means the font lacks the character. The fallback is used only if it has it;
        // otherwise the first font's missing-glyph shape is kept.
        if (index == 0 && m_library->fallback != nullptr &&
            FT_Get_Char_Index(m_library->fallback, c) != 0) {
            face = m_library->fallback;
            index = FT_Get_Char_Index(face, c);
        }
        // Kerning looks up a pair of glyph indices within one font, so it is skipped where the
        // text changes from one face to the other.
        if (previous != 0 && face == previousFace && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
            pen += kern.x;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        if (face == m_library->fallback && m_library->embolden > 0 &&
            slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // FreeType outlines use 1/64 pixel units: 0.035 at size 100 gives 224, or 3.5 pixels.
            // The advance grows by the same amount so the bolder glyphs do not crowd together.
            // This has to precede the rendering, which replaces the outline with a bitmap.
            const auto strength = static_cast<FT_Pos>(m_library->embolden * size * 64);
            FT_Outline_Embolden(&slot->outline, strength);
            slot->advance.x += strength;
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            continue;
        }
        Placed p{static_cast<int>(pen >> 6) + slot->bitmap_left,
                 -slot->bitmap_top,
                 static_cast<int>(slot->bitmap.width),
                 static_cast<int>(slot->bitmap.rows),
                 {},
                 slot->bitmap.pitch};
        // The bits are copied because the face's glyph slot is overwritten by the next load.
        p.bits.assign(slot->bitmap.buffer,
                      slot->bitmap.buffer + static_cast<std::size_t>(std::abs(p.pitch)) * p.h);
        // Blank glyphs such as spaces leave the ink box alone but still move the pen below.
        if (p.w > 0 && p.h > 0) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x + p.w);
            maxY = std::max(maxY, p.y + p.h);
        }
        pen += slot->advance.x;
        previous = index;
        previousFace = face;
        glyphs.push_back(std::move(p));
    }
    if (maxX <= minX) {
        return Canvas(1, 1);
    }

    // Room on every side for the outline plus one pixel for its soft edge: an outline of 2.5 gives
    // 3 + 1 = 4. The shadow needs extra rows at the bottom only.
    const int pad = static_cast<int>(std::ceil(style.outline)) + 1;
    const int shadow = static_cast<int>(std::ceil(style.shadow));
    Mask mask;
    mask.width = maxX - minX + 2 * pad;
    mask.height = maxY - minY + 2 * pad + shadow;
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0.0f);
    for (const Placed& g : glyphs) {
        for (int y = 0; y < g.h; ++y) {
            for (int x = 0; x < g.w; ++x) {
                const int mx = g.x - minX + pad + x;
                const int my = g.y - minY + pad + y;
                float& m = mask.coverage[static_cast<std::size_t>(my) * mask.width + mx];
                m = std::min(1.0f, m + g.bits[static_cast<std::size_t>(y) * g.pitch + x] / 255.0f);
            }
        }
    }

    // The outline is the glyph coverage grown by a disc of the outline's radius.
    Mask grown = mask;
    if (style.outline > 0) {
        const int r = static_cast<int>(std::ceil(style.outline));
        for (int y = 0; y < mask.height; ++y) {
            for (int x = 0; x < mask.width; ++x) {
                float best = 0;
                for (int dy = -r; dy <= r && best < 1; ++dy) {
                    for (int dx = -r; dx <= r; ++dx) {
                        // Weight of a neighbour by distance, fading over the last pixel. With an
                        // outline of 2, distance 1 counts fully, distance 2 by half and distance
                        // 2.5 or more not at all.
                        const float reach = std::clamp(
                            style.outline + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)),
                            0.0f, 1.0f);
                        if (reach > 0) {
                            best = std::max(best, mask.at(x + dx, y + dy) * reach);
                        }
                    }
                }
                grown.coverage[static_cast<std::size_t>(y) * mask.width + x] = best;
            }
        }
    }

    Canvas out(mask.width, mask.height);
    const float inkTop = pad;
    const float inkBottom = static_cast<float>(maxY - minY + pad);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (shadow > 0) {
                // Shadow, outline and fill are blended in this order so that each covers the one
                // before. A shadow of 3 takes row 10 from row 7 of the grown mask.
                out.blend(x, y, style.shadowColor, grown.at(x, y - shadow));
            }
            if (style.outline > 0) {
                out.blend(x, y, style.outlineColor, grown.at(x, y));
            }
            // Measured at the pixel's centre over the ink rows. In the padding t leaves the range
            // 0 to 1, but the mask is 0 there.
            const float t = (y + 0.5f - inkTop) / std::max(1.0f, inkBottom - inkTop);
            out.blend(x, y, mix(style.top, style.bottom, t), mask.at(x, y));
        }
    }
    return out;
}

void drawText(Canvas& canvas, const Typeface& face, std::string_view text, const TextStyle& style,
              float cx, float cy, float maxWidth, float maxHeight, bool squeeze) {
    const Canvas ink = face.render(text, style);
    float sx = 1, sy = 1;
    if (maxWidth > 0 && ink.width() > maxWidth) {
        sx = maxWidth / ink.width();
    }
    if (maxHeight > 0 && ink.height() > maxHeight) {
        sy = maxHeight / ink.height();
    }
    // Ink of 200 by 50 in a limit of 100 by 40 gives factors 0.5 and 0.8. Normally both axes take
    // 0.5; with `squeeze` each keeps its own.
    if (!squeeze) {
        sx = sy = std::min(sx, sy);
    } else {
        sx = std::min(sx, 1.0f);
    }
    canvas.draw(ink, cx - ink.width() * sx / 2, cy - ink.height() * sy / 2, sx, sy);
}

} // namespace art
