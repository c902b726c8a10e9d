#pragma once

#include <cstdint>

// Whether a stored balance (gold, tickets, wild cards) covers an amount. Balances are stored
// signed and amounts are unsigned; a balance below 0 can only come from a damaged store and
// covers nothing, where an unsigned reading would take it for a fortune.
[[nodiscard]] inline bool balanceCovers(int stored, std::uint32_t amount) {
    return stored >= 0 && static_cast<std::uint32_t>(stored) >= amount;
}
