#pragma once

// One row of the in-game task table: collect `combo` cards in a row for the award.
struct TaskRow {
    enum Award { Coins = 1, StockCards = 2, WildCards = 3 };

    int id = 0;
    int combo = 0;       // cards in a row that complete the task
    int award = Coins;   // what a completed task pays
    int awardCards = 0;  // cards of a StockCards or WildCards award
    int probability = 0; // percent in the draw of the game's task
};
