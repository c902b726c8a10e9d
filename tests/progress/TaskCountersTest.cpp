/*
 * Checks the daily task counters and flags of TaskData and the mark that getTaskNeedTip reports. A
 * counter that meets its condition raises the mark unless its own task is already in the rewarded
 * list, and the mark then stays up until it is cleared. Counters and flags are read from the
 * settings on each call, while the rewarded list is saved as ids joined by bars and loaded again
 * when the store is reopened. resetAllTasks returns everything to the state of a new day.
 */
#include "ProgressFixture.h"

using TaskCountersTest = ProgressTest;

TEST_F(TaskCountersTest, TheThirdWinRaisesTheMark) {
    TaskData* tasks = TaskData::getInstance();
    tasks->addCompleteTimes(1);
    tasks->addCompleteTimes(1);
    EXPECT_FALSE(TaskData::getTaskNeedTip());
    tasks->addCompleteTimes(1);
    EXPECT_TRUE(TaskData::getTaskNeedTip());
    EXPECT_EQ(TaskData::getCompleteTimes(), 3);
}

TEST_F(TaskCountersTest, ARewardedTaskNeverRaisesTheMarkAgainThatDay) {
    TaskData* tasks = TaskData::getInstance();
    // The reward has to be recorded before the wins, because the list is consulted when a counter
    // changes. Five wins go well past the condition of three and still leave the mark down.
    tasks->setRewardedTask(1, true);
    for (int win = 0; win < 5; ++win) {
        tasks->addCompleteTimes(1);
    }
    EXPECT_FALSE(TaskData::getTaskNeedTip());
}

TEST_F(TaskCountersTest, EachCounterRaisesTheMarkAtItsConditionUnlessItsTaskWasRewarded) {
    struct Case {
        const char* name;
        int task;
        // Plain function pointers are enough here, since the lambdas capture nothing and receive
        // the TaskData as an argument.
        void (*belowCondition)(TaskData*);
        void (*meetCondition)(TaskData*);
    };
    const Case cases[] = {
        {"two wins, then a third", 1, [](TaskData* t) { t->setCompleteTimes(2); },
         [](TaskData* t) { t->addCompleteTimes(1); }},
        {"three stars once", 2, [](TaskData* t) { t->setThreeStarsTimes(0); },
         [](TaskData* t) { t->addThreeStarsTimes(1); }},
        {"a combo of four once", 3, [](TaskData* t) { t->set4CombosTimes(0); },
         [](TaskData* t) { t->add4CombosTimes(1); }},
        {"stock cards bought", 4, [](TaskData* t) { t->setBuyPoker(false); },
         [](TaskData* t) { t->setBuyPoker(true); }},
        {"a wild card used", 5, [](TaskData* t) { t->setUseWildpoker(false); },
         [](TaskData* t) { t->setUseWildpoker(true); }},
    };
    TaskData* tasks = TaskData::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mark raised by the previous case would otherwise still be up and fail the first
        // check.
        tasks->resetAllTasks();
        c.belowCondition(tasks);
        EXPECT_FALSE(TaskData::getTaskNeedTip());
        c.meetCondition(tasks);
        EXPECT_TRUE(TaskData::getTaskNeedTip());

        // A value short of the condition leaves a raised mark alone.
        c.belowCondition(tasks);
        EXPECT_TRUE(TaskData::getTaskNeedTip());

        // Only the task's own reward keeps its counter from raising the mark.
        tasks->resetAllTasks();
        // Picks a different task for every case: 1 gives 2, and 5 wraps round to 1.
        tasks->setRewardedTask(c.task % 5 + 1, true);
        c.belowCondition(tasks);
        c.meetCondition(tasks);
        EXPECT_TRUE(TaskData::getTaskNeedTip());
        tasks->resetAllTasks();
        // Same steps as before, now with the reward on the task itself, so meeting the condition
        // must not raise the mark.
        tasks->setRewardedTask(c.task, true);
        c.belowCondition(tasks);
        c.meetCondition(tasks);
        EXPECT_FALSE(TaskData::getTaskNeedTip());
    }
}

// The keys are the save format: each counter reads and writes its own key with its type.
TEST_F(TaskCountersTest, EveryCounterLivesUnderItsOwnKey) {
    TaskData* tasks = TaskData::getInstance();
    engine::Settings& store = engine::Settings::instance();
    struct Count {
        const char* key;
        void (*add)(TaskData*);
        int (*read)();
    };
    const Count counts[] = {
        {"save_complete_times", [](TaskData* t) { t->addCompleteTimes(2); },
         &TaskData::getCompleteTimes},
        {"save_three_stars_times", [](TaskData* t) { t->addThreeStarsTimes(2); },
         &TaskData::getThreeStarsTimes},
        {"save_4combos_times", [](TaskData* t) { t->add4CombosTimes(2); },
         &TaskData::get4CombosTimes},
    };
    for (const Count& c : counts) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(), 0);
        // Adding 2 twice must give 4, which tells adding apart from overwriting. The default of -1
        // in the check below would expose a missing key.
        c.add(tasks);
        c.add(tasks);
        EXPECT_EQ(store.getInt(c.key, -1), 4);
        // Changes the value behind the back of TaskData; the getter must return 9, so it may not
        // keep a copy of its own.
        ASSERT_TRUE(store.setInt(c.key, 9));
        EXPECT_EQ(c.read(), 9);
    }
    struct Flag {
        const char* key;
        void (*raise)(TaskData*);
        bool (*read)();
    };
    const Flag flags[] = {
        {"save_buy_poker", [](TaskData* t) { t->setBuyPoker(true); }, &TaskData::getBuyPoker},
        {"save_use_wildpoker", [](TaskData* t) { t->setUseWildpoker(true); },
         &TaskData::getUseWildpoker},
        {"save_task_needtip", [](TaskData* t) { t->setTaskNeedTip(true); },
         &TaskData::getTaskNeedTip},
    };
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.key);
        // Raising the two task flags also raises the mark, so without a reset here
        // save_task_needtip would already be true when its turn comes.
        tasks->resetAllTasks();
        EXPECT_FALSE(f.read());
        f.raise(tasks);
        EXPECT_TRUE(store.getBool(f.key, false));
        ASSERT_TRUE(store.setBool(f.key, false));
        EXPECT_FALSE(f.read());
    }
    tasks->setRewardedTask(4, true);
    tasks->setRewardedTask(1, true);
    // The list keeps the order in which tasks were rewarded and is not sorted.
    EXPECT_EQ(stored("save_rewarded_task_list"), "4|1");
}

TEST_F(TaskCountersTest, ResetClearsEverythingAndLeavesNoMark) {
    TaskData* tasks = TaskData::getInstance();
    tasks->addCompleteTimes(4);
    // Buying cards meets the condition of task 4 and raises the mark, so the reset has a mark to
    // clear.
    tasks->setBuyPoker(true);
    tasks->setRewardedTask(2, true);
    tasks->resetAllTasks();
    EXPECT_FALSE(TaskData::getTaskNeedTip());
    EXPECT_EQ(TaskData::getCompleteTimes(), 0);
    EXPECT_FALSE(TaskData::getBuyPoker());
    EXPECT_FALSE(tasks->getRewardedTask(2));
    EXPECT_EQ(stored("save_rewarded_task_list"), "");
}

TEST_F(TaskCountersTest, RewardedListReadsBackAndSurvivesARestart) {
    // The text goes in behind TaskData, and reopenStore makes it load the list from there.
    engine::Settings::instance().setString("save_rewarded_task_list", "2|5");
    reopenStore();
    TaskData* tasks = TaskData::getInstance();
    EXPECT_TRUE(tasks->getRewardedTask(2));
    EXPECT_TRUE(tasks->getRewardedTask(5));
    tasks->setRewardedTask(2, false);
    EXPECT_EQ(stored("save_rewarded_task_list"), "5");
    reopenStore();
    EXPECT_FALSE(TaskData::getInstance()->getRewardedTask(2));
    EXPECT_TRUE(TaskData::getInstance()->getRewardedTask(5));
}
