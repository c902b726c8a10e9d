/*
 * Turns a task row into a payout, and picks the stock positions for awarded cards.
 */
#include "game/TaskAward.h"

#include <algorithm>

std::optional<TaskAward> TaskAward::forTask(int awardType, int awardNumber, int taskCoins,
                                            bool oneColour) {
    const int factor = oneColour ? 2 : 1;
    switch (awardType) {
    case static_cast<int>(Kind::Coins):
        return TaskAward{Kind::Coins, std::max(taskCoins, 0) * factor};
    case static_cast<int>(Kind::StockCards):
        return TaskAward{Kind::StockCards, std::max(awardNumber, 0) * factor};
    case static_cast<int>(Kind::WildCards):
        return TaskAward{Kind::WildCards, std::max(awardNumber, 0) * factor};
    default:
        return std::nullopt;
    }
}

int TaskAward::stockIndex(int j, int size) {
    const int spread = 2 * j - 1;
    // With size 6, j = 1, 2, 3 give 1, 3 and 4: the third spread, 5, is not below 5, so it falls
    // back to size - 2.
    return spread < size - 1 ? spread : std::max(size - 2, 0);
}
