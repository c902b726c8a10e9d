/*
 * Pins how EveryDay turns the stored date of the last counted login into a day number from 1 to 7.
 * The tests write a record or start without one, move the engine clock with setToday and call
 * getLoginDay, which gives the day number for a new date and 0 for a date already counted.
 * Counting a day after an earlier record also resets the daily tasks and raises the sign-in
 * reward, while the first start ever leaves both alone. getSignInDay then reads back the number
 * that getLoginDay stored.
 */
#include "ProgressFixture.h"
#include "progress/EveryDay.h"

#include <ctime>

using CalendarTest = ProgressTest;

namespace {

// Noon of a local calendar date, so the tests do not depend on the time zone.
void setToday(int year, int month, int day, int hour = 12) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    // A negative value lets mktime work out whether daylight saving applies on that date, so the
    // hour stays the local one in summer as well.
    local.tm_isdst = -1;
    // The cast to 64 bits comes before the multiplication, because mktime gives seconds and the
    // clock takes milliseconds.
    engine::Clock::setOverrideMillis(static_cast<std::int64_t>(std::mktime(&local)) * 1000);
}

// The record uses the tm form, years since 1900 and months from 0, so 2026, 12, 20 with day number
// 3 is stored as "126,11,20,3,".
void storeLogin(int year, int month, int day, int dayNumber) {
    EveryDay::saveCurTime(year - 1900, month - 1, day, dayNumber);
}

} // namespace

TEST_F(CalendarTest, FirstStartEverCountsDayOneAndTouchesNothingElse) {
    setToday(2026, 12, 20);
    // Both values are the opposite of what a daily reset leaves, so an unwanted reset would show.
    TaskData::getInstance()->setTaskNeedTip(true);
    UserData::getInstance()->setSignReward(false);
    EXPECT_EQ(EveryDay::getLoginDay(), 1);
    EXPECT_EQ(stored("LoginSystemTime"), "126,11,20,1,");
    EXPECT_TRUE(TaskData::getTaskNeedTip());
    EXPECT_FALSE(UserData::getInstance()->getSignReward());
    EXPECT_EQ(EveryDay::getSignInDay(), 1);
}

TEST_F(CalendarTest, DayNumbers) {
    struct Case {
        const char* name;
        int stored[4]; // year, month, day, day number
        int today[3];
        int expected;
    };
    const Case cases[] = {
        {"the next day continues the chain", {2026, 12, 20, 3}, {2026, 12, 21}, 4},
        {"the cycle has seven days", {2026, 12, 20, 7}, {2026, 12, 21}, 1},
        {"two days later breaks the chain", {2026, 12, 20, 3}, {2026, 12, 22}, 1},
        {"a month boundary", {2026, 11, 30, 2}, {2026, 12, 1}, 3},
        {"a year boundary", {2026, 12, 31, 5}, {2027, 1, 1}, 6},
        {"a leap day", {2028, 2, 28, 1}, {2028, 2, 29}, 2},
        {"a clock moved back to an earlier date", {2026, 12, 20, 3}, {2026, 12, 19}, 1},
        {"a damaged day number restarts the cycle", {2026, 12, 20, -4}, {2026, 12, 21}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeLogin(c.stored[0], c.stored[1], c.stored[2], c.stored[3]);
        setToday(c.today[0], c.today[1], c.today[2]);
        // The state is made dirty on purpose: each reset expected below must undo something set
        // here.
        TaskData::getInstance()->addCompleteTimes(2);
        TaskData::getInstance()->setTaskNeedTip(true);
        UserData::getInstance()->setSignReward(false);

        EXPECT_EQ(EveryDay::getLoginDay(), c.expected);
        EXPECT_EQ(EveryDay::getSignInDay(), c.expected);
        EXPECT_EQ(TaskData::getCompleteTimes(), 0);
        EXPECT_FALSE(TaskData::getTaskNeedTip());
        EXPECT_TRUE(UserData::getInstance()->getSignReward());
    }
}

TEST_F(CalendarTest, ASecondStartOnTheSameDayChangesNothing) {
    storeLogin(2026, 12, 20, 3);
    setToday(2026, 12, 20, 23);
    TaskData::getInstance()->addCompleteTimes(2);
    EXPECT_EQ(EveryDay::getLoginDay(), 0);
    setToday(2026, 12, 20, 1); // clock moved back within the day
    EXPECT_EQ(EveryDay::getLoginDay(), 0);
    EXPECT_EQ(stored("LoginSystemTime"), "126,11,20,3,");
    EXPECT_EQ(TaskData::getCompleteTimes(), 2);
}

TEST_F(CalendarTest, UnparsableStoredTextCountsAsABrokenChain) {
    engine::Settings::instance().setString("LoginSystemTime", "garbage");
    setToday(2026, 12, 20);
    EXPECT_EQ(EveryDay::getLoginDay(), 1);
    EXPECT_EQ(stored("LoginSystemTime"), "126,11,20,1,");
}

TEST_F(CalendarTest, SplitIgnoresAPieceWithoutSeparator) {
    EXPECT_EQ(EveryDay::splitStringWithSeq("126,11,20,3,", ','),
              (std::vector<int>{126, 11, 20, 3}));
    // A piece counts only when a comma follows it, so the 3 at the end is dropped.
    EXPECT_EQ(EveryDay::splitStringWithSeq("1,2,3", ','), (std::vector<int>{1, 2}));
    EXPECT_TRUE(EveryDay::splitStringWithSeq("", ',').empty());
    // Leading blanks are skipped, parsing stops at the x, a number too large for int becomes the
    // largest int, and the empty piece between the last two commas gives 0.
    EXPECT_EQ(EveryDay::splitStringWithSeq(" 7x,-2,99999999999,,", ','),
              (std::vector<int>{7, -2, 2147483647, 0}));
    EXPECT_EQ(EveryDay::getSignInDay(), 0);
}

TEST_F(CalendarTest, TheChainSurvivesARestartOfTheApp) {
    setToday(2026, 12, 30);
    EXPECT_EQ(EveryDay::getLoginDay(), 1);
    reopenStore();
    EXPECT_EQ(EveryDay::getLoginDay(), 0);
    setToday(2026, 12, 31, 8);
    reopenStore();
    EXPECT_EQ(EveryDay::getLoginDay(), 2);
    setToday(2027, 1, 1, 23);
    reopenStore();
    EXPECT_EQ(EveryDay::getLoginDay(), 3);
    EXPECT_EQ(stored("LoginSystemTime"), "127,0,1,3,");
    reopenStore();
    EXPECT_EQ(EveryDay::getSignInDay(), 3);
}
