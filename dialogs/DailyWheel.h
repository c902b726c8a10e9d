#pragma once

#include "data/swCsvreward.h"

// The wheel's rules, apart from the screen.
namespace dailywheel {

inline constexpr int kSlots = 6;

struct Tier {
    const swCsvrewardRecord* row = nullptr; // the last tier unlocked; nullptr when none is
    int nextThreshold = 0;                  // unlock count of the next tier; 0 at the top
};

// Walks the tiers in ascending id: every one whose unlock count is at most `challenges`
// is taken; the first above it gives the next threshold.
[[nodiscard]] Tier chooseTier(const swCsvreward& table, int challenges);

// Steps the highlight makes for a draw r in 1..100 (60 to 65); the wheel stops on slot
// index steps mod 6.
[[nodiscard]] int stepsForDraw(int r);

} // namespace dailywheel
