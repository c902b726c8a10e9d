/*
 * Measures text and renders glyphs through FreeType, from a main font and an optional fallback.
 * Measuring and rendering both ask glyphFor() which face serves a character; advance() and
 * kerning() turn that face's font units into sizes, and the line functions add them up along a
 * pen. Glyph choices, advances and bitmaps are cached on first use, even by const methods and
 * without a lock, so calls must not overlap between threads. load() swaps the faces and drops what
 * was derived from the old ones.
 */
#include "engine/text/Font.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/text/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kTag = "Font";

// Control characters, line breaks among them, take no width and draw nothing, so text must be
// split into lines before it gets here.
bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7F;
}

// The shipped file goes to the front because firstExisting() takes the first hit; system fonts
// serve only when it is absent.
std::vector<std::filesystem::path> withShippedFont(std::string_view resource,
                                                   std::vector<std::filesystem::path> system) {
    std::vector<std::filesystem::path> candidates;
    if (auto shipped = Files::instance().fullPath(resource)) {
        candidates.push_back(*shipped);
    }
    candidates.insert(candidates.end(), system.begin(), system.end());
    return candidates;
}

std::optional<std::filesystem::path> firstExisting(const std::vector<std::filesystem::path>& list) {
    for (const auto& path : list) {
        std::error_code error;
        // The overload with an error code does not throw: a path that cannot be examined counts as
        // absent and the search goes on.
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    return std::nullopt;
}

std::string joined(const std::vector<std::filesystem::path>& list) {
    std::string text;
    for (const auto& path : list) {
        if (!text.empty()) {
            text += ", ";
        }
        text += path.string();
    }
    return text;
}

} // namespace

struct Font::Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) {
            // A null handle marks the failure: load() then opens no face and the font stays
            // unloaded.
            handle = nullptr;
            logError(kTag, "FreeType could not be initialised; text will not be measured");
        }
    }
    ~Library() {
        if (handle != nullptr) {
            FT_Done_FreeType(handle);
        }
    }
};

struct Font::Face {
    FT_Face handle = nullptr;
    // Divisor that turns font units into sizes; load() replaces the 1 with the font's own value.
    float unitsPerEm = 1;
    bool hasKerning = false;
    // Advances in font units by glyph index, filled on demand.
    mutable std::unordered_map<unsigned, long> advances;

    ~Face() {
        if (handle != nullptr) {
            FT_Done_Face(handle);
        }
    }
};

// Built on the first call, which also searches for and opens the default fonts.
Font& Font::instance() {
    static Font font;
    return font;
}

// The library must exist before loadDefault(), which opens faces through it.
Font::Font() : m_library(std::make_unique<Library>()) {
    loadDefault();
}

Font::~Font() {
    // Faces belong to the library and must go first.
    m_glyphs.clear();
    // The library is a member, so it is destroyed only after this body, when both faces are
    // closed.
    m_main.reset();
    m_fallback.reset();
}

std::vector<std::filesystem::path> Font::mainFontCandidates() {
    return withShippedFont("fonts/DejaVuSans.ttf",
                           {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/TTF/DejaVuSans.ttf",
                            "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                            "/system/fonts/Roboto-Regular.ttf", "/system/fonts/DroidSans.ttf"});
}

std::vector<std::filesystem::path> Font::fallbackFontCandidates() {
    return withShippedFont("fonts/wqy-microhei.ttc",
                           {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                            "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc",
                            "/system/fonts/NotoSansCJK-Regular.ttc",
                            "/system/fonts/DroidSansFallback.ttf"});
}

void Font::loadDefault() {
    auto mains = mainFontCandidates();
    auto main = firstExisting(mains);
    if (!main) {
        logError(kTag, "no font file found (tried " + joined(mains) +
                           "); text measures 0 and draws nothing");
        // A fallback is not tried alone, since every lookup starts from the main face.
        return;
    }
    auto fallbacks = fallbackFontCandidates();
    auto fallback = firstExisting(fallbacks);
    if (!fallback) {
        logError(kTag, "no fallback font for CJK text found (tried " + joined(fallbacks) +
                           "); such characters show as boxes");
    }
    load(*main, fallback);
}

// Both files are opened into locals first, so a main font that fails returns false and leaves the
// current fonts in use. A fallback that fails is only logged, and the load still succeeds without
// one.
bool Font::load(const std::filesystem::path& mainFile,
                const std::optional<std::filesystem::path>& fallbackFile) {
    auto open = [this](const std::filesystem::path& file) -> std::unique_ptr<Face> {
        if (m_library->handle == nullptr) {
            return nullptr;
        }
        auto face = std::make_unique<Face>();
        // Index 0 picks the first font of a collection such as a .ttc file.
        if (FT_New_Face(m_library->handle, file.c_str(), 0, &face->handle) != 0) {
            face->handle = nullptr;
            logError(kTag, "cannot open font file " + file.string());
            return nullptr;
        }
        // Bitmap-only fonts lack the scalable font units that all measuring here is based on.
        // Returning destroys `face`, which closes the handle.
        if (!FT_IS_SCALABLE(face->handle)) {
            logError(kTag, "font file " + file.string() + " has no outlines; not used");
            return nullptr;
        }
        face->unitsPerEm = static_cast<float>(face->handle->units_per_EM);
        face->hasKerning = FT_HAS_KERNING(face->handle);
        return face;
    };
    auto main = open(mainFile);
    if (!main) {
        return false;
    }
    std::unique_ptr<Face> fallback;
    if (fallbackFile) {
        fallback = open(*fallbackFile);
    }
    // Cached glyphs hold raw pointers to the old faces, so they go before the faces are replaced.
    // Clearing the bitmaps also ends the references that glyphBitmap() has handed out.
    m_glyphs.clear();
    m_bitmaps.clear();
    m_main = std::move(main);
    m_mainPath = mainFile;
    m_fallback = std::move(fallback);
    m_fallbackPath = m_fallback ? *fallbackFile : std::filesystem::path{};
    return true;
}

bool Font::isLoaded() const {
    return m_main != nullptr;
}

Font::GlyphRef Font::glyphFor(char32_t codePoint) const {
    if (!m_main) {
        // The result has no face; callers test for that before they use it.
        return {};
    }
    if (auto found = m_glyphs.find(codePoint); found != m_glyphs.end()) {
        return found->second;
    }
    GlyphRef glyph{m_main.get(), FT_Get_Char_Index(m_main->handle, codePoint)};
    // Index 0 is FreeType's answer for a missing character. The fallback is taken only if it has
    // the character; otherwise the main font's glyph 0, usually a box, stays. That outcome is
    // cached as well, so a missing character is looked up once.
    if (glyph.index == 0 && m_fallback) {
        if (unsigned index = FT_Get_Char_Index(m_fallback->handle, codePoint); index != 0) {
            glyph = {m_fallback.get(), index};
        }
    }
    m_glyphs.emplace(codePoint, glyph);
    return glyph;
}

bool Font::hasGlyph(char32_t codePoint) const {
    GlyphRef glyph = glyphFor(codePoint);
    return glyph.face != nullptr && glyph.index != 0;
}

// For example 1024 units in a font of 2048 units per em make 10 at font size 20.
float Font::unitsToSize(const Face& face, long units, float fontSize) const {
    return static_cast<float>(units) * fontSize / face.unitsPerEm;
}

// Line metrics come from the main face alone, so fallback characters in a line do not change its
// height.
float Font::ascender(float fontSize) const {
    return m_main ? unitsToSize(*m_main, m_main->handle->ascender, fontSize) : 0;
}

float Font::descender(float fontSize) const {
    // FreeType counts upwards from the baseline, so this is normally negative.
    return m_main ? unitsToSize(*m_main, m_main->handle->descender, fontSize) : 0;
}

float Font::lineHeight(float fontSize) const {
    return m_main ? unitsToSize(*m_main, m_main->handle->height, fontSize) : 0;
}

float Font::advance(char32_t codePoint, float fontSize) const {
    if (isControl(codePoint)) {
        return 0;
    }
    GlyphRef glyph = glyphFor(codePoint);
    if (glyph.face == nullptr) {
        return 0;
    }
    // Advances are kept unscaled, so one entry serves every font size, and the pixel size that
    // glyphBitmap() sets on the same face has no influence. A failed query is stored as 0 and not
    // repeated.
    auto& cache = glyph.face->advances;
    auto found = cache.find(glyph.index);
    if (found == cache.end()) {
        FT_Fixed units = 0;
        if (FT_Get_Advance(glyph.face->handle, glyph.index, FT_LOAD_NO_SCALE, &units) != 0) {
            units = 0;
        }
        found = cache.emplace(glyph.index, static_cast<long>(units)).first;
    }
    return unitsToSize(*glyph.face, found->second, fontSize);
}

float Font::kerning(char32_t left, char32_t right, float fontSize) const {
    if (isControl(left) || isControl(right)) {
        return 0;
    }
    GlyphRef a = glyphFor(left);
    GlyphRef b = glyphFor(right);
    // Glyph indexes mean something only within their own face, so a pair split between main and
    // fallback font gets no kerning.
    if (a.face == nullptr || a.face != b.face || !a.face->hasKerning) {
        return 0;
    }
    FT_Vector delta{};
    if (FT_Get_Kerning(a.face->handle, a.index, b.index, FT_KERNING_UNSCALED, &delta) != 0) {
        return 0;
    }
    return unitsToSize(*a.face, delta.x, fontSize);
}

// Positions are pen origins, not left edges of the ink. With advances 10 and 12 and a kerning of
// -1, the glyphs sit at 0 and 9. Skipped control characters leave no entry, so the result can be
// shorter than the text.
std::vector<PlacedGlyph> Font::placeLine(std::u32string_view text, float fontSize) const {
    std::vector<PlacedGlyph> placed;
    placed.reserve(text.size());
    float pen = 0;
    // 0 means no glyph yet; it cannot clash with a real one, because U+0000 is skipped as a
    // control character.
    char32_t previous = 0;
    for (char32_t c : text) {
        if (isControl(c)) {
            continue;
        }
        if (previous != 0) {
            pen += kerning(previous, c, fontSize);
        }
        placed.push_back({c, pen});
        pen += advance(c, fontSize);
        previous = c;
    }
    return placed;
}

// Must add up exactly as placeLine() does, or aligned text drifts from its glyphs. The result is
// the pen after the last advance: 21 for the example there.
float Font::lineWidth(std::u32string_view text, float fontSize) const {
    float pen = 0;
    char32_t previous = 0;
    for (char32_t c : text) {
        if (isControl(c)) {
            continue;
        }
        if (previous != 0) {
            pen += kerning(previous, c, fontSize);
        }
        pen += advance(c, fontSize);
        previous = c;
    }
    return pen;
}

float Font::lineWidth(std::string_view utf8, float fontSize) const {
    return lineWidth(decodeUtf8(utf8), fontSize);
}

const GlyphBitmap& Font::glyphBitmap(char32_t codePoint, int pixelSize) {
    // Shared result for no font, a size below 1 or a control character; these never enter the
    // cache.
    static const GlyphBitmap empty;
    GlyphRef glyph = glyphFor(codePoint);
    if (glyph.face == nullptr || pixelSize < 1 || isControl(codePoint)) {
        return empty;
    }
    auto key = std::make_pair(codePoint, pixelSize);
    if (auto found = m_bitmaps.find(key); found != m_bitmaps.end()) {
        return found->second;
    }
    // Stays empty if any FreeType step fails or the pixels are not 8-bit grey, and is cached even
    // so, so the failure is not retried.
    GlyphBitmap bitmap;
    FT_Face face = glyph.face->handle;
    // Width 0 means the same as the height. The size stays set on the face, so it is set anew
    // before each render.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
        FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER) == 0 &&
        face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const FT_Bitmap& source = face->glyph->bitmap;
        bitmap.width = static_cast<int>(source.width);
        bitmap.height = static_cast<int>(source.rows);
        // Offsets from the pen on the baseline: right to the first column, and up to the top row.
        bitmap.bearingX = face->glyph->bitmap_left;
        bitmap.bearingY = face->glyph->bitmap_top;
        bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
        // A negative pitch stores the rows bottom-up.
        long stride = source.pitch < 0 ? -source.pitch : source.pitch;
        for (int row = 0; row < bitmap.height; ++row) {
            // Rows come out top-down either way: with a negative pitch and height 10, row 0 reads
            // source row 9. Only `width` bytes of each row are copied, which drops any padding in
            // the stride.
            long sourceRow = source.pitch < 0 ? bitmap.height - 1 - row : row;
            const unsigned char* line = source.buffer + sourceRow * stride;
            std::copy(line, line + bitmap.width,
                      bitmap.coverage.begin() + static_cast<long>(row) * bitmap.width);
        }
    }
    return m_bitmaps.emplace(key, std::move(bitmap)).first->second;
}

} // namespace engine
