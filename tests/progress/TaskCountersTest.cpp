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
    tasks->setRewardedTask(1, true);
    for (int win = 0; win < 5; ++win) {
        tasks->addCompleteTimes(1);
    }
    EXPECT_FALSE(TaskData::getTaskNeedTip());
}

TEST_F(TaskCountersTest, EachCounterRaisesTheMarkAtItsCondition) {
    struct Case {
        const char* name;
        void (*raise)(TaskData*);
    };
    const Case cases[] = {
        {"three stars once", [](TaskData* t) { t->addThreeStarsTimes(1); }},
        {"a combo of four once", [](TaskData* t) { t->add4CombosTimes(1); }},
        {"stock cards bought", [](TaskData* t) { t->setBuyPoker(true); }},
        {"a wild card used", [](TaskData* t) { t->setUseWildpoker(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskData::getInstance()->resetAllTasks();
        ASSERT_FALSE(TaskData::getTaskNeedTip());
        c.raise(TaskData::getInstance());
        EXPECT_TRUE(TaskData::getTaskNeedTip());
    }
}

TEST_F(TaskCountersTest, ResetClearsEverythingAndLeavesNoMark) {
    TaskData* tasks = TaskData::getInstance();
    tasks->addCompleteTimes(4);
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
