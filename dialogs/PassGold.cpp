#include "dialogs/PassGold.h"

#include "engine/platform/Random.h"

#include <algorithm>

int drawPassGold(const std::vector<std::int32_t>& passGold) {
    if (passGold.empty()) {
        return 0;
    }
    int gold = passGold[0];
    if (passGold.size() >= 2) {
        const auto [low, high] = std::minmax(passGold[0], passGold[1]);
        gold = engine::randomInt(low, high);
    }
    // The wallet adds unsigned amounts: a negative one would wrap to a fortune.
    return std::max(0, gold);
}
