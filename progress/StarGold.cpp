/*
 * Works in 64 bits so that ten times a large star count cannot overflow before the cap applies.
 */
#include "progress/StarGold.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t kGoldPerStar = 10;
constexpr std::int64_t kBonusBase = 2000;

int saturated(std::int64_t gold) {
    return static_cast<int>(std::min<std::int64_t>(gold, std::numeric_limits<int>::max()));
}

} // namespace

// 12 stars give 120; 214748365 stars give 2147483650, cut to 2147483647.
int starGold(int stars) {
    return saturated(kGoldPerStar * std::max(stars, 0));
}

int starBonusGold(int stars) {
    return saturated(kGoldPerStar * std::max(stars, 0) + kBonusBase);
}
