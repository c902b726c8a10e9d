/*
 * Looks points up in two fixed tables through one shared, capped, one-based lookup, and sums the
 * stock table for a whole leftover stock.
 */
#include "game/ScoreTables.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array kGameCombo{100, 150, 200, 300, 400, 600, 800, 1200, 1600, 2000};
constexpr std::array kLeftStock{500, 1000, 1500, 2000, 2500};

template <std::size_t N> int entry(const std::array<int, N>& table, int oneBased) {
    if (oneBased < 1) {
        return 0;
    }
    // For 12 in the ten-entry combo table, min(11, 9) picks index 9, so 2000.
    return table[std::min<std::size_t>(static_cast<std::size_t>(oneBased - 1), N - 1)];
}

} // namespace

int gameComboPoints(int n) {
    return entry(kGameCombo, n);
}

int leftStockPoints(int k) {
    return entry(kLeftStock, k);
}

int leftStockBonus(int n) {
    int sum = 0;
    for (int k = 1; k <= n; ++k) {
        sum += leftStockPoints(k);
    }
    return sum;
}
