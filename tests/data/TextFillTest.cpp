/*
 * Checks textfill::scan, which counts the number placeholders in a text, tells how many numbers
 * they call for and flags a percent sign used wrongly.
 */
#include "data/TextFill.h"

#include <gtest/gtest.h>

namespace {

// What the content check holds a language text to: how many numbers it reads and shows.
TEST(TextFill, ScanCountsThePlaceholdersAndTheNumbersTheyRead) {
    const struct {
        const char* pattern;
        int count;
        // The highest place read, which can differ from count: "%3$d" alone needs 3 numbers, while
        // "%1$d" used twice needs 1.
        int numbersNeeded;
        bool malformed;
    } cases[] = {
        {"no numbers", 0, 0, false},
        {"Win %d levels (%d/%d)", 3, 3, false},
        {"Buy extra cards (%2$d/%3$d)", 2, 3, false},
        {"%3$d only the third", 1, 3, false},
        {"100%% and %d", 1, 1, false},
        {"%1$d twice %1$d", 2, 1, false},
        {"a %s text", 0, 0, true},
        {"trailing %", 0, 0, true},
        {"%0$d is no place", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const textfill::Placeholders found = textfill::scan(c.pattern);
        EXPECT_EQ(found.count, c.count);
        EXPECT_EQ(found.numbersNeeded, c.numbersNeeded);
        EXPECT_EQ(found.malformed, c.malformed);
    }
}

} // namespace
