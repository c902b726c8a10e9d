/*
 * Turns the measured figures of the levels into readable text and CSV. The notes on each level are
 * worked out first, in a list that runs parallel to the levels by index; the level table prints
 * them and the chapter means count them. The full text ends with the same summary that can also be
 * printed alone. Nothing is kept between calls, but the order of the levels matters, because a
 * level is compared with the one listed before it.
 */
#include "tools/level-lab/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>

namespace {

// All four limits are compared strictly, so a level right on one gets no note: a solver rate of
// 0.50 passes, 0.49 does not.
constexpr double kChapterGap = 0.25;   // bot win rate off its chapter's mean
constexpr double kNeighbourGap = 0.25; // bot win rate off the level before
constexpr double kSolverFloor = 0.5;   // perfect play must win at least half the deals
constexpr double kGoalFloor = 0.2;     // a challenge's goals on a fifth of the won deals

bool isChallenge(const LevelFigures& f) {
    return f.level->rules.challenge;
}

// The pattern must take exactly one double. Text beyond 63 characters is cut.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string percent(double share) {
    return format("%.0f%%", 100 * share);
}

std::string rate(double share) {
    return format("%.2f", share);
}

// Totals over the levels of a run, except `worst`, which is the largest single value.
struct Speed {
    int games = 0;
    double botSeconds = 0;
    int deals = 0;
    double decideSeconds = 0;
    double solveSeconds = 0;
    std::vector<double> decide; // per deal
    double worst = 0;
    int unsupported = 0;
    int undecided = 0;
    int scored = 0;
    int exact = 0;
};

// Pools the decide times of every deal instead of combining figures per level, so the median is
// one over deals and a level with more deals weighs more.
Speed speedOf(const std::vector<LevelFigures>& levels) {
    Speed speed;
    for (const LevelFigures& f : levels) {
        speed.games += f.bot.games;
        speed.botSeconds += f.bot.seconds;
        speed.deals += f.solver.deals;
        speed.decideSeconds += f.solver.decideSeconds;
        speed.worst = std::max(speed.worst, f.solver.worstDecideSeconds);
        speed.unsupported += f.solver.unsupported;
        speed.undecided += f.solver.undecided;
        speed.scored += static_cast<int>(f.solver.bestScores.size());
        speed.exact += f.solver.exactScores;
        for (const double s : f.solver.seconds) {
            speed.solveSeconds += s;
        }
        speed.decide.insert(speed.decide.end(), f.solver.decideTimes.begin(),
                            f.solver.decideTimes.end());
    }
    // median() picks by position and relies on this order.
    std::sort(speed.decide.begin(), speed.decide.end());
    return speed;
}

// Takes the upper of the two middle values when the count is even: of four values it returns the
// third. No values give 0.
double median(const std::vector<double>& sorted) {
    return sorted.empty() ? 0 : sorted[sorted.size() / 2];
}

std::string join(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += (i > 0 ? separator : "") + parts[i];
    }
    return out;
}

} // namespace

// Needs two passes, since a chapter's mean includes levels that come later in the list than the
// one being judged.
std::vector<std::vector<std::string>> levelFlags(const std::vector<LevelFigures>& levels) {
    std::vector<std::vector<std::string>> flags(levels.size());
    std::map<std::pair<bool, int>, std::pair<double, int>> chapterMean; // (challenge, chapter)
    for (const LevelFigures& f : levels) {
        // A new map entry starts at sum 0 and count 0. Challenge levels get entries of their own,
        // even when they share a chapter number with normal ones.
        auto& [sum, count] = chapterMean[{isChallenge(f), f.level->chapter}];
        sum += f.bot.winRate();
        ++count;
    }
    // The last level seen of each kind: slot 0 for normal levels, slot 1 for challenges. Neither
    // is reset at a new chapter, so a chapter's first level is compared with the last one of the
    // chapter before.
    const LevelFigures* previous[2] = {nullptr, nullptr};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelFigures& f = levels[i];
        std::vector<std::string>& out = flags[i];
        if (!f.error.empty()) {
            out.push_back("fault: " + f.error);
        }
        if (f.solver.unsupported > 0) {
            out.push_back(std::to_string(f.solver.unsupported) + " deals beyond the solver");
        }
        if (f.solver.undecided > 0) {
            out.push_back(std::to_string(f.solver.undecided) + " deals undecided");
        }
        if (f.solver.deals > 0 && f.solver.winRate() < kSolverFloor) {
            out.push_back("perfect play wins " + percent(f.solver.winRate()));
        }
        // Without goal deals there is no share to judge and no division by zero. With 3 of 20 met
        // the share is 0.15, which is noted as 15%.
        if (f.solver.goalDeals > 0 && double(f.solver.goalWins) / f.solver.goalDeals < kGoalFloor) {
            out.push_back("the goals are met on " +
                          percent(double(f.solver.goalWins) / f.solver.goalDeals) +
                          " of the deals perfect play clears");
        }
        // The first pass made this entry, so the count is at least 1. The level is part of its own
        // mean: with bot rates 0.9, 0.8 and 0.4 the mean is 0.7, and only the last, 0.3 away, gets
        // a note.
        const auto& [sum, count] = chapterMean[{isChallenge(f), f.level->chapter}];
        const double mean = sum / count;
        if (std::fabs(f.bot.winRate() - mean) > kChapterGap) {
            out.push_back("bot " + rate(f.bot.winRate()) + " against its chapter's " + rate(mean));
        }
        // A reference to the slot, so that the assignment at the end of the loop moves it on for
        // the next level of this kind.
        const LevelFigures*& before = previous[isChallenge(f) ? 1 : 0];
        // A peak excuses both itself and the level after it. With rates 0.80, 0.30 (peak), 0.75
        // and 0.45, only the last gets a note, for falling 0.30 below the third.
        if (before != nullptr && !f.level->peak && !before->level->peak &&
            f.level->label.find(' ') == std::string::npos &&
            std::fabs(f.bot.winRate() - before->bot.winRate()) > kNeighbourGap) {
            out.push_back("bot " + rate(f.bot.winRate()) + " after " + rate(before->bot.winRate()) +
                          " on level " + before->level->label);
        }
        // A space in the label marks a second layout, such as "1 after its tutorial". It is not
        // compared with its neighbour and does not become one, so level 2 is measured against
        // level 1 itself. Changing how labels are written changes this test.
        if (f.level->label.find(' ') == std::string::npos) {
            before = &f;
        }
    }
    return flags;
}

std::vector<ChapterSummary> chapterSummaries(const std::vector<LevelFigures>& levels) {
    // Worked out over the whole list, challenges included, to keep the indices in step with
    // `levels`.
    const std::vector<std::vector<std::string>> flags = levelFlags(levels);
    std::map<int, ChapterSummary> byChapter;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelFigures& f = levels[i];
        if (isChallenge(f)) {
            continue;
        }
        // The entry appears with the chapter's first normal level, so the divisions below have at
        // least one level, and a chapter with only challenges gets no row.
        ChapterSummary& c = byChapter[f.level->chapter];
        c.chapter = f.level->chapter;
        ++c.levels;
        c.bot += f.bot.winRate();
        c.solver += f.solver.winRate();
        c.solverLowest = std::min(c.solverLowest, f.solver.winRate());
        for (int s = 1; s <= 3; ++s) {
            c.stars[s - 1] += f.bot.starShare(s);
        }
        // A level counts once, however many notes it has.
        c.flagged += flags[i].empty() ? 0 : 1;
    }
    std::vector<ChapterSummary> out;
    // The map hands the chapters out in ascending number, whatever order the levels came in.
    for (auto& [id, c] : byChapter) {
        c.bot /= c.levels;
        c.solver /= c.levels;
        for (double& s : c.stars) {
            s /= c.levels;
        }
        out.push_back(c);
    }
    return out;
}

std::string textReport(const std::vector<LevelFigures>& levels, const RunInfo& run) {
    const std::vector<std::vector<std::string>> flags = levelFlags(levels);
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\n"; };
    // Every row is built in this buffer; snprintf cuts what passes 511 characters, which long
    // notes could reach.
    char row[512];
    line("Level lab: " + std::to_string(levels.size()) + " levels, " +
         std::to_string(run.options.botDeals) + " bot games and " +
         std::to_string(run.options.solverDeals) + " solved deals each");
    line("");
    line("bot: wins of the good-player bot; solver: wins with perfect play and the stock help,");
    line("without the task's awards; scores: final scores of the bot's wins (median, 90th");
    line("percentile); stars: the bot's games reaching 1, 2, 3 stars with the level's thresholds;");
    line("best: median best score of the solver's wins; goals: solved wins that also meet every");
    line("challenge goal.");
    line("");
    // These column widths mirror those of the row format in the loop; change both together or the
    // headings drift off their figures.
    std::snprintf(row, sizeof row, "%-22s %3s %5s %5s %4s %5s %6s %7s %7s %5s %5s %5s %7s %6s  %s",
                  "level", "ch", "cards", "stock", "help", "bot", "solver", "median", "p90", "1*",
                  "2*", "3*", "best", "goals", "notes");
    line(row);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelFigures& f = levels[i];
        const LevelRules& r = f.level->rules;
        // Stays blank for a normal level; a challenge with no goal deals shows "-", to tell it
        // from a share of 0.00.
        std::string goals = "";
        if (r.challenge) {
            goals =
                f.solver.goalDeals > 0 ? rate(double(f.solver.goalWins) / f.solver.goalDeals) : "-";
        }
        // The strings built inside this call live until it returns, so their c_str() pointers hold
        // while the row is written.
        std::snprintf(row, sizeof row,
                      "%-22s %3d %5zu %5d %4d %5.2f %6.2f %7d %7d %5.2f %5.2f %5.2f %7d %6s  %s",
                      (f.level->label + (f.level->peak ? " (peak)" : "")).c_str(), f.level->chapter,
                      f.level->places.size(), r.stockCount, r.helpThreshold, f.bot.winRate(),
                      f.solver.winRate(), percentile(f.bot.winningScores, 0.5),
                      percentile(f.bot.winningScores, 0.9), f.bot.starShare(1), f.bot.starShare(2),
                      f.bot.starShare(3), percentile(f.solver.bestScores, 0.5), goals.c_str(),
                      join(flags[i], "; ").c_str());
        line(row);
    }
    return out + "\n" + summaryText(levels, run);
}

std::string summaryText(const std::vector<LevelFigures>& levels, const RunInfo& run) {
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\n"; };
    char row[512];
    line("Chapters (normal levels):");
    std::snprintf(row, sizeof row, "%7s %6s %5s %6s %12s %5s %5s %5s %8s", "chapter", "levels",
                  "bot", "solver", "solver least", "1*", "2*", "3*", "flagged");
    line(row);
    for (const ChapterSummary& c : chapterSummaries(levels)) {
        std::snprintf(row, sizeof row, "%7d %6d %5.2f %6.2f %12.2f %5.2f %5.2f %5.2f %8d",
                      c.chapter, c.levels, c.bot, c.solver, c.solverLowest, c.stars[0], c.stars[1],
                      c.stars[2], c.flagged);
        line(row);
    }
    const Speed speed = speedOf(levels);
    line("");
    line("Speed (one core each):");
    // The time is added up over the levels, not taken from the clock, so more threads do not raise
    // this rate by themselves. No time measured prints as 0.
    std::snprintf(row, sizeof row, "  bot: %d games in %.1f s, %.0f games/s", speed.games,
                  speed.botSeconds, speed.botSeconds > 0 ? speed.games / speed.botSeconds : 0);
    line(row);
    // The rate uses the time for deciding alone; the time with the score search comes last. The
    // median is turned into milliseconds (0.0042 s prints as 4.2) while the worst stays in
    // seconds.
    std::snprintf(row, sizeof row,
                  "  solver: %d deals decided in %.1f s, %.0f deals/s; per deal median %.1f ms, "
                  "worst %.3f s; with the best scores %.1f s in all",
                  speed.deals, speed.decideSeconds,
                  speed.decideSeconds > 0 ? speed.deals / speed.decideSeconds : 0,
                  1000 * median(speed.decide), speed.worst, speed.solveSeconds);
    line(row);
    std::snprintf(row, sizeof row,
                  "  undecided (past the state limit): %d deals; beyond the solver: %d",
                  speed.undecided, speed.unsupported);
    line(row);
    std::snprintf(row, sizeof row,
                  "  best scores searched: %d, of which %d exact (the rest: the best line found)",
                  speed.scored, speed.exact);
    line(row);
    std::snprintf(row, sizeof row, "  run: %.1f s on %d threads (%.1f s of work)", run.wallSeconds,
                  run.threads, run.cpuSeconds);
    line(row);
    return out;
}

// Rates keep four decimals here, against two in the text table, and the notes are left out. Header
// names and row values are matched by position only, so a new column must go into both at the same
// place.
std::string csvFigures(const std::vector<LevelFigures>& levels) {
    std::string out = "level,chapter,cards,stock,help,bot,solver,median,p90,star1,star2,star3,"
                      "best,goals,challenge_bot,worst_decide_ms\n";
    char row[256];
    for (const LevelFigures& f : levels) {
        const LevelRules& r = f.level->rules;
        // The label is written without quotes, so it must not contain a comma.
        std::snprintf(row, sizeof row,
                      "%s,%d,%zu,%d,%d,%.4f,%.4f,%d,%d,%.4f,%.4f,%.4f,%d,%.4f,%.4f,%.1f\n",
                      f.level->label.c_str(), f.level->chapter, f.level->places.size(),
                      r.stockCount, r.helpThreshold, f.bot.winRate(), f.solver.winRate(),
                      percentile(f.bot.winningScores, 0.5), percentile(f.bot.winningScores, 0.9),
                      f.bot.starShare(1), f.bot.starShare(2), f.bot.starShare(3),
                      percentile(f.solver.bestScores, 0.5),
                      f.solver.goalDeals > 0 ? double(f.solver.goalWins) / f.solver.goalDeals : 0,
                      f.bot.games > 0 ? double(f.bot.challengeWins) / f.bot.games : 0,
                      1000 * f.solver.worstDecideSeconds);
        out += row;
    }
    return out;
}
