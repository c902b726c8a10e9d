/*
 * Runs the Shake action on a node resting at (100, 200) and checks how far it strays, that it
 * returns to its start, how a raw rand value becomes a fraction, and what creating and cloning
 * give. The fixture builds the scene and seeds rand; the tests start an action on the node, step
 * the driver and compare the node's position with the start.
 */
#include "effects/Shake.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class ShakeTest : public ::testing::Test {
protected:
    // Seeds rand for each test and records the seed in the test report, so a failing run can be
    // repeated.
    void SetUp() override {
        const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
        std::srand(seed);
        RecordProperty("rand_seed", static_cast<int>(seed));
        scene = engine::Scene::create();
        driver.director().runFirstScene(scene);
        node = engine::Node::create();
        node->setPosition(100, 200);
        scene->addChild(node);
    }

    engine::HeadlessDriver driver;
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

TEST_F(ShakeTest, AHorizontalShakeGrowsWithinItsStrengthAndEndsWhereItStarted) {
    node->runAction(Shake::createWithStrength(0.3f, 10, 0));
    bool moved = false;
    float widest = 0;
    // 0.3 s is 18 frames of 1/60 s, so 17 frames stay short of the end. The limit grows with time:
    // at frame 9, t is 0.5 and the node may be at most 5 away.
    for (int frame = 1; frame <= 17; ++frame) {
        driver.step();
        const float t = std::min(1.0f, static_cast<float>(frame) / 60 / 0.3f);
        const float dx = node->position().x - 100;
        ASSERT_LE(std::abs(dx), 10 * t + 1e-4f) << "frame " << frame;
        ASSERT_EQ(node->position().y, 200) << "frame " << frame;
        moved = moved || dx != 0;
        widest = std::max(widest, std::abs(dx));
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(widest, 2.0f);
    // Frame 19, one past the nominal end, leaves room for rounding in the summed frame times.
    driver.stepFrames(2);
    EXPECT_EQ(node->runningActionCount(), 0u);
    EXPECT_EQ(node->position().x, 100);
    EXPECT_EQ(node->position().y, 200);
}

TEST_F(ShakeTest, CreateShakesBothWaysEqually) {
    Shake* shake = Shake::create(1.0f, 6);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->strengthX(), 6);
    EXPECT_EQ(shake->strengthY(), 6);
    node->runAction(shake);
    // Late in the shake the range is almost the full 6; five more frames reach about 0.98 s, still
    // before the end.
    driver.advance(0.9f);
    bool movedX = false;
    bool movedY = false;
    for (int i = 0; i < 5; ++i) {
        driver.step();
        movedX = movedX || node->position().x != 100;
        movedY = movedY || node->position().y != 200;
        ASSERT_LE(std::abs(node->position().x - 100), 6);
        ASSERT_LE(std::abs(node->position().y - 200), 6);
    }
    EXPECT_TRUE(movedX);
    EXPECT_TRUE(movedY);
}

TEST_F(ShakeTest, StoppingEarlyPutsTheNodeBackEvenIfSomethingElseMovedIt) {
    node->runAction(Shake::create(2.0f, 20));
    driver.advance(0.5f);
    node->stopAllActions();
    EXPECT_EQ(node->position().x, 100);
    EXPECT_EQ(node->position().y, 200);

    node->runAction(Shake::create(1.0f, 20));
    // The move alone would end at x = 400. The shake outlasts it, and on ending at 1 s puts the
    // node back at 100.
    node->runAction(engine::actions::moveBy(0.5f, {300, 0}));
    driver.advance(0.6f);
    EXPECT_NE(node->position().x, 100);
    driver.advance(0.5f);
    EXPECT_EQ(node->position().x, 100);
    EXPECT_EQ(node->position().y, 200);
}

TEST_F(ShakeTest, TheDrawLiesInZeroToOneEvenForTheLargestRandValues) {
    // Near 2^31 single precision has a step of 128: the largest values would round up to 1.
    const int values[] = {0, 1, RAND_MAX / 2, RAND_MAX - 64, RAND_MAX - 63, RAND_MAX - 1, RAND_MAX};
    // Starting below 0 lets the first draw, exactly 0, pass the strict comparison. With RAND_MAX
    // at 2^31 - 1, RAND_MAX - 64 is the last value a float would round down; RAND_MAX - 63 lies
    // halfway and would round up to 2^31.
    double previous = -1;
    for (int value : values) {
        SCOPED_TRACE(value);
        const double u = Shake::unitDraw(value);
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
        EXPECT_GT(u, previous) << "larger values draw larger";
        previous = u;
    }
    EXPECT_EQ(Shake::unitDraw(0), 0.0);
    EXPECT_EQ(Shake::unitDraw(1 << 30), 0.5);
}

TEST_F(ShakeTest, ABadDurationMakesNoAction) {
    EXPECT_EQ(Shake::create(-1.0f, 5), nullptr);
    // Different strengths for x and y would show a clone that mixed them up.
    Shake* original = Shake::createWithStrength(0.5f, 3, 4);
    Shake* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->duration(), 0.5f);
    EXPECT_EQ(copy->strengthY(), 4);
}

} // namespace
