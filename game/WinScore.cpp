/*
 * Computes what a win pays, when its animations start, and how a score maps to stars and to the
 * score bar.
 */
#include "game/WinScore.h"

#include <algorithm>

int leftStockCoins(int k, int coinsPerPlace, bool wild) {
    const int coins = k * coinsPerPlace;
    return wild ? 2 * coins : coins;
}

float leftStockDelay(int k) {
    return 0.2f + 0.4f * static_cast<float>(k - 1);
}

// The last of n cards starts at 0.4 n - 0.2 s, so this opens the dialog 0.7 s after that start.
float winDialogDelay(int stockCardsLeft) {
    return 0.4f * static_cast<float>(stockCardsLeft) + 0.5f;
}

float challengeWinDelay(int stockCardsLeft) {
    return 0.4f * static_cast<float>(stockCardsLeft) + 0.8f;
}

int starsForScore(int finalScore, const std::vector<std::int32_t>& thresholds) {
    if (thresholds.size() < 3) {
        return 0;
    }
    // Tried from the top down, so the highest star reached is the one returned.
    for (int star = 3; star >= 1; --star) {
        if (reachesStar(finalScore, thresholds, star)) {
            return star;
        }
    }
    return 0;
}

bool reachesStar(int score, const std::vector<std::int32_t>& thresholds, int star) {
    if (star < 1 || static_cast<std::size_t>(star) > thresholds.size()) {
        return false;
    }
    return score >= thresholds[static_cast<std::size_t>(star - 1)];
}

int scoreBarPercent(int score, const std::vector<std::int32_t>& thresholds) {
    if (thresholds.size() < 3) {
        return 0;
    }
    const double full = 1.2 * static_cast<double>(thresholds[2]);
    // Also keeps the division below away from zero.
    if (full <= 0) {
        return 100;
    }
    // With a third threshold of 10000, full is 12000: a score of 6000 fills 50, and the third star
    // sits at 83.
    const double percent = static_cast<double>(score) * 100.0 / full;
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}
