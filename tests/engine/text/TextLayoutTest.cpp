/*
 * Checks how text is split into lines, measured and placed in a box, using widths taken from the
 * loaded font instead of fixed pixel numbers. Expected box widths come from the same measuring
 * call and font size that the layout is given, so the cases hold whatever the glyph widths are.
 * Table-driven cases pin single wrapping and alignment rules. A randomised test then checks what
 * must hold for mixed Latin and CJK text: lines fit the box, and only spaces may disappear.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using engine::Font;
using engine::HorizontalAlignment;
using engine::Size;
using engine::TextLayout;
using engine::VerticalAlignment;

namespace {

// Shared by width() and the layout calls; measuring at one size and laying out at another would
// make the expected widths meaningless.
constexpr float kSize = 30;

float width(const std::string& utf8) {
    return TextLayout::measureLine(utf8, kSize);
}

// Drops positions and widths so that a whole layout can be compared with a plain list of strings.
std::vector<std::string> lineTexts(const TextLayout& layout) {
    std::vector<std::string> texts;
    for (const auto& line : layout.lines()) {
        texts.push_back(line.text);
    }
    return texts;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(TextLayout, WithoutABoxWidthOnlyLineBreaksSplitLines) {
    // A zero Size means no wrapping width. The closing "\r\n" still opens a third, empty line,
    // which counts towards the height, and the carriage return must not end up in the second
    // line's text.
    auto layout = TextLayout::layout("Level one\nthe second line\r\n", kSize, Size());
    EXPECT_EQ(lineTexts(layout), (Lines{"Level one", "the second line", ""}));
    EXPECT_FLOAT_EQ(layout.size().width, width("the second line"));
    EXPECT_FLOAT_EQ(layout.size().height, 3 * Font::instance().lineHeight(kSize));
    EXPECT_FLOAT_EQ(layout.textWidth(), width("the second line"));
}

// Each box is a measured prefix plus a small slack, so the break falls at a known place without
// depending on float rounding. The exact-fit case has no slack on purpose: a line as wide as the
// box must not wrap. In the punctuation case the box holds two CJK characters, but the full-width
// comma may not start a line, so the second character moves down with it and the first line keeps
// only one.
TEST(TextLayout, WrapsInABox) {
    const struct {
        const char* what;
        std::string text;
        float boxWidth;
        Lines expected;
    } cases[] = {
        {"at spaces between words",
         "the quick brown fox jumps",
         width("the quick brown") + 1,
         {"the quick brown", "fox jumps"}},
        {"spaces at a wrap are dropped", "one   two", width("one") + 1, {"one", "two"}},
        {"a line that fits exactly stays whole",
         "fits exactly",
         width("fits exactly"),
         {"fits exactly"}},
        {"inside a word only when the word alone is too wide",
         "abcdefghij abc",
         width("abcd") + 0.5f,
         {"abcd", "efgh", "ij", "abc"}},
        {"between CJK characters",
         "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96"
         "\xE7\x95\x8C",
         width("\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96") + 0.1f,
         {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96", "\xE7\x95\x8C\xE4\xBD\xA0\xE5\xA5\xBD",
          "\xE4\xB8\x96\xE7\x95\x8C"}},
        {"never before closing punctuation",
         "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C",
         width("\xE4\xBD\xA0\xE5\xA5\xBD") + 0.1f,
         {"\xE4\xBD\xA0", "\xE5\xA5\xBD\xEF\xBC\x8C", "\xE4\xB8\x96\xE7\x95\x8C"}},
        {"latin next to CJK",
         "Get 100\xE9\x87\x91\xE5\xB8\x81",
         width("Get 100") + 1,
         {"Get 100", "\xE9\x87\x91\xE5\xB8\x81"}},
        {"a character wider than the box still gets its own line", "WW", 1, {"W", "W"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the width is limited here; a height of 0 leaves the number of lines free.
        auto layout = TextLayout::layout(c.text, kSize, Size(c.boxWidth, 0));
        EXPECT_EQ(lineTexts(layout), c.expected);
        for (const auto& line : layout.lines()) {
            // The stored width must belong to the trimmed text. Counting a space dropped at the
            // wrap would make it larger and would shift centred or right-aligned lines.
            EXPECT_FLOAT_EQ(line.width, width(line.text));
        }
    }
}

TEST(TextLayout, AlignsLinesInTheBox) {
    Font& font = Font::instance();
    const float lineHeight = font.lineHeight(kSize);
    // What the line height adds beyond the span from ascender to descender. The test expects half
    // of it above the glyphs, which is why gap / 2 is added when a line's top is worked out from
    // its baseline.
    const float gap = lineHeight - (font.ascender(kSize) - font.descender(kSize));
    const Size box(300, 200);
    const std::string text = "one\ntwo lines";
    const struct {
        HorizontalAlignment horizontal;
        VerticalAlignment vertical;
        // The y axis points up, so the top of a 200-high box is 200. Two lines centred around 100
        // reach up to 100 + lineHeight, and two lines resting on the bottom start at 2 *
        // lineHeight.
        float expectedTop; // of the block of lines
    } cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, 200},
        {HorizontalAlignment::Center, VerticalAlignment::Center, 100 + lineHeight},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, 2 * lineHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.vertical));
        auto layout = TextLayout::layout(text, kSize, box, c.horizontal, c.vertical);
        // Stops the test here on a wrong count, since the loop below indexes both lines.
        ASSERT_EQ(layout.lines().size(), 2u);
        EXPECT_EQ(layout.size(), box);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& line = layout.lines()[i];
            float top = line.baselineStart.y + font.ascender(kSize) + gap / 2;
            // The second line lies one line height lower, which is a smaller y.
            EXPECT_NEAR(top, c.expectedTop - static_cast<float>(i) * lineHeight, 1e-3);
            float expectedX = c.horizontal == HorizontalAlignment::Left     ? 0
                              : c.horizontal == HorizontalAlignment::Center ? (300 - line.width) / 2
                                                                            : 300 - line.width;
            EXPECT_NEAR(line.baselineStart.x, expectedX, 1e-3);
        }
    }
}

TEST(TextLayout, OddInputIsLaidOutSafely) {
    auto empty = TextLayout::layout("", kSize, Size(100, 50));
    // Empty text gives no lines at all, unlike an empty line after a line break, yet a given box
    // still decides the size.
    EXPECT_TRUE(empty.lines().empty());
    EXPECT_EQ(empty.size(), Size(100, 50));
    EXPECT_EQ(TextLayout::layout("", kSize, Size()).size(), Size());

    // Neither 0xFF nor 0xC0 can occur in UTF-8, so each becomes its own U+FFFD, and the text
    // around them is kept.
    auto broken = TextLayout::layout("ab\xFF\xC0 cd", kSize, Size(0, 0));
    ASSERT_EQ(broken.lines().size(), 1u);
    EXPECT_EQ(broken.lines()[0].text, "ab\xEF\xBF\xBD\xEF\xBF\xBD cd");

    auto overflowing = TextLayout::layout("a b c d", kSize, Size(1, 10));
    EXPECT_EQ(overflowing.lines().size(), 4u) << "lines beyond the box height are kept";
}

TEST(TextLayout, RandomTextWrapsWithinTheBoxAndLosesNothing) {
    // A fresh seed on each run covers new texts. It is printed and traced so that a failing run
    // can be repeated by putting the number in its place.
    const unsigned seed = std::random_device{}();
    std::printf("TextLayout random seed: %u\n", seed);
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const std::vector<std::string> words = {"a",
                                            "card",
                                            "level",
                                            "WAVE",
                                            "12345",
                                            "\xE9\x87\x91\xE5\xB8\x81",
                                            "\xEF\xBC\x8C",
                                            "extraordinarily"};
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<int> count(1, 25);
    std::uniform_real_distribution<float> boxWidth(5, 400);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = count(random); i > 0; --i) {
            text += words[pick(random)];
            // About one word in three is joined to the next without a space, which produces
            // overlong words and Latin directly beside CJK.
            if (random() % 3 != 0) {
                text += ' ';
            }
        }
        float box = boxWidth(random);
        auto layout = TextLayout::layout(text, kSize, Size(box, 0));
        std::u32string joined;
        for (const auto& line : layout.lines()) {
            std::u32string decoded = engine::decodeUtf8(line.text);
            ASSERT_FALSE(decoded.empty());
            EXPECT_NE(decoded.front(), U' ');
            EXPECT_NE(decoded.back(), U' ');
            // A single character may be wider than the box because it cannot be split further.
            // Longer lines must fit, even where that parts a comma from the character before it.
            if (decoded.size() > 1) {
                EXPECT_LE(line.width, box + 1e-3) << line.text;
            }
            joined += decoded;
        }
        std::u32string expected;
        for (char32_t c : engine::decodeUtf8(text)) {
            if (c != U' ') {
                expected.push_back(c);
            }
        }
        // Which spaces vanish depends on where the lines wrap, so spaces are removed from both
        // sides. The remaining characters must match in order, which catches lost, repeated and
        // swapped ones.
        std::u32string joinedWithoutSpaces;
        for (char32_t c : joined) {
            if (c != U' ') {
                joinedWithoutSpaces.push_back(c);
            }
        }
        EXPECT_EQ(joinedWithoutSpaces, expected) << text;
    }
}
