// Repeats run their action the given number of times back to back; repeat forever never ends.

#include "ActionTestSupport.h"

namespace engine::testing_actions {
namespace {

using namespace engine::actions;

struct RepeatCase {
    const char* name;
    float roundSeconds;
    unsigned times;
    // Frames (1/60 s, counted from 1) in which each round's closing call runs.
    std::vector<int> callFrames;
};

// In the shorter-than-a-frame case, rounds end at 0.01, 0.02, 0.03, 0.04 and 0.05 s while frames
// end near 0.017, 0.033 and 0.05 s, which gives 1, 2, 2, 3, 3: time left over in a round passes
// into the next.
const RepeatCase kRepeats[] = {
    {"three rounds of 0.1 s", 0.1f, 3, {6, 12, 18}},
    {"one round", 0.25f, 1, {15}},
    {"rounds shorter than a frame keep their time", 0.01f, 5, {1, 2, 2, 3, 3}},
    {"rounds of no time all run in the first frame", 0, 4, {1, 1, 1, 1}},
    {"no rounds", 0.1f, 0, {}},
};

TEST_F(ActionTest, ARepeatRunsItsRoundsBackToBackAndThenEnds) {
    for (const RepeatCase& c : kRepeats) {
        SCOPED_TRACE(c.name);
        node->setPosition(0, 0);
        std::vector<int> calls;
        bool ended = false;
        node->runAction(sequence({repeat(sequence({moveBy(c.roundSeconds, {10, 0}),
                                                   call([&] { calls.push_back(frames); })}),
                                         c.times),
                                  call([&] { ended = true; })}));
        frames = 0;
        // The cap turns a repeat that never ends into a failed check instead of a hang.
        while (!ended && frames < 100) {
            frame(1.0f / 60);
        }
        EXPECT_EQ(calls, c.callFrames);
        // With no rounds the outer sequence still needs one frame to reach its closing call, hence
        // 1 for an empty list.
        EXPECT_EQ(frames, c.callFrames.empty() ? 1 : c.callFrames.back());
        EXPECT_EQ(node->position(), (Vec2{10.0f * static_cast<float>(c.times), 0}))
            << "each round starts where the last one left the node";
    }
}

TEST_F(ActionTest, RepeatForeverKeepsRunningWithoutLosingTime) {
    int rounds = 0;
    Action* forever = node->runAction(
        tagged(repeatForever(sequence({delay(0.01f), call([&] { ++rounds; })})), 7));
    driver.stepFrames(600);
    // 10 s of rounds of 0.01 s: one per 0.01 s, not one per frame.
    EXPECT_NEAR(rounds, 1000, 1);
    EXPECT_EQ(node->runningActionCount(), 1u);
    EXPECT_EQ(node->actionByTag(7), forever);
    EXPECT_FALSE(forever->isDone());

    node->stopActionsByTag(7);
    int stoppedAt = rounds;
    driver.stepFrames(10);
    EXPECT_EQ(rounds, stoppedAt);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

// A round without length would never use up a frame's time, so such a repeat is held to one round
// a frame: 5 frames, 5 calls. Rounds with a length fill the frame instead.
TEST_F(ActionTest, RepeatForeverOfInstantsRunsOnceAFrameAndALongFrameRunsManyRounds) {
    int instants = 0;
    node->runAction(repeatForever(call([&] { ++instants; })));
    driver.stepFrames(5);
    EXPECT_EQ(instants, 5);
    node->stopAllActions();

    node->setRotation(0);
    node->runAction(repeatForever(rotateBy(0.5f, 90)));
    driver.step(2.25f);
    // 2.25 s / 0.5 s is 4.5 rounds, so the angle is 405 degrees, not wrapped at 360.
    EXPECT_NEAR(node->rotation(), 4.5f * 90, 1e-3f) << "four rounds and half of the fifth";
}

} // namespace
} // namespace engine::testing_actions
