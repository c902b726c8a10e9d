#pragma once

#include "game/model/Deal.h"
#include "game/model/LevelRules.h"

#include <cstdint>
#include <string>
#include <vector>

// The exact solver for one fixed deal: can the layout be cleared without paid helps, with
// the stock help as the game applies it (each stock card carries its help roll, so the help
// is part of the deal), and what is the best score a winning line reaches?
//
// A depth-first search over the states of the game (the cards taken, the stock position,
// the waste rank, the dead draws, and for the best score the combo), remembering every state
// already decided. Waste cards count by rank alone, and the combo only up to nine (every
// later collect scores alike), which merges most transpositions.
//
// The game it solves is the one a level's deal plays without the task: task awards add
// cards to the stock at random, which a fixed deal cannot hold. On a challenge level the
// goals can be required as well: then a line wins only when every goal is met too.
class Solver {
public:
    struct Move {
        enum Kind { Collect, Draw };
        Kind kind = Draw;
        int layoutIndex = -1; // Collect: the card's index in layout order
        bool operator==(const Move&) const = default;
    };

    struct Options {
        bool bestScore = true; // also search the best score of the winning lines
        // States the decision may store; past it the deal is left undecided.
        std::size_t decideStateLimit = 8'000'000;
        bool requireGoals = false; // a line wins only with every challenge goal met
        // States the best-score search may store; past it the best line found so far is
        // reported and `scoreExact` is false.
        std::size_t scoreStateLimit = 4'000'000;
    };

    struct Result {
        bool supported = true;   // false: more than 64 layout cards, or ids that repeat
        std::string unsupported; // why
        bool decided = true;     // false: the decision ran past its state limit
        bool winnable = false;
        std::vector<Move> line; // a winning line (the best-scoring one when searched)
        int bestScore = 0;      // its final score, the stock cards left included
        bool scoreExact = false;
        std::size_t decideStates = 0; // states stored by the decision
        std::size_t scoreStates = 0;  // and by the best-score search
    };

    [[nodiscard]] static Result solve(const LevelRules& rules, const Deal& deal,
                                      const Options& options);

    // Plays a line through the game itself (without the task) and returns its final score,
    // or -1 when a move of the line is refused or the line does not clear the layout.
    [[nodiscard]] static int replay(const LevelRules& rules, const Deal& deal,
                                    const std::vector<Move>& line);
};
