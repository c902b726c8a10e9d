/*
 * Turns UTF-8 text into positioned lines. The text is decoded and split at newlines, then
 * wrapPamatragraph breaks each non-empty paragraph greedily when the box has a width. The
 * resulting lines are measured again, encoded back to UTF-8 and given a baseline start from the
 * font's vertical metrics and the two alignments. Widths for wrapping and for placement both come
 * from Font::lineWidth, so kerning counts the same way in each.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

#include <algorithm>

namespace engine {

namespace {

// Room for rounding when a line fits the box exactly.
constexpr float kFitTolerance = 1e-3f;

// A no-break space (U+00A0) is not in this set, so it neither permits a break nor gets trimmed.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Characters of scripts written without spaces, where a line may break between any two.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// No line may start with these.
bool isClosingPunctuation(char32_t c) {
    static constexpr std::u32string_view closing =
        U",.!?;:)]}%\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1B\uFF1A\uFF09\u300D\u300F\u300B"
        U"\u3009\u3011\u201D\u2019\u2026";
    return closing.find(c) != std::u32string_view::npos;
}

// No line may end with these.
bool isOpeningPunctuation(char32_t c) {
    static constexpr std::u32string_view opening =
        U"([{\uFF08\u300C\u300E\u300A\u3008\u3010\u201C\u2018";
    return opening.find(c) != std::u32string_view::npos;
}

// May a line end between `before` and `after`?
bool canBreakBetween(char32_t before, char32_t after) {
    // Punctuation is tested first because it overrides the wide-character rule: an ideographic
    // comma after a CJK character stays attached, although two wide characters could otherwise be
    // separated.
    if (isClosingPunctuation(after) || isOpeningPunctuation(before)) {
        return false;
    }
    return isSpace(before) || isSpace(after) || isWide(before) || isWide(after);
}

std::u32string_view trimTrailingSpaces(std::u32string_view text) {
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Appends at least one line to `out`. Each round accepts at least one character, so `start`
// advances and the loop ends even for a box narrower than a single glyph. With 10-unit characters
// and no kerning, "ab cd" in a box of 45 fits up to "ab c" (40), goes back to the break before
// "c", and gives "ab" and "cd".
void wrapParagraph(std::u32string_view paragraph, float fontSize, float boxWidth,
                   std::vector<std::u32string>& out) {
    const Font& font = Font::instance();
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        std::size_t lastBreak = 0;
        for (std::size_t i = start + 1; i <= paragraph.size(); ++i) {
            // Trailing spaces are left out of the measurement, so a space that would hang over the
            // edge never forces a wrap. The whole candidate is measured each time because kerning
            // makes its width more than a sum of advances.
            auto candidate = trimTrailingSpaces(paragraph.substr(start, i - start));
            bool fits = font.lineWidth(candidate, fontSize) <= boxWidth + kFitTolerance;
            // The first character of a line stays even when it alone is too wide.
            if (!fits && i - 1 > start) {
                break;
            }
            end = i;
            // Recorded only after the fit test, so the last break always lies within the part that
            // fits.
            if (i < paragraph.size() && canBreakBetween(paragraph[i - 1], paragraph[i])) {
                lastBreak = i;
            }
        }
        if (end == paragraph.size()) {
            out.emplace_back(trimTrailingSpaces(paragraph.substr(start)));
            return;
        }
        // A real break is at least start + 1, so the initial 0 means none was found; the run is
        // then split after as many characters as fit.
        std::size_t cut = lastBreak > start ? lastBreak : end;
        out.emplace_back(trimTrailingSpaces(paragraph.substr(start, cut - start)));
        start = cut;
        while (start < paragraph.size() && isSpace(paragraph[start])) {
            ++start;
        }
        // Only spaces were left after the cut. Returning here avoids an extra empty line.
        if (start == paragraph.size()) {
            return;
        }
    }
}

} // namespace

TextLayout TextLayout::layout(std::string_view utf8, float fontSize, Size box,
                              HorizontalAlignment horizontal, VerticalAlignment vertical) {
    TextLayout result;
    result.m_fontSize = fontSize;
    const Font& font = Font::instance();

    std::vector<std::u32string> lines;
    // Empty text gives no lines at all, whereas "a\n" gives two, the second one empty.
    if (!utf8.empty()) {
        std::u32string text = decodeUtf8(utf8);
        std::u32string_view rest = text;
        while (true) {
            std::size_t newline = rest.find(U'\n');
            std::u32string_view paragraph = rest.substr(0, newline);
            // Drops the carriage return of a CRLF line ending.
            if (!paragraph.empty() && paragraph.back() == U'\r') {
                paragraph.remove_suffix(1);
            }
            if (box.width > 0 && !paragraph.empty()) {
                wrapParagraph(paragraph, fontSize, box.width, lines);
            } else {
                // Blank lines are kept, so they still take up a line height.
                lines.emplace_back(paragraph);
            }
            if (newline == std::u32string_view::npos) {
                break;
            }
            rest.remove_prefix(newline + 1);
        }
    }

    float widest = 0;
    for (const auto& line : lines) {
        float width = font.lineWidth(line, fontSize);
        widest = std::max(widest, width);
        result.m_lines.push_back({encodeUtf8(line), width, {}});
    }

    float lineHeight = font.lineHeight(fontSize);
    float ascender = font.ascender(fontSize);
    // The descender is negative, so ascender minus descender is the full glyph extent. With line
    // height 30, ascender 20 and descender -6 the gap is 4; half of it goes above the glyphs,
    // putting the first baseline 22 below the top.
    float gap = lineHeight - (ascender - font.descender(fontSize));
    float textHeight = lineHeight * static_cast<float>(lines.size());
    result.m_size = {box.width > 0 ? box.width : widest, box.height > 0 ? box.height : textHeight};

    // `top` is the upper edge of the text block with y pointing up. For a height of 100 and text
    // of 60, it is 100 for top, 80 for centre and 60 for bottom alignment. Text taller than the
    // box sticks out equally at both ends when centred.
    float top = result.m_size.height;
    if (vertical == VerticalAlignment::Center) {
        top = (result.m_size.height + textHeight) * 0.5f;
    } else if (vertical == VerticalAlignment::Bottom) {
        top = textHeight;
    }
    float baseline = top - gap * 0.5f - ascender;
    for (Line& line : result.m_lines) {
        float x = 0;
        // Without a box width, lines are aligned against the widest line.
        if (horizontal == HorizontalAlignment::Center) {
            x = (result.m_size.width - line.width) * 0.5f;
        } else if (horizontal == HorizontalAlignment::Right) {
            x = result.m_size.width - line.width;
        }
        line.baselineStart = {x, baseline};
        baseline -= lineHeight;
    }
    return result;
}

float TextLayout::measureLine(std::string_view utf8, float fontSize) {
    return Font::instance().lineWidth(utf8, fontSize);
}

// Differs from size().width when a box width was given, since that reports the box. Without lines
// the result is 0.
float TextLayout::textWidth() const {
    float widest = 0;
    for (const Line& line : m_lines) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

} // namespace engine
