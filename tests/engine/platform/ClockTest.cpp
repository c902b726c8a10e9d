/*
 * Checks a clock that follows the system time unless an override fixes it to a chosen millisecond.
 * The override is static state shared by the whole process, so the fixture clears it after each
 * test and the next starts on real time.
 */
#include "engine/platform/Clock.h"

#include "tests/support/LogCapture.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

using engine::Clock;

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::setOverrideMillis(std::nullopt); }
};

std::int64_t systemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

TEST_F(ClockTest, TheRealClockFollowsTheSystemClock) {
    // Two system readings enclose the clock's own, which avoids guessing a tolerance. The seconds
    // are read later and may already have moved on by one, hence the 1.0 below.
    std::int64_t before = systemMillis();
    std::int64_t now = Clock::epochMillis();
    std::int64_t after = systemMillis();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_NEAR(static_cast<double>(Clock::epochSeconds()), static_cast<double>(now / 1000), 1.0);
}

TEST_F(ClockTest, AnOverrideFixesTheTimeUntilAdvancedOrCleared) {
    // 2024-03-09 23:59:59.500 UTC.
    Clock::setOverrideMillis(1710028799500);
    EXPECT_EQ(Clock::epochMillis(), 1710028799500);
    EXPECT_EQ(Clock::epochSeconds(), 1710028799);
    // From .500, adding 499 gives .999, still the same second; one more millisecond reaches
    // midnight.
    Clock::advanceOverride(499);
    EXPECT_EQ(Clock::epochSeconds(), 1710028799);
    Clock::advanceOverride(1);
    EXPECT_EQ(Clock::epochSeconds(), 1710028800);
    Clock::advanceOverride(-86400000);
    EXPECT_EQ(Clock::epochMillis(), 1710028800000 - 86400000);

    Clock::setOverrideMillis(std::nullopt);
    EXPECT_NEAR(static_cast<double>(Clock::epochMillis()), static_cast<double>(systemMillis()),
                5000.0);
}

TEST_F(ClockTest, SecondsRoundTowardsThePastBeforeTheEpoch) {
    // Division of integers in C++ cuts towards zero and would turn -1 into second 0. Rounding down
    // gives -1, and -1001 gives -2, while -1000 is exact.
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
        {0, 0}, {999, 0}, {1000, 1}, {-1, -1}, {-1000, -1}, {-1001, -2}};
    for (auto [millis, seconds] : cases) {
        SCOPED_TRACE(millis);
        Clock::setOverrideMillis(millis);
        EXPECT_EQ(Clock::epochSeconds(), seconds);
    }
}

TEST_F(ClockTest, LocalTimeIsTheBrokenDownOverride) {
    const char* savedZone = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned; later the pointer is
    // only compared with null.
    std::string saved = savedZone != nullptr ? savedZone : "";
    ::setenv("TZ", "CST-8", 1); // POSIX form: no time-zone database needed
    ::tzset();

    // 2024-03-09 16:30:05 UTC is 2024-03-10 00:30:05 in UTC+8: the day has changed.
    Clock::setOverrideMillis(1710001805000);
    // The fields of std::tm count years from 1900 and months from 0, so 2024 is 124 and March is
    // 2.
    std::tm local = Clock::localTime();
    EXPECT_EQ(local.tm_year, 124);
    EXPECT_EQ(local.tm_mon, 2);
    EXPECT_EQ(local.tm_mday, 10);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(local.tm_min, 30);
    EXPECT_EQ(local.tm_sec, 5);

    // An unset variable is not the same as an empty one, so it is removed again and not set to "".
    if (savedZone != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST_F(ClockTest, AdvancingTheRealClockIsRefusedAndLogged) {
    testing_support::LogCapture logs;
    Clock::advanceOverride(1000000);
    EXPECT_EQ(logs.problems().size(), 1u);
    // Had the clock moved, it would be off by 1,000,000 ms, far beyond the 5000 allowed here.
    EXPECT_NEAR(static_cast<double>(Clock::epochMillis()), static_cast<double>(systemMillis()),
                5000.0);
}
