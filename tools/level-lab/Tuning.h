#pragma once

#include "tools/level-lab/Evaluation.h"
#include "tools/level-lab/LabLevel.h"

#include <string>
#include <vector>

// Tunes a level to its target: the stock count at which the good-player bot wins closest to
// the plan's target share of the deals (more stock cards, more wins); when no stock count in
// range reaches it, the stock help comes a dead draw sooner and the search runs again (and
// one too easy even with the fewest stock cards gets its help later). The
// stock then grows until perfect play wins at least `solverFloor` of the deals. Last, the
// star thresholds from the scores of the bot's wins there (nearly every win earns one star,
// half of them two, the best sixth three). Tutorial levels keep their stock and help and get
// their stars only, below the score a clean game reaches.
struct Tuning {
    int level = 0;
    int stock = 0;
    int help = 0;           // dead draws before the stock help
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
    int earliestHelp = 2;    // dead draws before the help, at least: a help after every
                             // draw that misses leaves the player nothing to plan
    int latestHelp = 8;      // and at most
    double tolerance = 0.08; // a win rate this far above the target counts as too easy
    double solverFloor = 0.55;
    EvaluationOptions final; // the figures at the tuned stock
};

[[nodiscard]] Tuning tune(const LabLevel& level, const TuningOptions& options);

// The star thresholds from the ascending final scores of won games, rounded to 50 and at
// least 500 apart: the 5th, 50th and 85th percentiles, or for a tutorial level 30, 60 and 90
// percent of its usual score; the level's own thresholds when it was won too rarely.
[[nodiscard]] std::vector<int> starsFromScores(const std::vector<int>& winningScores,
                                               const std::vector<int>& fallback, bool tutorial);

// "level,pokernum,stars,numprobability,target,bot,solver" and one row per tuning.
[[nodiscard]] std::string tuningCsv(const std::vector<Tuning>& tunings);
