// Reversed actions play the original backwards in time.

#include "ActionTestSupport.h"

#include <functional>

namespace engine::testing_actions {
namespace {

using namespace engine::actions;

// The node properties that the reversible cases change, plus depth, taken together so that an
// action that disturbs a property it should leave alone is noticed too.
struct Sample {
    Vec2 position;
    float rotation;
    float scaleX;
    float scaleY;
    int opacity;
    float depth;
};

Sample sampleOf(const Node& node) {
    return {node.position(), node.rotation(), node.scaleX(),
            node.scaleY(),   node.opacity(),  node.positionZ()};
}

// Angles and distances get a wider tolerance than scales because their values are larger. Opacity
// is a whole number, so the way there and the way back may round to neighbouring steps.
void expectSame(const Sample& actual, const Sample& expected) {
    expectNear(actual.position, expected.position, 1e-3f);
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-3f);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-5f);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, 1e-5f);
    EXPECT_NEAR(actual.opacity, expected.opacity, 1) << "opacity rounds to whole steps";
    EXPECT_NEAR(actual.depth, expected.depth, 1e-3f);
}

// Holds a factory rather than an action, so that the action is made inside the running test and
// not while the static tables are set up.
struct ReverseCase {
    const char* name;
    std::function<IntervalAction*()> make;
};

// Every case lasts 1 s.
const ReverseCase kReversible[] = {
    {"move by",
     [] {
         return moveBy(1, {40, -30});
     }},
    {"jump by",
     [] {
         return jumpBy(1, {60, 10}, 25, 3);
     }},
    {"Bezier by",
     [] {
         return bezierBy(1, {0, 100}, {80, 120}, {100, 0});
     }},
    {"rotate by", [] { return rotateBy(1, -200); }},
    {"scale by", [] { return scaleBy(1, 2, 0.5f); }},
    {"fade out", [] { return fadeOut(1); }},
    {"fade in",
     [] {
         // The node starts opaque, so the instant drop to 0 gives the fade something to do. The
         // first sample is taken before that drop, which means the reverse has to finish at 255
         // again.
         return sequence({fadeTo(0, 0), fadeIn(1)});
     }},
    {"eased with sine in",
     [] {
         // An eased action retraces its path only if the curve is mirrored in time as well, not
         // just the inner move: the slow start has to become a slow end.
         return ease(moveBy(1, {100, 0}), Easing::sineIn());
     }},
    {"eased with back out", [] { return ease(rotateBy(1, 90), Easing::backOut()); }},
    {"eased with bounce out", [] { return ease(scaleBy(1, 3), Easing::bounceOut()); }},
    {"sequence",
     [] {
         return sequence({moveBy(0.3f, {30, 0}), delay(0.2f), rotateBy(0.5f, 45)});
     }},
    {"spawn of unequal parts",
     [] {
         // The rotation is over after 0.4 s and then rests, so its reverse has to rest for the
         // first 0.6 s. Starting all the reversed parts together would fail here.
         return together({moveBy(1, {0, 50}), rotateBy(0.4f, 90), scaleBy(0.7f, 2)});
     }},
    {"repeat",
     [] {
         return repeat(jumpBy(0.25f, {10, 0}, 5, 1), 4);
     }},
};

// Takes 21 samples on the way there, the first before any step, and compares frame i of the
// reverse with sample 20 - i: frame 1 with sample 19, frame 20 with sample 0, the untouched start.
TEST_F(ActionTest, TheReverseRetracesTheOriginalBackwardsAndEndsWhereItStarted) {
    constexpr int kFrames = 20;
    constexpr float kDt = 1.0f / kFrames;
    for (const ReverseCase& c : kReversible) {
        SCOPED_TRACE(c.name);
        // Position, rotation and depth start away from zero, so a reverse that returns to zero
        // instead of to the start is caught.
        node->setPosition(5, 7);
        node->setRotation(10);
        node->setScale(1);
        node->setOpacity(255);
        node->setPositionZ(200);
        IntervalAction* forward = c.make();
        // Held: an unused autoreleased action does not outlive the frame.
        Ref<IntervalAction> backward(forward->reverse());
        ASSERT_NE(backward, nullptr);
        EXPECT_FLOAT_EQ(backward->duration(), forward->duration());

        std::vector<Sample> there{sampleOf(*node)};
        node->runAction(forward);
        for (int i = 0; i < kFrames; ++i) {
            driver.step(kDt);
            there.push_back(sampleOf(*node));
        }
        // The original must be finished before the reverse starts, or both would move the node in
        // the same frames.
        ASSERT_EQ(node->runningActionCount(), 0u);

        node->runAction(backward.get());
        for (int i = 1; i <= kFrames; ++i) {
            driver.step(kDt);
            SCOPED_TRACE("frame " + std::to_string(i) + " of the reverse");
            expectSame(sampleOf(*node), there[kFrames - i]);
        }
        EXPECT_EQ(node->runningActionCount(), 0u);
    }
}

TEST_F(ActionTest, InstantsReverseIntoTheirOppositeOrTheSameCall) {
    node->setVisible(false);
    node->runAction(show()->reverse());
    // Flipping the visibility after runAction means the check passes only if the action takes
    // effect in the step, not on being started.
    node->setVisible(true);
    driver.step();
    EXPECT_FALSE(node->isVisible()) << "show reverses into hide";
    node->runAction(hide()->reverse());
    driver.step();
    EXPECT_TRUE(node->isVisible()) << "hide reverses into show";

    Node* calledWith = nullptr;
    node->runAction(callWithNode([&](Node* n) { calledWith = n; })->reverse());
    driver.step();
    EXPECT_EQ(calledWith, node);

    IntervalAction* backwards = sequence({moveBy(0.5f, {10, 0}), removeSelf()})->reverse();
    ASSERT_NE(backwards, nullptr) << "removal runs first when played backwards";
    // Removal takes the node from its parent, so this reference keeps it alive for the check of
    // its parent below.
    Ref<Node> hold(node);
    node->runAction(backwards);
    // One step is enough although the move lasts 0.5 s, because the reversed sequence begins with
    // the removal.
    driver.step();
    EXPECT_EQ(node->parent(), nullptr);
}

TEST_F(ActionTest, ActionsWhoseWayBackDependsOnTheirStartHaveNoReverse) {
    // A move to a fixed point does not know where it began until it runs, and a scale by 0 has no
    // factor that undoes it. Sequences, spawns, repeats and eases are refused as soon as one
    // action inside them has no reverse.
    const ReverseCase kOneWay[] = {
        {"move to",
         [] {
             return moveTo(1, {1, 1});
         }},
        {"jump to",
         [] {
             return jumpTo(1, {1, 1}, 5, 1);
         }},
        {"Bezier to",
         [] {
             return bezierTo(1, {0, 1}, {1, 0}, {1, 1});
         }},
        {"rotate to", [] { return rotateTo(1, 90); }},
        {"scale to", [] { return scaleTo(1, 2); }},
        {"fade to a middle opacity", [] { return fadeTo(1, 100); }},
        {"scale by 0", [] { return scaleBy(1, 0); }},
        {"a sequence with a move to",
         [] {
             return sequence({delay(1), moveTo(1, {1, 1})});
         }},
        {"a spawn with a rotate to",
         [] {
             return together({delay(1), rotateTo(1, 5)});
         }},
        {"a repeated scale to", [] { return repeat(scaleTo(1, 2), 2); }},
        {"an eased fade to", [] { return ease(fadeTo(1, 9), Easing::sineOut()); }},
    };
    for (const ReverseCase& c : kOneWay) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(c.make()->reverse(), nullptr);
        EXPECT_TRUE(LogCapture::contains("reverse")) << "the refusal is logged";
    }
}

} // namespace
} // namespace engine::testing_actions
