// A clone is a separate action with the same settings: it runs beside its original.

#include "ActionTestSupport.h"

#include <functional>
#include <map>

namespace engine::testing_actions {
namespace {

using namespace engine::actions;

using CallsByNode = std::map<const Node*, int>;

struct CloneCase {
    const char* name;
    // The calls made by the action write to the map given here, so it must outlive the original
    // and its clone.
    std::function<Action*(CallsByNode& calls)> make;
};

// Counts under the node the call receives, so an original and its clone can share one map and
// still be told apart.
CallAction* countCall(CallsByNode& calls) {
    return callWithNode([&calls](Node* n) { ++calls[n]; });
}

const CloneCase kClones[] = {
    {"sequence",
     [](CallsByNode& calls) {
         return sequence({moveBy(0.2f, {30, 0}), countCall(calls), jumpBy(0.2f, {0, 10}, 20, 2)});
     }},
    {"spawn",
     [](CallsByNode& calls) {
         return together({bezierBy(0.3f, {0, 40}, {40, 40}, {40, 0}), rotateTo(0.1f, 45),
                          sequence({delay(0.2f), countCall(calls)})});
     }},
    {"repeat of an eased scale",
     [](CallsByNode& calls) {
         return sequence(
             {repeat(ease(scaleBy(0.1f, 1.5f), Easing::elasticOut(0.4f)), 3), countCall(calls)});
     }},
    {"repeat forever",
     [](CallsByNode& calls) {
         return repeatForever(sequence({fadeOut(0.1f), fadeIn(0.1f), countCall(calls)}));
     }},
};

// The clone is taken while the original runs and started in the same frame on another
// node at the same place; both must then look alike frame by frame.
TEST_F(ActionTest, ACloneRunsBesideItsOriginalWithTheSameSettingsAndTag) {
    for (const CloneCase& c : kClones) {
        SCOPED_TRACE(c.name);
        // The cases share this node, and the twin is new each time, so the node must go back to a
        // new node's look.
        node->setPosition(0, 0);
        node->setRotation(0);
        node->setScale(1);
        node->setOpacity(255);
        Node* twin = Node::create();
        scene->addChild(twin);
        CallsByNode calls;
        Action* original = node->runAction(tagged(c.make(calls), 5));
        // Cloned after the original was started: the copy must take over the tag but not the
        // running state.
        Action* copy = original->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->isRunning());
        EXPECT_EQ(copy->tag(), 5);
        twin->runAction(copy);
        ASSERT_EQ(twin->runningActionCount(), 1u) << "the clone shares no running part";
        // 0.6 s in all, longer than the finite cases, which take at most 0.4 s, and about three
        // rounds of the endless one.
        for (int i = 0; i < 12; ++i) {
            driver.step(0.05f);
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            ASSERT_EQ(twin->position(), node->position());
            ASSERT_EQ(twin->rotation(), node->rotation());
            ASSERT_EQ(twin->scaleX(), node->scaleX());
            ASSERT_EQ(twin->opacity(), node->opacity());
        }
        // Without this, equal counts could mean that neither call ever ran.
        EXPECT_GT(calls[node], 0);
        EXPECT_EQ(calls[twin], calls[node]);
        // The endless case would otherwise go on calling into the map after it has gone out of
        // scope.
        node->stopAllActions();
        twin->removeFromParent();
    }
}

} // namespace
} // namespace engine::testing_actions
