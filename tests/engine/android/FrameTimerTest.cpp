/*
 * Feeds display times in nanoseconds to a timer and checks which frames become game steps, and how
 * long those steps are. The table test sends a first frame at 0 to a new timer, then compares the
 * optional step of each later frame with the listed one. The other test checks that a restart
 * forgets how long the game was away.
 */
#include "engine/android/FrameTimer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr std::int64_t kMillisecond = 1'000'000;
constexpr float kInterval = 1.0f / 60;

struct Case {
    const char* what;
    std::vector<double> frameMillis; // display frames after one at 0
    std::vector<float> steps;        // what they step, 0 for a skipped frame
};

TEST(FrameTimerTest, DisplayFramesBecomeGameSteps) {
    const float i = kInterval;
    // At 120 Hz the frame at 8.333 ms is too soon and gives no step, so the one at 16.667 ms steps
    // the whole interval since 0. A frame at 16.2 ms still steps although it is a little short of
    // 1/60 s.
    const Case cases[] = {
        {"60 Hz steps each frame by its length", {16.667, 33.333, 50}, {i, i, i}},
        {"a late frame steps its whole length", {16.667, 50}, {i, 2 * i}},
        {"120 Hz steps every other frame", {8.333, 16.667, 25, 33.333}, {0, i, 0, i}},
        {"a jittery 60 Hz display still steps each frame",
         {16.2, 33.3, 49.6},
         {0.0162f, 0.0171f, 0.0163f}},
        {"a stall steps four intervals at most", {16.667, 2016.667}, {i, 4 * i}},
        {"a clock that goes back restarts", {16.667, 5}, {i, i}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::FrameTimer timer;
        ASSERT_EQ(timer.next(0, kInterval), kInterval) << "the first frame steps one interval";
        ASSERT_EQ(c.frameMillis.size(), c.steps.size());
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            const auto nanos = static_cast<std::int64_t>(c.frameMillis[k] * kMillisecond);
            const std::optional<float> step = timer.next(nanos, kInterval);
            if (c.steps[k] == 0) {
                EXPECT_FALSE(step) << "frame " << k;
            } else {
                ASSERT_TRUE(step) << "frame " << k;
                // The tolerance covers times rounded to microseconds, such as 16.667 ms for 1/60
                // s.
                EXPECT_NEAR(*step, c.steps[k], 1e-4) << "frame " << k;
            }
        }
    }
}

TEST(FrameTimerTest, ARestartStepsOneIntervalWhateverTheTimeAway) {
    engine::FrameTimer timer;
    (void)timer.next(0, kInterval);
    timer.restart();
    EXPECT_EQ(timer.next(600'000 * kMillisecond, kInterval), kInterval);
    // Skipped because 5 ms is counted from the frame after the restart, which is the new
    // reference.
    EXPECT_FALSE(timer.next(600'000 * kMillisecond + 5 * kMillisecond, kInterval));
}

} // namespace
