/*
 * Checks the engine's shared font against FreeType, used directly on the same font files, and
 * against rules of its own such as linear scaling and replacement of invalid bytes. The reference
 * class opens separate faces from the paths the font reports, so its size changes and glyph loads
 * do not touch the engine's faces. Widths are compared within a small tolerance, while glyph
 * bitmaps must match exactly. The tests share one font instance, so its bitmap cache carries over
 * from one test to the next.
 */
#include "engine/text/Font.h"

#include "engine/text/Utf8.h"

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <cmath>

using engine::Font;

namespace {

// An independent measure with FreeType's own scaling: the unhinted linear advances and the
// unfitted kerning at the font size, summed per character, each character taken from the
// first face that has it.
class FreeTypeReference {
public:
    // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow. Face index 0 takes the first face of a file, which matters for a .ttc collection.
    // Without a fallback path m_fallback stays null.
    FreeTypeReference() {
        EXPECT_EQ(FT_Init_FreeType(&m_library), 0);
        Font& font = Font::instance();
        EXPECT_EQ(FT_New_Face(m_library, font.mainFontPath().c_str(), 0, &m_main), 0);
        if (!font.fallbackFontPath().empty()) {
            EXPECT_EQ(FT_New_Face(m_library, font.fallbackFontPath().c_str(), 0, &m_fallback), 0);
        }
    }
    // Faces belong to the library, so they are released before it.
    ~FreeTypeReference() {
        if (m_fallback != nullptr) {
            FT_Done_Face(m_fallback);
        }
        FT_Done_Face(m_main);
        FT_Done_FreeType(m_library);
    }

    // A character that neither face has stays with the main face, where its glyph index is 0, the
    // missing glyph.
    [[nodiscard]] FT_Face faceFor(char32_t c) const {
        if (FT_Get_Char_Index(m_main, c) == 0 && m_fallback != nullptr &&
            FT_Get_Char_Index(m_fallback, c) != 0) {
            return m_fallback;
        }
        return m_main;
    }

    [[nodiscard]] double width(std::u32string_view text, int size) const {
        double pen = 0;
        FT_Face previousFace = nullptr;
        FT_UInt previous = 0;
        for (char32_t c : text) {
            FT_Face face = faceFor(c);
            // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: size 40 is passed as
            // 2560. The size is state of the face, so it is set before kerning and advance are
            // read.
            EXPECT_EQ(FT_Set_Char_Size(face, 0, size * 64, 72, 72), 0);
            FT_UInt index = FT_Get_Char_Index(face, c);
            // Glyph indices mean something only within their own face, so a pair is kerned only if
            // both come from the same one. The first character has no previous face and gets no
            // kerning.
            if (previousFace == face && FT_HAS_KERNING(face)) {
                FT_Vector kerning{};
                FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &kerning);
                // Unfitted kerning is in 26.6 fixed point, so -128 would move the pen back by 2
                // pixels.
                pen += kerning.x / 64.0;
            }
            EXPECT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING), 0);
            // The linear advance is 16.16 fixed point and not rounded to whole pixels, unlike the
            // hinted advance.
            pen += face->glyph->linearHoriAdvance / 65536.0;
            previousFace = face;
            previous = index;
        }
        return pen;
    }

    [[nodiscard]] FT_Face main() const { return m_main; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_main = nullptr;
    FT_Face m_fallback = nullptr;
};

} // namespace

TEST(Font, TheEngineFontIsLoadedFromTheSystemFonts) {
    Font& font = Font::instance();
    ASSERT_TRUE(font.isLoaded()) << "install fonts-dejavu-core and fonts-wqy-microhei";
    EXPECT_EQ(font.mainFontPath().filename(), "DejaVuSans.ttf");
    EXPECT_EQ(font.fallbackFontPath().filename(), "wqy-microhei.ttc");
    EXPECT_TRUE(font.hasGlyph(U'A'));
    EXPECT_TRUE(font.hasGlyph(U'\u91D1')) << "CJK through the fallback";
}

TEST(Font, LineWidthsMatchFreeTypeAdvancesAndKerning) {
    FreeTypeReference reference;
    const struct {
        const char* what;
        const char* utf8;
        int size;
    } cases[] = {
        {"ascii with kerning pairs", "AVATAR To WAVE, Level 12!", 40},
        {"small size", "Tap a card one higher or lower", 18},
        {"chinese through the fallback",
         "\xE9\x87\x91\xE5\xB8\x81\xE4\xB8\x8D\xE8\xB6\xB3\xEF\xBC\x81", 34},
        {"mixed scripts", "Level \xE5\x85\xB3\xE5\x8D\xA1 3", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::u32string text = engine::decodeUtf8(c.utf8);
        double expected = reference.width(text, c.size);
        EXPECT_GT(expected, 0);
        // The tolerance grows with the character count: the 25 characters of the first case allow
        // 0.5 pixels, the five Chinese ones 0.1.
        EXPECT_NEAR(Font::instance().lineWidth(c.utf8, static_cast<float>(c.size)), expected,
                    0.02 * static_cast<double>(text.size()));
    }
}

TEST(Font, KerningNarrowsPairsThatTheFontKerns) {
    Font& font = Font::instance();
    // The temporary reference lives until the end of the whole condition, so its face is still
    // open when the flag is read.
    if (!FT_HAS_KERNING(FreeTypeReference().main())) {
        GTEST_SKIP() << "the main font has no kerning table";
    }
    EXPECT_LT(font.kerning(U'A', U'V', 40), 0);
    EXPECT_LT(font.lineWidth("AV", 40), font.advance(U'A', 40) + font.advance(U'V', 40));
    EXPECT_EQ(font.kerning(U'A', U'\u91D1', 40), 0) << "no kerning across font files";
}

TEST(Font, MeasuresScaleWithTheFontSize) {
    Font& font = Font::instance();
    EXPECT_GT(font.ascender(40), 0);
    EXPECT_LT(font.descender(40), 0);
    // The descender is negative, so subtracting it adds the depth below the baseline to the height
    // above it.
    EXPECT_GE(font.lineHeight(40), font.ascender(40) - font.descender(40) - 1e-3f);
    EXPECT_FLOAT_EQ(font.lineHeight(40), 2 * font.lineHeight(20));
    // 50 / 20 = 2.5; this holds only if advances are not rounded to whole pixels at each size.
    EXPECT_FLOAT_EQ(font.lineWidth("Hello", 50), 2.5f * font.lineWidth("Hello", 20));
}

TEST(Font, InvalidBytesAndControlCharactersAreMeasuredSafely) {
    Font& font = Font::instance();
    // An invalid byte measures like U+FFFD, whose UTF-8 form is EF BF BD. The literals are split
    // because a hex escape would otherwise take the following B as another digit.
    EXPECT_FLOAT_EQ(font.lineWidth("A\xFF"
                                   "B",
                                   30),
                    font.lineWidth("A\xEF\xBF\xBD"
                                   "B",
                                   30));
    EXPECT_FLOAT_EQ(font.lineWidth("A\nB\r", 30), font.lineWidth("AB", 30));
    EXPECT_EQ(font.lineWidth("", 30), 0);
    // F4 followed by 90 would encode a value above U+10FFFF, so each of the three bytes is
    // replaced on its own.
    EXPECT_EQ(font.lineWidth("\xF4\x90\x80", 30),
              font.lineWidth("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 30));
}

TEST(Font, PlacedGlyphsAddUpToTheLineWidth) {
    Font& font = Font::instance();
    std::u32string text = U"WAVE \u91D1\u5E01";
    auto placed = font.placeLine(text, 36);
    // Every character gets an entry, the space included: seven in, seven out.
    ASSERT_EQ(placed.size(), text.size());
    EXPECT_EQ(placed.front().penX, 0);
    for (std::size_t i = 1; i < placed.size(); ++i) {
        EXPECT_GT(placed[i].penX, placed[i - 1].penX);
    }
    // The last pen position already includes all earlier advances and kerning, so only the last
    // advance is missing from the width.
    EXPECT_FLOAT_EQ(placed.back().penX + font.advance(text.back(), 36), font.lineWidth(text, 36));
}

TEST(Font, GlyphBitmapsMatchFreeTypeAndAreCached) {
    FreeTypeReference reference;
    Font& font = Font::instance();
    for (char32_t c : {U'A', U'g', U'\u91D1'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        FT_Face face = reference.faceFor(c);
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 32), 0);
        ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER), 0);
        // Refers to the face's glyph slot, which the next load on that face overwrites, so all
        // comparisons happen before the loop moves on.
        const FT_Bitmap& expected = face->glyph->bitmap;

        std::size_t before = font.cachedBitmapCount();
        const engine::GlyphBitmap& bitmap = font.glyphBitmap(c, 32);
        EXPECT_EQ(bitmap.width, static_cast<int>(expected.width));
        EXPECT_EQ(bitmap.height, static_cast<int>(expected.rows));
        EXPECT_EQ(bitmap.bearingX, face->glyph->bitmap_left);
        EXPECT_EQ(bitmap.bearingY, face->glyph->bitmap_top);
        ASSERT_EQ(bitmap.coverage.size(), std::size_t(bitmap.width) * bitmap.height);
        int row = bitmap.height / 2;
        for (int x = 0; x < bitmap.width; ++x) {
            // The engine's rows are packed at the bitmap's width, whereas FreeType's rows are
            // pitch bytes apart and may be padded.
            EXPECT_EQ(bitmap.coverage[std::size_t(row) * bitmap.width + x],
                      expected.buffer[row * expected.pitch + x]);
        }
        EXPECT_EQ(&font.glyphBitmap(c, 32), &bitmap) << "the same bitmap the second time";
        // The count may also stay the same, as an earlier user of the shared font can have cached
        // this glyph already.
        EXPECT_LE(font.cachedBitmapCount(), before + 1);
        EXPECT_NE(&font.glyphBitmap(c, 33), &bitmap) << "another size is another bitmap";
    }
    // A space has no ink and size 0 has no pixels, so both give an empty bitmap.
    EXPECT_TRUE(font.glyphBitmap(U' ', 32).coverage.empty());
    EXPECT_TRUE(font.glyphBitmap(U'A', 0).coverage.empty());
}

TEST(Font, AFontFileThatCannotBeOpenedKeepsTheCurrentFont) {
    Font& font = Font::instance();
    float before = font.lineWidth("Hello", 20);
    // A failed load must leave the old faces in place, since the other tests use the same
    // instance.
    EXPECT_FALSE(font.load("/nonexistent/font.ttf", std::nullopt));
    EXPECT_TRUE(font.isLoaded());
    EXPECT_FLOAT_EQ(font.lineWidth("Hello", 20), before);
}
