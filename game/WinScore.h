#pragma once

#include <cstdint>
#include <vector>

// How a game is scored once its layout is cleared: the stock cards left run up one by one
// from the top card, each paying coins and points, then the stars are counted from the final
// score. The thresholds are the level's star list (one, two, three stars).

// Coins of the k-th stock card left (k from 1, the top card first) with `coinsPerPlace`
// coins per place: k × coinsPerPlace, twice that for a wild card.
[[nodiscard]] int leftStockCoins(int k, int coinsPerPlace, bool wild);

// Seconds after the win at which the k-th stock card left starts its run: 0.2 + 0.4 (k - 1).
[[nodiscard]] float leftStockDelay(int k);

// The win dialog's opening delay with n stock cards left: 0.4 n + 0.5 s, so it comes in just
// after the last card's run.
[[nodiscard]] float winDialogDelay(int stockCardsLeft);
// The same for a won challenge level's first dialog: 0.4 n + 0.8 s.
[[nodiscard]] float challengeWinDelay(int stockCardsLeft);

// 3 at or above the third threshold, 2 at or above the second, 1 at or above the first,
// else 0; 0 as well for a level that lists fewer than three thresholds.
[[nodiscard]] int starsForScore(int finalScore, const std::vector<std::int32_t>& thresholds);

// True when the score reaches star `star` (1 to 3); false for a star the list lacks.
[[nodiscard]] bool reachesStar(int score, const std::vector<std::int32_t>& thresholds, int star);

// The score bar's fill for a score: score × 100 / (1.2 × third threshold), truncated and
// kept within 0 to 100. A level with fewer than three thresholds has no bar to fill (0); one
// whose third threshold is not above 0 is full at any score.
[[nodiscard]] int scoreBarPercent(int score, const std::vector<std::int32_t>& thresholds);
