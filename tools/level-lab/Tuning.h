#pragma once

#include "tools/level-lab/Evaluation.h"
#include "tools/level-lab/LabLevel.h"

#include <string>
#include <vector>

// Tunes a level to its target: the stock count at which the good-player bot wins closest to
// the plan's target share of the deals (more stock cards, more wins), raised until perfect
// play wins at least `solverFloor` of the deals; then the star thresholds from the scores of
// the bot's wins at that stock (a fifth of the wins below one star, about half reaching two,
// the best sixth three). Tutorial levels keep their stock and get their stars only.
struct Tuning {
    int level = 0;
    int stock = 0;
    std::vector<int> stars; // one, two, three
    double target = -1;
    double bot = 0;      // at the tuned stock
    double solver = 0;   // at the tuned stock
    bool reached = true; // false when no stock count in range meets the target
};

struct TuningOptions {
    int probeDeals = 300; // bot games per stock count tried
    int leastStock = 10;
    int mostStock = 34;
    double solverFloor = 0.55;
    EvaluationOptions final; // the figures at the tuned stock
};

[[nodiscard]] Tuning tune(const LabLevel& level, const TuningOptions& options);

// The star thresholds from the ascending final scores of won games, rounded to 50 and at
// least 500 apart; the level's own thresholds when it was never won.
[[nodiscard]] std::vector<int> starsFromScores(const std::vector<int>& winningScores,
                                               const std::vector<int>& fallback);

// "level,pokernum,stars,target,bot,solver" and one row per tuning.
[[nodiscard]] std::string tuningCsv(const std::vector<Tuning>& tunings);
