/*
 * Caches glyph bitmaps as texels on shared pages. A lookup that misses has the font render the
 * bitmap, finds it room on the newest page and uploads it there; later lookups return the stored
 * entry. Entries hold texture names, so clearing drops pages and entries together.
 */
#include "engine/gles/GlesGlyphAtlas.h"

#include "engine/gles/GlesTextureCache.h"
#include "engine/text/Font.h"

namespace engine {

GlesGlyphAtlas::~GlesGlyphAtlas() {
    clear();
}

void GlesGlyphAtlas::clear() {
    for (Page& page : m_pages) {
        glDeleteTextures(1, &page.texture);
    }
    m_pages.clear();
    m_glyphs.clear();
}

// The caller passes `page` as null; it stays null when the newest page has no room, which opens a
// new one. Earlier pages are not searched again.
bool GlesGlyphAtlas::place(int width, int height, Page*& page, int& x, int& y) {
    constexpr int kGap = 1;
    if (width + kGap > kPageSize || height + kGap > kPageSize) {
        return false;
    }
    if (!m_pages.empty()) {
        Page& last = m_pages.back();
        // With the cursor at 1010, a glyph 20 wide needs 1031 texels, so it starts a new shelf
        // below the tallest glyph of this one.
        if (last.cursorX + width + kGap > kPageSize) {
            last.shelfY += last.shelfHeight;
            last.shelfHeight = 0;
            last.cursorX = 0;
        }
        if (last.shelfY + height + kGap <= kPageSize) {
            page = &last;
        }
    }
    if (page == nullptr) {
        const std::vector<std::uint32_t> blank(std::size_t(kPageSize) * kPageSize, 0);
        m_pages.push_back(Page{GlesTextureCache::upload(kPageSize, kPageSize, blank.data())});
        page = &m_pages.back();
    }
    x = page->cursorX;
    y = page->shelfY;
    page->cursorX += width + kGap;
    page->shelfHeight = std::max(page->shelfHeight, height + kGap);
    return true;
}

// The returned reference holds until clear(), since the map's elements do not move when it grows.
const GlesGlyphAtlas::Glyph& GlesGlyphAtlas::glyph(Font& font, char32_t codePoint, int pixelSize) {
    const std::uint64_t key = (std::uint64_t(codePoint) << 32) | std::uint32_t(pixelSize);
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end()) {
        return found->second;
    }
    const GlyphBitmap& bitmap = font.glyphBitmap(codePoint, pixelSize);
    Glyph glyph;
    glyph.bearingX = bitmap.bearingX;
    glyph.bearingY = bitmap.bearingY;
    Page* page = nullptr;
    // A glyph failing these tests is still stored, with texture 0 and its bearings, so it is not
    // rendered again.
    if (bitmap.width > 0 && bitmap.height > 0 &&
        bitmap.coverage.size() >= std::size_t(bitmap.width) * bitmap.height &&
        place(bitmap.width, bitmap.height, page, glyph.x, glyph.y)) {
        std::vector<std::uint32_t> words(std::size_t(bitmap.width) * bitmap.height);
        for (std::size_t i = 0; i < words.size(); ++i) {
            // Copies the coverage into all four bytes: 0x80 becomes 0x80808080, premultiplied
            // white in either byte order.
            words[i] = std::uint32_t(bitmap.coverage[i]) * 0x01010101u;
        }
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.x, glyph.y, bitmap.width, bitmap.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, words.data());
        glyph.texture = page->texture;
        glyph.width = bitmap.width;
        glyph.height = bitmap.height;
    }
    return m_glyphs.emplace(key, glyph).first->second;
}

} // namespace engine
