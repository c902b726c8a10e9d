#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// The coverage bitmap of one glyph at a pixel size, for renderers.
struct GlyphBitmap {
    int width = 0;  // pixels
    int height = 0; // pixels
    // From the pen position on the baseline to the bitmap's top-left pixel: x right, y up.
    int bearingX = 0;
    int bearingY = 0;
    // width * height bytes, 0 (empty) to 255 (covered), top row first.
    std::vector<std::uint8_t> coverage;
};

// A glyph of a laid-out line: the code point and its pen position on the baseline.
struct PlacedGlyph {
    char32_t codePoint = 0;
    float penX = 0; // design units from the line's start
};

// The engine's font: a main font file and a fallback for the characters it lacks (CJK),
// read with FreeType. All measures take a font size in design units (the em size) and are
// computed from the unhinted outlines in font units, scaled linearly, so text is exactly as
// wide headless as on any screen. Kerning pairs of the font are applied between glyphs of
// the same file.
//
// A character neither file has is measured and drawn as the main font's missing-glyph box.
// When no font file can be found every measure is 0 and one line is logged at load.
// Main thread only.
class Font {
public:
    // The engine's font, loaded on first use from the first existing candidate of each list.
    static Font& instance();

    // Candidate files, in order: a font shipped with the game ("fonts/..." through Files),
    // then the usual Debian and Android system paths.
    [[nodiscard]] static std::vector<std::filesystem::path> mainFontCandidates();
    [[nodiscard]] static std::vector<std::filesystem::path> fallbackFontCandidates();

    // Replaces the loaded files (the first face of a collection). Returns false and logs
    // when the main file cannot be opened; a missing fallback only logs.
    bool load(const std::filesystem::path& mainFile,
              const std::optional<std::filesystem::path>& fallbackFile);

    [[nodiscard]] bool isLoaded() const;
    [[nodiscard]] const std::filesystem::path& mainFontPath() const { return m_mainPath; }
    [[nodiscard]] const std::filesystem::path& fallbackFontPath() const { return m_fallbackPath; }
    // True when the main font or the fallback has a glyph for the code point.
    [[nodiscard]] bool hasGlyph(char32_t codePoint) const;

    // Vertical metrics of the main font: ascender above the baseline (positive), descender
    // below it (negative), and the distance between baselines of consecutive lines.
    [[nodiscard]] float ascender(float fontSize) const;
    [[nodiscard]] float descender(float fontSize) const;
    [[nodiscard]] float lineHeight(float fontSize) const;

    // The advance of one character, without kerning.
    [[nodiscard]] float advance(char32_t codePoint, float fontSize) const;
    // The kerning adjustment between two consecutive characters (0 across font files).
    [[nodiscard]] float kerning(char32_t left, char32_t right, float fontSize) const;
    // The width of one line of UTF-8 text: advances plus kerning. Control characters
    // (line breaks included; TextLayout interprets those) take no room; invalid bytes count
    // as U+FFFD.
    [[nodiscard]] float lineWidth(std::string_view utf8, float fontSize) const;
    [[nodiscard]] float lineWidth(std::u32string_view text, float fontSize) const;
    // Pen positions of the characters of a line, as lineWidth() measures them (control
    // characters left out): renderers place glyphs with these so that drawn text matches
    // measured text.
    [[nodiscard]] std::vector<PlacedGlyph> placeLine(std::u32string_view text,
                                                     float fontSize) const;

    // The glyph's coverage bitmap rendered at a pixel size (pixels per em), cached by
    // (code point, pixel size). Empty for spaces, for sizes below 1, or without a font.
    [[nodiscard]] const GlyphBitmap& glyphBitmap(char32_t codePoint, int pixelSize);
    [[nodiscard]] std::size_t cachedBitmapCount() const { return m_bitmaps.size(); }

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

private:
    struct Library;
    struct Face;
    struct GlyphRef {
        const Face* face = nullptr;
        unsigned index = 0;
    };

    Font();
    void loadDefault();
    [[nodiscard]] GlyphRef glyphFor(char32_t codePoint) const;
    [[nodiscard]] float unitsToSize(const Face& face, long units, float fontSize) const;

    std::unique_ptr<Library> m_library;
    std::unique_ptr<Face> m_main;
    std::unique_ptr<Face> m_fallback;
    std::filesystem::path m_mainPath;
    std::filesystem::path m_fallbackPath;
    mutable std::unordered_map<char32_t, GlyphRef> m_glyphs;
    std::map<std::pair<char32_t, int>, GlyphBitmap> m_bitmaps;
};

} // namespace engine
