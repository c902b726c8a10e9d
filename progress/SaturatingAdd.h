#pragma once

#include <cstdint>
#include <limits>

// Balances and counters are stored as 32-bit signed integers while amounts are unsigned:
// an addition that would pass the largest value stops there, so a balance never wraps
// to a negative number, which would cover nothing (BalanceCheck.h).
inline int saturatingAdd(int stored, std::uint32_t amount) {
    std::int64_t sum = static_cast<std::int64_t>(stored) + amount;
    return sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(sum);
}
