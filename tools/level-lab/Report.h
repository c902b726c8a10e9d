#pragma once

#include "tools/level-lab/Evaluation.h"

#include <string>
#include <vector>

// The lab's report: a table per level, a summary per chapter, the speed of the run, and the
// levels out of line with their chapter; as text and as an HTML page with its charts drawn
// inline (SVG), so it opens anywhere without a network.
struct RunInfo {
    EvaluationOptions options;
    int threads = 1;
    double wallSeconds = 0;
    double cpuSeconds = 0; // summed over the threads
};

// What stands out about each level (same order as `levels`): its solver win rate under a
// half, its bot win rate more than 0.25 from its chapter's mean or from the level before
// (unless either is a marked peak), challenge goals met on under a fifth of the deals that
// perfect play clears. Challenge levels are compared with each other only.
[[nodiscard]] std::vector<std::vector<std::string>>
levelFlags(const std::vector<LevelFigures>& levels);

// One row per chapter: its normal levels' means.
struct ChapterSummary {
    int chapter = 0;
    int levels = 0;
    double bot = 0;
    double solver = 0;
    double solverLowest = 1;
    double stars[3] = {0, 0, 0}; // mean share reaching 1, 2, 3 stars
    int flagged = 0;
};
[[nodiscard]] std::vector<ChapterSummary> chapterSummaries(const std::vector<LevelFigures>& levels);

[[nodiscard]] std::string textReport(const std::vector<LevelFigures>& levels, const RunInfo& run);
// The chapter table and the speed of the run.
[[nodiscard]] std::string summaryText(const std::vector<LevelFigures>& levels, const RunInfo& run);
[[nodiscard]] std::string htmlReport(const std::vector<LevelFigures>& levels, const RunInfo& run);
// Machine-readable figures: one CSV row per level.
[[nodiscard]] std::string csvFigures(const std::vector<LevelFigures>& levels);
