#pragma once

#include "tools/level-lab/LabLevel.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The figures of one level: seeded deals played by the good-player bot, the first of them
// solved exactly, and on a challenge level its goals checked on the deals the solver won.
struct EvaluationOptions {
    int botDeals = 400;
    int solverDeals = 40;
    bool bestScores = true; // also search the best score of the first winnable deals
    int bestDeals = 5;      // how many of the solved deals get their best score searched
    std::size_t scoreStateLimit = 150'000; // per deal; past it the score is a lower bound
};

struct BotFigures {
    int games = 0;
    int wins = 0;                   // layouts cleared
    int challengeWins = 0;          // a challenge level: cleared with every goal met
    std::vector<int> winningScores; // final scores of the won games, ascending
    std::array<int, 4> stars{};     // games ending with 0 (lost or below s1), 1, 2, 3 stars
    std::uint64_t moves = 0;
    double seconds = 0;
    [[nodiscard]] double winRate() const { return games > 0 ? double(wins) / games : 0; }
    // Share of the games that reached at least `n` stars.
    [[nodiscard]] double starShare(int n) const;
};

struct SolverFigures {
    int deals = 0;
    int unsupported = 0; // deals the solver cannot take (see Solver::Result::supported)
    int undecided = 0;   // deals past the decision's state limit
    int wins = 0;
    // Best scores of the won deals among the first bestDeals, ascending (exact, or the best
    // line found when the search ran past its state limit).
    std::vector<int> bestScores;
    int exactScores = 0;
    std::vector<double> seconds;     // per deal, deciding and scoring
    std::vector<double> decideTimes; // per deal, deciding alone
    double decideSeconds = 0;        // deciding alone, all deals
    double worstDecideSeconds = 0;
    // Challenge levels: won deals on which a line also meets every goal.
    int goalDeals = 0;
    int goalWins = 0;
    // Wins among the deals decided.
    [[nodiscard]] double winRate() const {
        const int decided = deals - unsupported - undecided;
        return decided > 0 ? double(wins) / decided : 0;
    }
};

struct LevelFigures {
    const LabLevel* level = nullptr;
    BotFigures bot;
    SolverFigures solver;
    std::string error; // a fault found while playing (a refused move of the bot)
};

[[nodiscard]] LevelFigures evaluate(const LabLevel& level, const EvaluationOptions& options);

// The value at fraction q (0 to 1) of an ascending list, or 0 for an empty one.
[[nodiscard]] int percentile(const std::vector<int>& sorted, double q);
