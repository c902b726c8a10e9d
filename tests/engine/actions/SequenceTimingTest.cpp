// When the steps of sequences and spawns end, on the director's clock.

#include "ActionTestSupport.h"

#include <random>
#include <vector>

namespace engine::testing_actions {
namespace {

using namespace engine::actions;

struct ChainCase {
    const char* name;
    float frameInterval;
    std::vector<float> delays;
    // The frame (counted from 1) in which the call after the delays runs.
    int expectedFrame;
};

const ChainCase kChains[] = {
    {"0.1 s + 0.3 s at 60 fps ends in frame 24", 1.0f / 60, {0.1f, 0.3f}, 24},
    {"0.25 s + 0.25 s at 30 fps ends in frame 15", 1.0f / 30, {0.25f, 0.25f}, 15},
    {"ten 0.1 s steps at 60 fps end in frame 60", 1.0f / 60, std::vector<float>(10, 0.1f), 60},
    {"0.1 s + 0.3 s in 0.15 s frames ends in the third", 0.15f, {0.1f, 0.3f}, 3},
    {"one frame of delay ends in frame 1", 1.0f / 60, {1.0f / 60}, 1},
    {"no time at all runs in the first frame", 1.0f / 60, {0, 0}, 1},
};

TEST_F(ActionTest, ACallAfterDelaysRunsInTheFrameThatReachesTheirSum) {
    for (const ChainCase& c : kChains) {
        SCOPED_TRACE(c.name);
        driver.director().setFrameInterval(c.frameInterval);
        std::vector<IntervalAction*> parts;
        for (float d : c.delays) {
            parts.push_back(delay(d));
        }
        int calledIn = 0;
        parts.push_back(call([&] { calledIn = frames; }));
        node->runAction(SequenceAction::create(parts));
        frames = 0;
        while (calledIn == 0 && frames < 1000) {
            ++frames;
            driver.step();
        }
        EXPECT_EQ(calledIn, c.expectedFrame);
        EXPECT_EQ(node->runningActionCount(), 0u) << "the sequence ends with its last step";
    }
}

// Game code mixes both clocks (a count-up action beside a timer, a delay action beside a
// one-shot): a repeat forever of 0.1 s rounds and a timer of interval 0.1 s, and a 0.4 s
// chain of actions and a 0.4 s one-shot, started together, fire in the same frames.
TEST_F(ActionTest, ActionsAndTimersAgreeOnTheFrameThatReachesATime) {
    for (float dt : {1.0f / 60, 1.0f / 30, 0.15f, 0.013f, 0.0999f}) {
        SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
        std::vector<int> byAction, byTimer;
        int chainAt = 0, onceAt = 0;
        frames = 0;
        node->runAction(
            repeatForever(sequence({delay(0.1f), call([&] { byAction.push_back(frames); })})));
        node->schedule([&](float) { byTimer.push_back(frames); }, "tick", 0.1f);
        node->runAction(sequence({delay(0.1f), delay(0.3f), call([&] { chainAt = frames; })}));
        node->scheduleOnce([&](float) { onceAt = frames; }, 0.4f, "once");
        while (frames < 200) {
            frame(dt);
        }
        EXPECT_EQ(byAction, byTimer);
        EXPECT_GT(chainAt, 0);
        EXPECT_EQ(chainAt, onceAt);
        node->stopAllActions();
        node->unscheduleAll();
    }
}

TEST_F(ActionTest, EachStepOfASequenceStartsWhereThePreviousOneEnded) {
    // A move of 0.1 s, a wait of 0.3 s, a move of 0.1 s, at 60 fps: the second move starts
    // in frame 25 with the whole of that frame, not a frame late.
    node->runAction(sequence({moveBy(0.1f, {60, 0}), delay(0.3f), moveBy(0.1f, {0, 60})}));
    driver.stepFrames(6);
    EXPECT_EQ(node->position(), (Vec2{60, 0}));
    driver.stepFrames(18);
    expectNear(node->position(), {60, 0});
    driver.step();
    expectNear(node->position(), {60, 10});
    driver.stepFrames(5);
    EXPECT_EQ(node->position(), (Vec2{60, 60}));
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTest, ASpawnEndsWithItsLongestPartAndShorterPartsKeepTheirEndValues) {
    int calledIn = 0;
    node->runAction(sequence({together({moveBy(0.2f, {120, 0}), rotateBy(0.5f, 90),
                                        ease(fadeOut(0.3f), Easing::sineIn())}),
                              call([&] { calledIn = frames; })}));
    for (int i = 0; i < 12; ++i) {
        frame(1.0f / 60);
    }
    EXPECT_EQ(node->position(), (Vec2{120, 0})) << "the move ends in frame 12";
    EXPECT_GT(node->opacity(), 0);
    for (int i = 0; i < 6; ++i) {
        frame(1.0f / 60);
    }
    EXPECT_EQ(node->opacity(), 0) << "the fade ends in frame 18";
    EXPECT_LT(node->rotation(), 90);
    while (calledIn == 0 && frames < 100) {
        frame(1.0f / 60);
    }
    EXPECT_EQ(calledIn, 30) << "the spawn lasts as long as its 0.5 s rotation";
    EXPECT_EQ(node->rotation(), 90);
    EXPECT_EQ(node->position(), (Vec2{120, 0}));
}

// Random frame lengths, random parts: every call in the chain must run in the first frame
// whose clock reaches the sum of the durations before it.
TEST_F(ActionTest, RandomFrameLengthsNeverShiftTheEndOfAStep) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> seconds(0.01f, 0.3f);
    std::uniform_real_distribution<float> frameLength(0.001f, 0.05f);
    std::uniform_int_distribution<int> kind(0, 4);

    constexpr int kSteps = 12;
    std::vector<double> due;
    std::vector<int> ranIn(kSteps, 0);
    std::vector<IntervalAction*> parts;
    double total = 0;
    for (int i = 0; i < kSteps; ++i) {
        float d = seconds(random);
        IntervalAction* part = nullptr;
        switch (kind(random)) {
        case 0:
            part = delay(d);
            break;
        case 1:
            part = moveBy(d, {5, 5});
            break;
        case 2:
            part = together({delay(d / 2), rotateBy(d, 10)});
            break;
        case 3:
            part = repeat(scaleBy(d / 3, 1.01f), 3);
            break;
        default:
            part = sequence({delay(d / 2), call([] {}), ease(delay(d / 2), Easing::backOut())});
            break;
        }
        total += part->duration();
        due.push_back(total);
        parts.push_back(part);
        parts.push_back(call([&ranIn, i, this] { ranIn[i] = frames; }));
    }
    node->runAction(SequenceAction::create(parts));

    // Frame lengths are chosen so that no frame ends within a hair of a step's end, where
    // float rounding may fall either way.
    std::vector<int> expected(kSteps, 0);
    std::size_t next = 0;
    while (next < due.size()) {
        float dt = frameLength(random);
        double reached = clock + dt;
        bool nearAnEnd = false;
        for (double end : due) {
            nearAnEnd = nearAnEnd || std::abs(reached - end) < 1e-5;
        }
        if (nearAnEnd) {
            continue;
        }
        frame(dt);
        while (next < due.size() && clock >= due[next]) {
            expected[next++] = frames;
        }
    }
    EXPECT_EQ(ranIn, expected);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

} // namespace
} // namespace engine::testing_actions
