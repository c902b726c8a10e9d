#pragma once

#include <optional>

// What a finished in-game task pays. The task row of the task table names the kind and,
// for cards, how many; a coin task pays the level's task coins. Everything is doubled when
// all the cards that made the task had one colour.
struct TaskAward {
    // The values of the task table's award type column.
    enum class Kind {
        Coins = 1,      // gold into the wallet
        StockCards = 2, // face-down cards into the stock
        WildCards = 3,  // face-up wild cards into the stock
    };

    Kind kind = Kind::Coins;
    int amount = 0; // gold for coins, else cards

    // The award of a row with `awardType` and `awardNumber` on a level paying `taskCoins`;
    // nothing for an award type the game does not know. A negative amount from the tables
    // pays nothing.
    [[nodiscard]] static std::optional<TaskAward> forTask(int awardType, int awardNumber,
                                                          int taskCoins, bool oneColour);

    // Where the j-th new card (j from 1) goes into a stock list of `size` cards (index 0 the
    // bottom, size - 1 the top): index 2j - 1 when that lies below size - 1, else
    // size - 2, and 0 for a list of fewer than two cards. So the top card stays on top,
    // unless the stock was empty, and the new cards spread through the lower part.
    [[nodiscard]] static int stockIndex(int j, int size);
};
