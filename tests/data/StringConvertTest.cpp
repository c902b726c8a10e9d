/*
 * Pins down the helpers that turn table cells into numbers, lists and points, each by a list of
 * inputs and expected results. A single number is read from the front of the text and is 0 when
 * there is none, and the list and point helpers treat their pieces alike. They differ on empty
 * pieces: SplitString and the Vec helpers keep them, while StringToIntList drops them. Output
 * arguments start with old contents to show what a call overwrites.
 */
#include "data/StringConvert.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(StringConvert, StringToIntReadsTheLeadingInteger) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Blanks and one sign may come before the digits, and reading stops at the first character
    // that does not fit: "3.9" gives 3, and "+-5" gives 0 because the second sign comes before any
    // digit. Values past the range stop at its limit, so 99999999999 gives 2147483647.
    const Case cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  42", 42},
        {"\t-7", -7},
        {"+15", 15},
        {"- 5", 0},
        {"+-5", 0},
        {"3.9", 3},
        {"007", 7},
        {"2147483647", 2147483647},
        {"99999999999", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-99999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToInt(c.text), c.value);
    }
}

TEST(StringConvert, StringToFloatReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"1.5", 1.5f}, {"  -2.25xyz", -2.25f}, {"+.5", 0.5f}, {"abc", 0.0f}, {"", 0.0f},
        {"3", 3.0f},   {"1e2", 100.0f},        {"-", 0.0f},   {"+-1", 0.0f}, {"360|110", 360.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(StringToFloat(c.text), c.value);
    }
    // Out of range as strtod reads it: too large is an infinity, too small is 0, whether
    // or not a double could hold the number.
    const std::string manyDigits = "1" + std::string(400, '0');
    // The exponent alone does not decide: "0.0001e400" is 1e396 and "10000e-400" is 1e-396, both
    // still outside the range of a double.
    const struct {
        const char* text;
        float value;
    } outOfRange[] = {
        {"1e60", std::numeric_limits<float>::infinity()},
        {"1e400", std::numeric_limits<float>::infinity()},
        {"-1e400", -std::numeric_limits<float>::infinity()},
        {manyDigits.c_str(), std::numeric_limits<float>::infinity()},
        {"0.0001e400", std::numeric_limits<float>::infinity()},
        {"1e-60", 0.0f},
        {"1e-400", 0.0f},
        {"-1e-400", 0.0f},
        {"10000e-400", 0.0f},
    };
    for (const auto& c : outOfRange) {
        SCOPED_TRACE(c.text);
        // An exact comparison, which also counts -0 and 0 as equal, so the sign of a vanished
        // negative number is left open.
        EXPECT_EQ(StringToFloat(c.text), c.value);
    }
}

TEST(StringConvert, SplitStringKeepsEmptyPieces) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // There is one piece more than there are separators: "a,b," has two commas and gives three
    // pieces, the last one empty.
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}}, {"a,b,", {"a", "b", ""}}, {"abc", {"abc"}},
        {",", {"", ""}},          {",a", {"", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // For a text that is not empty, the old entry must be replaced, not appended to.
        std::vector<std::string> out{"stale"};
        SplitString(c.text, ',', out);
        EXPECT_EQ(out, c.pieces);
    }
}

TEST(StringConvert, SplitStringOfAnEmptyTextLeavesTheListAlone) {
    std::vector<std::string> out{"kept", "as", "is"};
    SplitString("", ',', out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "as", "is"}));
}

TEST(StringConvert, IntAndFloatListsConvertEveryPiece) {
    struct Case {
        const char* text;
        std::vector<std::int32_t> ints;
        std::vector<float> floats;
    };
    // A piece without a number keeps its place as 0, so later entries do not shift: "5||7" gives
    // 5, 0, 7.
    const Case cases[] = {
        {"100|200|300", {100, 200, 300}, {100, 200, 300}},
        {"5||7", {5, 0, 7}, {5, 0, 7}},
        {"", {}, {}},
        {"|", {0, 0}, {0, 0}},
        {"1.5|x|-2", {1, 0, -2}, {1.5f, 0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The 99 must be gone even for the empty text, where SplitString would leave its list
        // untouched.
        std::vector<std::int32_t> ints{99};
        StringToIntVec(c.text, '|', ints);
        EXPECT_EQ(ints, c.ints);
        std::vector<std::int32_t> byPointer{99};
        StringToIntVec(c.text, '|', &byPointer);
        EXPECT_EQ(byPointer, c.ints);
        std::vector<float> floats{99};
        StringToFloatVec(c.text, '|', floats);
        EXPECT_EQ(floats, c.floats);
    }
}

TEST(StringConvert, IntListSkipsEmptyPiecesAndNeverThrows) {
    struct Case {
        const char* text;
        std::vector<std::int32_t> numbers;
    };
    // Only empty pieces are dropped. "x" is not empty, so it stays in the list as 0.
    const Case cases[] = {
        {"", {}},
        {",", {}},
        {"3,,5,", {3, 5}},
        {"7", {7}},
        // Not a number, or past the int range: read as StringToInt reads it.
        {"x,12ab,99999999999,-4", {0, 12, 2147483647, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToIntList(c.text, ','), c.numbers);
    }
}

TEST(StringConvert, StringToVec2ReadsXAndY) {
    struct Case {
        const char* text;
        engine::Vec2 point;
    };
    const Case cases[] = {
        {"360|110", {360, 110}},     {"", {0, 0}},    {"12", {12, 0}}, {"|5", {0, 5}},
        {"1.5|2.5|9", {1.5f, 2.5f}}, {"a|b", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts away from zero, so a coordinate missing from the text is seen to be set to 0 and
        // not merely left alone.
        engine::Vec2 point{-1, -1};
        StringToVec2(c.text, point);
        EXPECT_EQ(point, c.point);
    }
}

} // namespace
