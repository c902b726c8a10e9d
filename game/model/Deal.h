#pragma once

#include "game/model/LayoutCard.h"
#include "game/model/LayoutPlace.h"
#include "game/model/LevelRules.h"
#include "game/model/RandomNumbers.h"
#include "game/model/StockCard.h"

#include <vector>

// The cards of one game as dealt: the layout face down in layout order, the stock bottom
// first with the start card on top, and the game's first task.
struct Deal {
    std::vector<LayoutCard> layout;
    std::vector<StockCard> stock;
    int firstTask = 0; // index into the level's task rows
};

// Deals a level in the game's order of random draws: the task, the deck for the random
// places (CardDeck), each stock card's rank, suit and help numbers, then the start card's
// rank (the level's, or a random one) and suit.
[[nodiscard]] Deal dealLevel(const LevelRules& rules, const std::vector<LayoutPlace>& places,
                             const RandomNumbers& random);

// A new stock card: a random rank (or `face` when it is not 0), a random suit and its help
// numbers.
[[nodiscard]] StockCard dealStockCard(const RandomNumbers& random, int face = 0);
