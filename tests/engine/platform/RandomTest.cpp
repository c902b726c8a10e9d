/*
 * Checks randomInt, which draws from a shared generator between two inclusive bounds. The tests
 * cover the bounds, an even spread, the widest int range, repeatable draws after seeding and a
 * range whose bounds are reversed. The generator keeps its state between calls, so each test that
 * draws from it seeds it first.
 */
#include "engine/platform/Random.h"

#include "tests/support/LogCapture.h"

#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <random>

using engine::randomInt;

TEST(RandomTest, DrawsStayWithinBothBoundsAndReachEachOfThem) {
    // A new seed each run tries different draws; it is printed so that a failing run can be
    // repeated.
    const unsigned seed = std::random_device{}();
    std::printf("randomInt seed %u\n", seed);
    engine::seedRandom(seed);

    struct Range {
        int lo;
        int hi;
    };
    // Includes negative bounds, a range of one value and both ends of int, where computing past a
    // bound would overflow.
    const std::vector<Range> ranges = {{0, 10},
                                       {-30, -20},
                                       {1, 6},
                                       {0, 1},
                                       {7, 7},
                                       {INT_MIN, INT_MIN + 3},
                                       {INT_MAX - 3, INT_MAX}};
    constexpr int kDraws = 20000;
    for (const Range& range : ranges) {
        SCOPED_TRACE(std::to_string(range.lo) + ".." + std::to_string(range.hi));
        std::map<int, int> counts;
        for (int i = 0; i < kDraws; ++i) {
            int value = randomInt(range.lo, range.hi);
            ASSERT_GE(value, range.lo);
            ASSERT_LE(value, range.hi);
            ++counts[value];
        }
        // Widened before subtracting, so the size cannot overflow int. For -30..-20 it is 11.
        const long long size = static_cast<long long>(range.hi) - range.lo + 1;
        // All draws were within the bounds, so as many distinct values as the range holds means
        // that each was drawn, both bounds included.
        ASSERT_EQ(static_cast<long long>(counts.size()), size) << "some value was never drawn";
        // Uniform: every value within 20% of its share (far beyond chance at 20000 draws).
        const double share = static_cast<double>(kDraws) / static_cast<double>(size);
        // For 0..10 the share is 20000 / 11, about 1818, so each count may be off by about 364.
        for (auto [value, count] : counts) {
            EXPECT_NEAR(count, share, share * 0.2) << "value " << value;
        }
    }
}

TEST(RandomTest, TheFullIntRangeIsAccepted) {
    engine::seedRandom(1);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 64; ++i) {
        // This range holds 2^32 values, a size that fits neither int nor a 32-bit unsigned.
        int value = randomInt(INT_MIN, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, ASeedReplaysTheSameDrawsAsTheStandardMersenneTwister) {
    // Replays (the level lab, the script driver) depend on the generator being exactly
    // std::mt19937 with std::uniform_int_distribution.
    for (unsigned seed : {0u, 5489u, 20240309u}) {
        SCOPED_TRACE(seed);
        engine::seedRandom(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 200; ++i) {
            // A new distribution for each draw carries nothing over, so the two sequences agree
            // only if both generators advance by the same steps.
            ASSERT_EQ(randomInt(0, 10), std::uniform_int_distribution<int>(0, 10)(reference));
        }
    }
    engine::seedRandom(77);
    int first = randomInt(0, 1000000);
    // Seeding again has to restart the sequence, whatever was drawn in between.
    engine::seedRandom(77);
    EXPECT_EQ(randomInt(0, 1000000), first);
}

TEST(RandomTest, AnEmptyRangeIsLoggedAndGivesTheLowerBound) {
    testing_support::LogCapture logs;
    // The standard distribution requires the lower bound not to exceed the upper, so this case has
    // to be caught before it is used.
    EXPECT_EQ(randomInt(10, 0), 10);
    EXPECT_EQ(logs.problems().size(), 1u);
}
