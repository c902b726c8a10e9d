#include "engine/platform/Utf16.h"

#include <gtest/gtest.h>

TEST(Utf16Test, TextCrossesToUtf16AndBackUnchanged) {
    const std::vector<std::pair<std::string, std::u16string>> cases = {
        {"", u""},
        {"CN", u"CN"},
        {"\xe4\xb8\xad\xe6\x96\x87", u"\u4e2d\u6587"},
        {"\xf0\x9f\x83\x8f", u"\U0001F0CF"}, // a card, outside the basic plane
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xc3\xa9t\xc3\xa9", u"\u00e9t\u00e9"},
    };
    for (const auto& [utf8, utf16] : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(engine::utf8ToUtf16(utf8), utf16);
        EXPECT_EQ(engine::utf16ToUtf8(utf16), utf8);
    }
    EXPECT_EQ(engine::utf8ToUtf16("\xf0\x9f\x83\x8f").size(), 2u) << "a surrogate pair";
}

TEST(Utf16Test, BrokenInputBecomesReplacementCharacters) {
    EXPECT_EQ(engine::utf8ToUtf16("a\xff"
                                  "b"),
              u"a\uFFFDb");
    EXPECT_EQ(engine::utf8ToUtf16("\xe4\xb8"), u"\uFFFD");
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {std::u16string(1, char16_t(0xD83C)), "\xef\xbf\xbd"}, // lone high
        {std::u16string(1, char16_t(0xDCCF)), "\xef\xbf\xbd"}, // lone low
        {std::u16string{char16_t(0xDCCF), char16_t(0xD83C)}, "\xef\xbf\xbd\xef\xbf\xbd"},
        {std::u16string{char16_t(0xD83C), u'x'}, "\xef\xbf\xbdx"},
    };
    for (const auto& [utf16, utf8] : cases) {
        EXPECT_EQ(engine::utf16ToUtf8(utf16), utf8);
    }
}

TEST(Utf16Test, NamesForJniAreInModifiedUtf8) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"org/velloran/game/AppWall_SDK", "org/velloran/game/AppWall_SDK"},
        {"", ""},
        // Two-byte and three-byte characters read the same in both forms.
        {"org/gr\xc3\xb6\xc3\x9f"
         "e/A",
         "org/gr\xc3\xb6\xc3\x9f"
         "e/A"},
        {"\xe2\x82\xac", "\xe2\x82\xac"},
        // NUL takes two bytes, so a name never ends early.
        {std::string("a\0b", 3), "a\xc0\x80"
                                 "b"},
        // Beyond U+FFFF: the two surrogates of U+1F0CF, three bytes each.
        {"x\xf0\x9f\x83\x8f", "x\xed\xa0\xbc\xed\xb3\x8f"},
        // Broken UTF-8 is replaced rather than passed on.
        {"a\xff", "a\xef\xbf\xbd"},
    };
    for (const auto& [utf8, modified] : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(engine::toModifiedUtf8(utf8), modified);
    }
}
