// Every action, however long the frame that ends it, leaves its node at its exact end values.

#include "ActionTestSupport.h"

#include <functional>
#include <random>

namespace engine::testing_actions {
namespace {

using namespace engine::actions;

// What a node looks like; compared exactly.
struct Look {
    Vec2 position;
    float rotation;
    float scaleX;
    float scaleY;
    // An int, so it prints as a number; the node takes an unsigned char, hence the cast in
    // applyLook.
    int opacity;
    bool visible;
    float depth;
    bool operator==(const Look&) const = default;
};

// The values are listed in the order of the fields of Look, and a new field has to be added in
// both places, in applyLook and in PrintTo.
Look lookOf(const Node& node) {
    return {node.position(), node.rotation(),  node.scaleX(),   node.scaleY(),
            node.opacity(),  node.isVisible(), node.positionZ()};
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the namespace of Look.
void PrintTo(const Look& look, std::ostream* out) {
    *out << "pos (" << look.position.x << ", " << look.position.y << ") rot " << look.rotation
         << " scale (" << look.scaleX << ", " << look.scaleY << ") opacity " << look.opacity
         << (look.visible ? "" : " hidden") << " depth " << look.depth;
}

// Every case starts from this look.
const Look kStart{{10, 20}, 30, 1.5f, 0.5f, 200, true, 150};

struct EndCase {
    const char* name;
    // Makes a new action each time, because the tests below run every case more than once.
    std::function<IntervalAction*()> make;
    // Edits a copy of kStart. Whatever it leaves alone must come out of the action unchanged.
    std::function<void(Look&)> expectChange;
};

// The expected values are worked out with the same float sums as start plus offset, since the
// comparison is exact and a rounded literal could differ in the last bit. A turn to 350 from 30
// must read 350 at the end, not the -10 that a turn of -40 would give.
const EndCase kEnds[] = {
    {"move to",
     [] {
         return moveTo(1, {-7.25f, 3.5f});
     },
     [](Look& l) {
         l.position = {-7.25f, 3.5f};
     }},
    {"move by",
     [] {
         return moveBy(1, {0.1f, -0.3f});
     },
     [](Look& l) {
         l.position = l.position + Vec2{0.1f, -0.3f};
     }},
    {"move to a depth",
     [] {
         return moveTo(1, {360, 1000}, 0);
     },
     [](Look& l) {
         l.position = {360, 1000};
         l.depth = 0;
     }},
    {"move by with a depth change",
     [] {
         return moveBy(1, {1, 1}, -0.7f);
     },
     [](Look& l) {
         l.position = l.position + Vec2{1, 1};
         l.depth = 150 - 0.7f;
     }},
    {"jump to",
     [] {
         return jumpTo(1, {100, 20}, 80, 3);
     },
     [](Look& l) {
         l.position = {100, 20};
     }},
    {"jump by, an odd fraction of hops",
     [] {
         // Five hops in 0.7 s: nothing of the hop height may remain in y at the end.
         return jumpBy(0.7f, {33.3f, 0}, 25, 5);
     },
     [](Look& l) {
         l.position = l.position + Vec2{33.3f, 0};
     }},
    {"Bezier to",
     [] {
         return bezierTo(1, {0, 300}, {200, -100}, {50, 60});
     },
     [](Look& l) {
         l.position = {50, 60};
     }},
    {"Bezier by",
     [] {
         return bezierBy(1, {0, 300}, {200, -100}, {50.5f, 60});
     },
     [](Look& l) {
         l.position = l.position + Vec2{50.5f, 60};
     }},
    {"rotate to, the short way round", [] { return rotateTo(1, 350); },
     [](Look& l) { l.rotation = 350; }},
    {"rotate by", [] { return rotateBy(1, 725.5f); }, [](Look& l) { l.rotation = 30 + 725.5f; }},
    {"scale to", [] { return scaleTo(1, 2, 3); },
     [](Look& l) {
         l.scaleX = 2;
         l.scaleY = 3;
     }},
    {"scale by", [] { return scaleBy(1, 3, 0.1f); },
     [](Look& l) {
         l.scaleX = 1.5f * 3;
         l.scaleY = 0.5f * 0.1f;
     }},
    {"fade to", [] { return fadeTo(1, 17); }, [](Look& l) { l.opacity = 17; }},
    {"fade out", [] { return fadeOut(1); }, [](Look& l) { l.opacity = 0; }},
    {"fade in", [] { return fadeIn(1); }, [](Look& l) { l.opacity = 255; }},
    {"hide", [] { return hide(); }, [](Look& l) { l.visible = false; }},
    {"delay", [] { return delay(1); }, [](Look&) {}},
    {"eased with back out",
     [] {
         // This curve runs past 1 before it ends, so the move has to come back from beyond its
         // target.
         return ease(moveBy(1, {40, 0}), Easing::backOut());
     },
     [](Look& l) {
         l.position = l.position + Vec2{40, 0};
     }},
    {"eased with elastic out", [] { return ease(rotateBy(1, 45), Easing::elasticOut(0.45f)); },
     [](Look& l) { l.rotation = 30 + 45; }},
    {"eased with bounce out", [] { return ease(fadeTo(1, 3), Easing::bounceOut()); },
     [](Look& l) { l.opacity = 3; }},
    {"repeat",
     [] {
         return repeat(moveBy(0.3f, {10, 0}), 3);
     },
     [](Look& l) {
         // Three separate additions, because each round starts where the one before ended; adding
         // 30 at once could round differently.
         l.position = l.position + Vec2{10, 0} + Vec2{10, 0} + Vec2{10, 0};
     }},
    {"a spawn of everything",
     [] {
         // The parts end at different times, from 0.2 s to 1 s. The jump has no offset of its own,
         // so the move alone decides the final position.
         return together({moveBy(1, {5, 5}), jumpBy(0.5f, {0, 0}, 40, 2), rotateTo(0.2f, -90),
                          scaleTo(0.7f, 1), fadeTo(0.9f, 99)});
     },
     [](Look& l) {
         l.position = l.position + Vec2{5, 5};
         l.rotation = -90;
         l.scaleX = l.scaleY = 1;
         l.opacity = 99;
     }},
    {"a spawn of turns that add up",
     [] {
         // The turns of 33.3 and -33.3 cancel out, and the long turn must still end on exactly
         // 120.
         return together({rotateBy(1, 90), rotateBy(0.3f, 33.3f),
                          sequence({delay(0.3f), rotateBy(0.3f, -33.3f)})});
     },
     [](Look& l) { l.rotation = 30 + 90; }},
    {"nested sequence, spawn, repeat and easing",
     [] {
         // Takes 1.5 s, the longest case: 0.4 s for the move, 0.6 s for both branches of the spawn
         // and two curves of 0.25 s.
         return sequence(
             {moveTo(0.4f, {1, 2}),
              together({repeat(sequence({rotateBy(0.1f, 10), scaleBy(0.1f, 2)}), 3),
                        ease(sequence({fadeOut(0.2f), delay(0.1f), fadeTo(0.3f, 128)}),
                             Easing::sineInOut())}),
              repeat(ease(bezierBy(0.25f, {10, 0}, {10, 10}, {0, 10}), Easing::backIn()), 2),
              hide()});
     },
     [](Look& l) {
         // Each curve adds its end point, so y goes from 2 to 12 to 22.
         l.position = Vec2{1, 2} + Vec2{0, 10} + Vec2{0, 10};
         l.rotation = 30 + 10 + 10 + 10;
         // Three doublings, from 1.5 to 12 and, for y, from 0.5 to 4.
         l.scaleX = 1.5f * 2 * 2 * 2;
         l.scaleY = 0.5f * 2 * 2 * 2;
         l.opacity = 128;
         l.visible = false;
     }},
};

// The counterpart of lookOf. It sets all the fields, so nothing from the case before carries over.
void applyLook(Node& node, const Look& look) {
    node.setPosition(look.position);
    node.setRotation(look.rotation);
    node.setScale(look.scaleX, look.scaleY);
    node.setOpacity(static_cast<unsigned char>(look.opacity));
    node.setVisible(look.visible);
    node.setPositionZ(look.depth);
}

TEST_F(ActionTest, OneLargeFrameEndsEveryActionAtItsExactEndValues) {
    // Both lengths exceed the longest case, 1.5 s; the second is extreme enough to show up
    // rounding in the leftover time.
    for (float dt : {10.0f, 1e6f}) {
        for (const EndCase& c : kEnds) {
            SCOPED_TRACE(std::string(c.name) + ", dt " + std::to_string(dt));
            applyLook(*node, kStart);
            int calls = 0;
            // The call behind the action shows that the rest of the frame is passed on and that it
            // runs exactly once.
            node->runAction(sequence({c.make(), call([&] { ++calls; })}));
            driver.step(dt);
            Look expected = kStart;
            c.expectChange(expected);
            EXPECT_EQ(lookOf(*node), expected);
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(node->runningActionCount(), 0u) << "done within the frame";
        }
    }
}

TEST_F(ActionTest, OddFrameLengthsEndEveryActionAtTheSameValuesAsOneLargeFrame) {
    for (const EndCase& c : kEnds) {
        SCOPED_TRACE(c.name);
        applyLook(*node, kStart);
        IntervalAction* action = c.make();
        node->runAction(action);
        // Uneven lengths, so actions mostly end partway through a frame.
        const float frameLengths[] = {0.013f, 0.021f, 0.0071f, 0.05f};
        // The four lengths average about 0.023 s, so 1000 frames are some 22 s; the limit stops an
        // action that never ends from hanging the test.
        for (int i = 0; node->runningActionCount() > 0 && i < 1000; ++i) {
            driver.step(frameLengths[i % 4]);
        }
        Look expected = kStart;
        c.expectChange(expected);
        EXPECT_EQ(lookOf(*node), expected);
    }
}

// Moves and turns add up with others on the same node; one that outlasts a hop on the spot
// or a turn there and back must still end exactly on its own end value, whatever rounding
// the others left behind.
TEST_F(ActionTest, AMoveOrTurnThatOutlastsAnotherOnTheSameNodeEndsExactly) {
    // A new seed for each run; the trace prints it, and putting that number here repeats a failing
    // run.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-500, 500);
    std::uniform_real_distribution<float> shorter(0.02f, 0.4f);
    std::uniform_real_distribution<float> frameLength(0.001f, 0.05f);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        Vec2 start{value(random), value(random)};
        float startAngle = value(random);
        Vec2 offset{value(random), value(random)};
        float turn = value(random);
        float wobble = value(random);
        // At most 0.4 s, and frames are at most 0.05 s, so the shorter actions are over by about
        // 0.45 s.
        float other = shorter(random);
        node->setPosition(start);
        node->setRotation(startAngle);
        // The others end at least a whole frame before the 0.5 s move and turn.
        node->runAction(together(
            {moveBy(0.5f, offset), rotateBy(0.5f, turn), jumpBy(other, {0, 0}, value(random), 3),
             sequence({rotateBy(other / 2, wobble), rotateBy(other / 2, -wobble)})}));
        while (node->runningActionCount() > 0) {
            driver.step(frameLength(random));
        }
        // Compared exactly with a single float addition, so any residue of the hops or of the
        // wobble would show.
        ASSERT_EQ(node->position(), start + offset);
        ASSERT_EQ(node->rotation(), startAngle + turn);
    }
}

} // namespace
} // namespace engine::testing_actions
