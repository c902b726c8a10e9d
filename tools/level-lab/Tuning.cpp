#include "tools/level-lab/Tuning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

double botRate(LabLevel level, int stock, int deals) {
    level.rules.stockCount = stock;
    EvaluationOptions options;
    options.botDeals = deals;
    options.solverDeals = 0;
    return evaluate(level, options).bot.winRate();
}

int roundTo50(double value) {
    return static_cast<int>(50 * std::floor(value / 50 + 0.5));
}

} // namespace

std::vector<int> starsFromScores(const std::vector<int>& winningScores,
                                 const std::vector<int>& fallback) {
    if (winningScores.size() < 5) {
        return fallback;
    }
    const int one = std::max(roundTo50(percentile(winningScores, 0.2)), 500);
    const int two = std::max(roundTo50(percentile(winningScores, 0.55)), one + 500);
    const int three = std::max(roundTo50(percentile(winningScores, 0.85)), two + 500);
    return {one, two, three};
}

Tuning tune(const LabLevel& level, const TuningOptions& options) {
    Tuning tuning;
    tuning.level = level.id;
    tuning.target = level.target;
    LabLevel tuned = level;
    if (!level.tutorial && level.target >= 0) {
        // The smallest stock at which the bot reaches the target, then whichever of it and
        // one card fewer lies closer.
        int low = options.leastStock;
        int high = options.mostStock;
        if (botRate(level, high, options.probeDeals) < level.target) {
            tuning.reached = false;
            low = high;
        }
        while (low < high) {
            const int middle = (low + high) / 2;
            if (botRate(level, middle, options.probeDeals) >= level.target) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        int stock = low;
        if (stock > options.leastStock && tuning.reached) {
            const double at = botRate(level, stock, options.probeDeals);
            const double below = botRate(level, stock - 1, options.probeDeals);
            if (std::fabs(below - level.target) < std::fabs(at - level.target)) {
                --stock;
            }
        }
        tuned.rules.stockCount = stock;
    }
    LevelFigures figures = evaluate(tuned, options.final);
    while (!level.tutorial && figures.solver.winRate() < options.solverFloor &&
           tuned.rules.stockCount < options.mostStock) {
        ++tuned.rules.stockCount;
        figures = evaluate(tuned, options.final);
    }
    tuning.stock = tuned.rules.stockCount;
    tuning.bot = figures.bot.winRate();
    tuning.solver = figures.solver.winRate();
    tuning.stars = starsFromScores(figures.bot.winningScores, level.rules.stars);
    return tuning;
}

std::string tuningCsv(const std::vector<Tuning>& tunings) {
    std::string out = "level,pokernum,stars,target,bot,solver\n";
    char row[160];
    for (const Tuning& t : tunings) {
        std::snprintf(row, sizeof row, "%d,%d,%d|%d|%d,%.3f,%.3f,%.3f\n", t.level, t.stock,
                      t.stars.size() > 0 ? t.stars[0] : 0, t.stars.size() > 1 ? t.stars[1] : 0,
                      t.stars.size() > 2 ? t.stars[2] : 0, t.target, t.bot, t.solver);
        out += row;
    }
    return out;
}
