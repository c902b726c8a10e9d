/*
 * Checks how star thresholds are derived from winning scores, and how tuning picks a stock size.
 * The tuning test loads one shipped level, tunes two copies that differ only in their target, and
 * compares the results with each other and with the limits in the options.
 */
#include "tools/level-lab/Tuning.h"

#include "data/swCsvMgr.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

TEST(TuningTest, StarThresholdsComeFromTheScoresOfTheWins) {
    std::vector<int> scores;
    for (int k = 1; k <= 100; ++k) {
        scores.push_back(100 * k);
    }
    // These are the scores at positions 5, 50 and 84, counted from 0, which are the nearest to 5,
    // 50 and 85 percent of the last position, 99.
    EXPECT_EQ(starsFromScores(scores, {1, 2, 3}, false), (std::vector<int>{600, 5100, 8500}))
        << "the 5th, 50th and 85th percentiles, rounded to 50";
    std::vector<int> lesson; // a tutorial scores much alike every time
    for (int k = 0; k < 100; ++k) {
        lesson.push_back(10000 + 10 * k);
    }
    // The 10th percentile is 10100; its shares 3030, 6060 and 9090 round to the nearest 50.
    EXPECT_EQ(starsFromScores(lesson, {1, 2, 3}, true), (std::vector<int>{3050, 6050, 9100}))
        << "a tutorial: 30, 60 and 90 percent of its usual score (the 10th percentile)";
    EXPECT_EQ(starsFromScores({4000, 4000, 4000, 4000, 4000, 4000}, {1, 2, 3}, false),
              (std::vector<int>{4000, 4500, 5000}))
        << "at least 500 apart";
    EXPECT_EQ(starsFromScores({100, 200}, {7, 8, 9}, false), (std::vector<int>{7, 8, 9}))
        << "too few wins keep the level's thresholds";
}

TEST(TuningTest, TheStockGrowsWithTheTarget) {
    const std::vector<std::filesystem::path> paths = engine::Files::instance().searchPaths();
    engine::Files::instance().setSearchPaths({VELLORAN_ASSET_DIR});
    const swCsvMgr tables;
    std::vector<std::string> errors;
    LevelSelection selection;
    selection.first = 30;
    selection.last = 30;
    selection.challenges = false;
    std::vector<LabLevel> levels = loadLevels(tables, selection, "/nonexistent", errors);
    // Put back before the first assertion that could leave the test early. Tuning runs after this,
    // so the loaded level must already hold its layout.
    engine::Files::instance().setSearchPaths(paths);
    ASSERT_EQ(levels.size(), 1u);

    TuningOptions options;
    options.probeDeals = 60;
    options.final.botDeals = 60;
    options.final.solverDeals = 4;
    options.final.bestScores = false;
    LabLevel easy = levels[0];
    easy.target = 0.3;
    LabLevel hard = levels[0];
    hard.target = 0.8;
    const Tuning low = tune(easy, options);
    const Tuning high = tune(hard, options);
    EXPECT_TRUE(low.reached);
    EXPECT_TRUE(high.reached);
    EXPECT_LT(low.stock, high.stock) << "a higher target needs more stock cards";
    EXPECT_GE(low.stock, options.leastStock);
    EXPECT_LE(high.stock, options.mostStock);
    // Over 60 deals a share of 0.8 scatters by about 0.05, so a much tighter tolerance would fail
    // by chance.
    EXPECT_NEAR(high.bot, 0.8, 0.15);
    ASSERT_EQ(high.stars.size(), 3u);
    EXPECT_LT(high.stars[0], high.stars[1]);
    EXPECT_LT(high.stars[1], high.stars[2]);
    EXPECT_NE(tuningCsv({low, high}).find("level,pokernum,stars,numprobability"),
              std::string::npos);
}
