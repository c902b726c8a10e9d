// The fixed point tables, and what play takes from the shipped task and challenge tables.

#include "../GameFixture.h"
#include "ModelFixture.h"
#include "data/swCsvMgr.h"
#include "game/GameRandom.h"
#include "game/ScoreTables.h"
#include "game/model/LevelRulesFromTables.h"

#include <array>

using namespace model_test;

// Both tables stay on their last entry for larger counts: 2000 from the tenth card of a combo,
// 2500 from the fifth card left in the stock.
TEST(ScoreTablesTest, TablesAndTheirLastEntries) {
    const int combo[] = {100, 150, 200, 300, 400, 600, 800, 1200, 1600, 2000, 2000, 2000};
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(gameComboPoints(n), combo[n - 1]) << n;
    }
    const int stock[] = {500, 1000, 1500, 2000, 2500, 2500, 2500};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(leftStockPoints(k), stock[k - 1]) << k;
    }
    EXPECT_EQ(gameComboPoints(0), 0);
    EXPECT_EQ(leftStockPoints(0), 0);
    // The bonus sums the points card by card: 500 + 1000 + 1500 + 2000 + 3 * 2500 = 12500.
    EXPECT_EQ(leftStockBonus(7), 13500 - 1000) << "seven cards left on a score of 1000: 13500";
}

TEST(InGameTaskTest, ReachingFourAgainAfterAnUndoCountsAgain) {
    // The row needs seven markers and this test never holds more than four, so no award empties
    // them midway.
    InGameTask task(taskRows(), true, 300, 2); // seven cards in a row
    int fours = 0;
    for (int i = 0; i < 4; ++i) {
        fours += task.collect(Suit2).comboOfFour ? 1 : 0;
    }
    // Back to three markers, so the next collect reaches four a second time. The report follows
    // the present count and does not remember an earlier four.
    task.takeBack();
    fours += task.collect(Suit1).comboOfFour ? 1 : 0;
    EXPECT_EQ(fours, 2);
    task.clear();
    for (int i = 0; i < 4; ++i) {
        fours += task.collect(Suit2).comboOfFour ? 1 : 0;
    }
    EXPECT_EQ(fours, 3) << "a new run after a draw reaches four once more";
}

using ShippedTablesTest = StoreTest;

TEST_F(ShippedTablesTest, TheGameTaskIsDrawnByTheRowsProbabilities) {
    const LevelRules rules = *levelRulesFromTables(*swCsvMgr::CreateInstance(), 5, true, true);
    ASSERT_EQ(rules.tasks.size(), 3u);
    // A sum of 100 means the bands cover each roll; otherwise the last row would also take the
    // rest and the shares below would not fit.
    ASSERT_EQ(rules.tasks[0].probability + rules.tasks[1].probability + rules.tasks[2].probability,
              100);
    const unsigned seed = 20261223;
    SCOPED_TRACE(seed);
    // The fixed seed makes the shares the same on each run, so the test cannot fail by chance now
    // and then.
    seedGameRandom(seed);
    std::array<int, 3> drawn{};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const int row = InGameTask::pick(rules.tasks, gameRandom());
        ASSERT_GE(row, 0);
        ASSERT_LE(row, 2);
        ++drawn[static_cast<std::size_t>(row)];
    }
    for (std::size_t row = 0; row < 3; ++row) {
        // The tolerance is 1.5 percentage points. With 20000 draws the standard deviation of a
        // share is at most about 0.35 points, so a right pick stays well inside.
        EXPECT_NEAR(drawn[row] * 100.0 / draws, rules.tasks[row].probability, 1.5) << row;
    }
}

TEST_F(ShippedTablesTest, ChallengeLevelsAreThoseWithGoals) {
    const swCsvMgr& tables = *swCsvMgr::CreateInstance();
    const swCsvsection* sections = tables.GetCsvsection();
    int challenge = 0;
    for (const auto& [id, row] : sections->records()) {
        // A list holding just 0 means no goals, so the id range alone does not make a challenge
        // level.
        if (id > 10000 && !row.ChallengeID.empty() && row.ChallengeID[0] != 0) {
            challenge = id;
            break;
        }
    }
    ASSERT_NE(challenge, 0) << "the shipped tables have challenge levels";
    const LevelRules rules = *levelRulesFromTables(tables, challenge, true, true);
    EXPECT_TRUE(rules.challenge);
    std::vector<std::int32_t> ids;
    for (const ChallengeGoal& goal : rules.goals) {
        ids.push_back(goal.id());
        EXPECT_EQ(goal.award(), tables.GetCsvchallenge()->Getaward(goal.id()));
        EXPECT_EQ(goal.steps().size(), tables.GetCsvchallenge()->Getfaces(goal.id()).size());
    }
    // The goals must keep the order of the ids in the section row, not merely contain the same
    // ones.
    EXPECT_EQ(ids, sections->GetChallengeID(challenge));

    ASSERT_EQ(sections->GetChallengeID(1), std::vector<std::int32_t>{0});
    const LevelRules first = *levelRulesFromTables(tables, 1, true, true);
    EXPECT_FALSE(first.challenge) << "the single id 0 is a normal level";
    EXPECT_TRUE(first.goals.empty());
}
