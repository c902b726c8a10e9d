#include "tools/level-lab/Tuning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

double botRate(LabLevel level, int stock, int deals) {
    level.rules.stockCount = stock;
    // The rules are the tuned level's: its help threshold comes with it.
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
                                 const std::vector<int>& fallback, bool tutorial) {
    if (winningScores.size() < 5) {
        return fallback;
    }
    if (tutorial) {
        // A lesson is won much alike every time: the stars sit below its usual score, so
        // that a clean game earns three and a game with a slip still one or two.
        const double usual = percentile(winningScores, 0.1);
        const int one = std::max(roundTo50(0.3 * usual), 500);
        const int two = std::max(roundTo50(0.6 * usual), one + 500);
        return {one, two, std::max(roundTo50(0.9 * usual), two + 500)};
    }
    const int one = std::max(roundTo50(percentile(winningScores, 0.05)), 500);
    const int two = std::max(roundTo50(percentile(winningScores, 0.5)), one + 500);
    const int three = std::max(roundTo50(percentile(winningScores, 0.85)), two + 500);
    return {one, two, three};
}

namespace {

// The stock count in range at which the bot wins closest to the target; nothing when even
// the most stock cards fall short of it.
std::optional<int> stockFor(const LabLevel& level, const TuningOptions& options) {
    int low = options.leastStock;
    int high = options.mostStock;
    if (botRate(level, high, options.probeDeals) < level.target) {
        return std::nullopt;
    }
    while (low < high) {
        const int middle = (low + high) / 2;
        if (botRate(level, middle, options.probeDeals) >= level.target) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    if (low > options.leastStock) {
        const double at = botRate(level, low, options.probeDeals);
        const double below = botRate(level, low - 1, options.probeDeals);
        if (std::fabs(below - level.target) < std::fabs(at - level.target)) {
            return low - 1;
        }
    }
    return low;
}

} // namespace

Tuning tune(const LabLevel& level, const TuningOptions& options) {
    Tuning tuning;
    tuning.level = level.id;
    tuning.target = level.target;
    LabLevel tuned = level;
    if (!level.tutorial && level.target >= 0) {
        // A level too easy even with the fewest stock cards gets its help later.
        while (tuned.rules.helpThreshold < options.latestHelp &&
               botRate(tuned, options.leastStock, options.probeDeals) >
                   level.target + options.tolerance) {
            ++tuned.rules.helpThreshold;
        }
        std::optional<int> stock;
        for (; tuned.rules.helpThreshold >= options.earliestHelp; --tuned.rules.helpThreshold) {
            stock = stockFor(tuned, options);
            if (stock) {
                break;
            }
        }
        tuned.rules.helpThreshold = std::max(tuned.rules.helpThreshold, options.earliestHelp);
        tuning.reached = stock.has_value();
        tuned.rules.stockCount = stock.value_or(options.mostStock);
    }
    LevelFigures figures = evaluate(tuned, options.final);
    while (!level.tutorial && figures.solver.winRate() < options.solverFloor &&
           tuned.rules.stockCount < options.mostStock) {
        ++tuned.rules.stockCount;
        figures = evaluate(tuned, options.final);
    }
    tuning.stock = tuned.rules.stockCount;
    tuning.help = tuned.rules.helpThreshold;
    tuning.bot = figures.bot.winRate();
    tuning.solver = figures.solver.winRate();
    tuning.stars = starsFromScores(figures.bot.winningScores, level.rules.stars, level.tutorial);
    return tuning;
}

std::string tuningCsv(const std::vector<Tuning>& tunings) {
    std::string out = "level,pokernum,stars,numprobability,target,bot,solver\n";
    char row[160];
    for (const Tuning& t : tunings) {
        std::snprintf(row, sizeof row, "%d,%d,%d|%d|%d,%d,%.3f,%.3f,%.3f\n", t.level, t.stock,
                      t.stars.size() > 0 ? t.stars[0] : 0, t.stars.size() > 1 ? t.stars[1] : 0,
                      t.stars.size() > 2 ? t.stars[2] : 0, t.help, t.target, t.bot, t.solver);
        out += row;
    }
    return out;
}
