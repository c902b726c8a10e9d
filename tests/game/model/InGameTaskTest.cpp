/*
 * Checks a task that collects suits as markers and pays once its row's count is reached. A roll
 * picks the row, each collect adds a marker and reports what it caused, and the last one carries
 * the award. Drawing and undoing change the same list of suits through clear, restore and
 * takeBack.
 */
#include "ModelFixture.h"

using namespace model_test;

// The probabilities are laid end to end as bands of the roll: 0 to 49 is row 0, 50 to 79 row 1, 80
// to 99 row 2. A roll of 199 counts as 99.
TEST(InGameTaskTest, TheRowsProbabilitiesPickTheTask) {
    const std::vector<TaskRow> rows = taskRows(); // 50, 30, 20
    EXPECT_EQ(InGameTask::pick(rows, 0), 0);
    EXPECT_EQ(InGameTask::pick(rows, 49), 0);
    EXPECT_EQ(InGameTask::pick(rows, 50), 1);
    EXPECT_EQ(InGameTask::pick(rows, 79), 1);
    EXPECT_EQ(InGameTask::pick(rows, 80), 2);
    EXPECT_EQ(InGameTask::pick(rows, 199), 2) << "the roll counts mod 100";
    std::vector<TaskRow> shortRows = rows;
    // The bands now end at 80, so 95 falls in none of them.
    shortRows[2].probability = 0;
    EXPECT_EQ(InGameTask::pick(shortRows, 95), 2) << "beyond the bands: the last row";
}

TEST(InGameTaskTest, MarkersFillAndTheAwardDoublesForOneColour) {
    struct Case {
        const char* name;
        int row;
        std::vector<int> suits;
        int coins;
        int cards;
        bool doubled;
    };
    // Suits 1 and 3 are black, 2 and 4 red; a run in one colour doubles the award. Row 0 pays the
    // 300 coins given to the task, so five black cards make 600; row 1 pays two cards, so six red
    // ones make four.
    const Case cases[] = {
        {"five mixed cards pay the coins", 0, {1, 2, 1, 2, 1}, 300, 0, false},
        {"five black cards pay twice the coins", 0, {1, 3, 1, 3, 3}, 600, 0, true},
        {"six mixed cards award two stock cards", 1, {2, 1, 2, 2, 2, 2}, 0, 2, false},
        {"six red cards award four", 1, {2, 4, 2, 4, 2, 2}, 0, 4, true},
        {"seven red cards award two wild cards", 2, {2, 2, 2, 2, 4, 4, 4}, 0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InGameTask task(taskRows(), true, 300, c.row);
        int fours = 0;
        for (std::size_t i = 0; i < c.suits.size(); ++i) {
            const InGameTask::Step step = task.collect(c.suits[i]);
            EXPECT_TRUE(step.counted);
            EXPECT_EQ(step.marker, static_cast<int>(i));
            fours += step.comboOfFour ? 1 : 0;
            // Before the last card the task must not pay; row 0, for example, pays at marker 4,
            // its fifth.
            if (i + 1 < c.suits.size()) {
                EXPECT_FALSE(step.award.has_value());
                continue;
            }
            ASSERT_TRUE(step.award.has_value());
            EXPECT_EQ(step.award->taskId, c.row + 1);
            EXPECT_EQ(step.award->coins, c.coins);
            EXPECT_EQ(step.award->cards, c.cards);
            EXPECT_EQ(step.award->doubled, c.doubled);
        }
        EXPECT_EQ(fours, 1) << "the count passes four once";
        EXPECT_TRUE(task.suits().empty()) << "a paid task empties its markers";
    }
}

TEST(InGameTaskTest, DrawsEmptyTheMarkersUndoRefillsThemAndAnInactiveTaskCountsNothing) {
    InGameTask task(taskRows(), true, 300, 0);
    task.collect(Suit1);
    task.collect(Suit2);
    const std::vector<int> before = task.suits();
    task.clear();
    EXPECT_TRUE(task.suits().empty());
    task.restore(before);
    EXPECT_EQ(task.suits(), (std::vector<int>{Suit1, Suit2}));
    // takeBack drops the newest marker, which leaves one black suit and so one colour again.
    task.takeBack();
    EXPECT_EQ(task.suits(), (std::vector<int>{Suit1}));
    EXPECT_TRUE(task.oneColour());

    InGameTask inactive(taskRows(), false, 300, 0);
    // Eight cards would fill even the longest row, which needs seven.
    for (int i = 0; i < 8; ++i) {
        const InGameTask::Step step = inactive.collect(Suit1);
        EXPECT_FALSE(step.counted);
        EXPECT_FALSE(step.award.has_value());
    }
    EXPECT_TRUE(inactive.suits().empty());
}
