#pragma once

#include "game/model/ChallengeGoal.h"
#include "game/model/TaskRow.h"

#include <vector>

// Everything play needs to know about one level and the player, as plain numbers: the
// level's row of the section table, its challenge goals, the task table, and the two facts
// of the player's progress that change the rules (the first levels teach the game without
// the task and the undo).
struct LevelRules {
    int section = 0;
    bool challenge = false;      // the level has challenge goals
    int coinsPerCombo = 0;       // coins per collect, times the combo
    int coinsPerStockLeft = 0;   // coins per stock card left at a win, times its place
    int taskCoins = 0;           // a coin task's award
    int helpThreshold = 1;       // dead draws before the stock help
    int stockCount = 0;          // cards dealt into the stock, the start card among them
    int startFace = 0;           // rank of the start card; 0 a random one
    int extraStockCards = 5;     // cards one purchase of extra stock deals
    std::vector<int> stars;      // score thresholds for one, two and three stars
    std::vector<int> undoPrices; // the k-th undo costs entry min(k, 3)
    std::vector<ChallengeGoal> goals;
    std::vector<TaskRow> tasks; // rows 1 to 3
    bool levelTwoUnlocked = true;
    bool levelThreeUnlocked = true;

    // The task counts and pays, and undo is offered, once levels 2 and 3 are open.
    [[nodiscard]] bool taskActive() const { return levelTwoUnlocked && levelThreeUnlocked; }
    [[nodiscard]] bool undoOffered() const { return levelTwoUnlocked && levelThreeUnlocked; }
    // An empty stock offers the end button and the extra cards, but not while the first two
    // levels are still being learnt.
    [[nodiscard]] bool stockOutButtons() const {
        return levelThreeUnlocked || (section != 1 && section != 2);
    }
};
