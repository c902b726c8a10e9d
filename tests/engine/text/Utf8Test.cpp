/*
 * Checks UTF-8 decoding and encoding, with most weight on malformed input. Decoding never fails as
 * a whole: each broken part turns into one replacement character and reading goes on after it.
 * Fixed cases pin how many replacements a given error yields, and random bytes check that the
 * output is valid and survives a round trip.
 */
#include "engine/text/Utf8.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>

using engine::decodeUtf8;
using engine::encodeUtf8;

namespace {

constexpr char32_t R = engine::kReplacementCharacter;

} // namespace

TEST(Utf8, DecodesWellFormedAndReplacesEachBrokenPart) {
    // A sequence cut short counts as one broken part: E9 87 at the end gives one R. A second byte
    // that is not allowed after its lead ends the part at once, so in ED A0 80 the lead and both
    // leftover continuation bytes give three. Some literals are split because a following 'b' or
    // 'A' would be read as part of the hex escape.
    const struct {
        const char* what;
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"ascii", "Level 3", U"Level 3"},
        {"two, three and four bytes", "\xC3\xA9\xE9\x87\x91\xF0\x9F\x98\x80",
         U"\u00E9\u91D1\U0001F600"},
        {"empty", "", U""},
        {"stray continuation",
         "a\x80"
         "b",
         {U'a', R, U'b'}},
        {"invalid lead bytes", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"truncated at the end", "ok\xE9\x87", {U'o', U'k', R}},
        {"truncated before ascii",
         "\xF0\x9F\x98"
         "A",
         {R, U'A'}},
        {"nul byte is a character", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
        {"last valid code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected);
    }
}

TEST(Utf8, EncodesAndReplacesInvalidCodePoints) {
    EXPECT_EQ(encodeUtf8(U"\u91D1\u5E01 x"), "\xE9\x87\x91\xE5\xB8\x81 x");
    // Built from numbers because a U"" literal cannot hold a surrogate or a value above 0x10FFFF.
    EXPECT_EQ(encodeUtf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, RandomBytesAlwaysDecodeToValidTextThatSurvivesARoundTrip) {
    const unsigned seed = std::random_device{}();
    std::printf("Utf8 random seed: %u\n", seed);
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        for (int i = length(random); i > 0; --i) {
            // bias towards the interesting lead and continuation bytes
            int b = byte(random);
            // Odd rounds set the top bit, so 0x41 becomes 0xC1 and no ASCII byte appears.
            bytes.push_back(static_cast<char>(round % 2 == 0 ? b : (0x80 | (b & 0x7F))));
        }
        std::u32string text = decodeUtf8(bytes);
        // Each decoded character, replacements included, uses up at least one byte.
        EXPECT_LE(text.size(), bytes.size());
        for (char32_t c : text) {
            ASSERT_LE(c, 0x10FFFFu);
            ASSERT_FALSE(c >= 0xD800 && c <= 0xDFFF);
        }
        // what decodes to valid text re-encodes to text that decodes the same
        EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
        // Without an R nothing was replaced, so the bytes must come back unchanged. Texts with an
        // R are skipped, as the original broken bytes cannot be recovered.
        if (text.find(R) == std::u32string::npos) {
            EXPECT_EQ(encodeUtf8(text), bytes) << "well-formed input is kept byte for byte";
        }
    }
}
