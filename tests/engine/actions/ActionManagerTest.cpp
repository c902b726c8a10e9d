// Tags, stopping, counting, and changes to the tree from inside an action.

#include "ActionTestSupport.h"

#include <functional>
#include <utility>

namespace engine::testing_actions {
namespace {

using namespace engine::actions;

TEST_F(ActionTest, StopByTagEndsOnlyThatNodesActionsWithTheTag) {
    Node* other = Node::create();
    scene->addChild(other);
    // 60 units in 1 s is one unit per frame, so the positions and angles below can be read as
    // frame counts.
    node->runAction(tagged(moveBy(1, {60, 0}), 1));
    node->runAction(tagged(rotateBy(1, 60), 1));
    node->runAction(tagged(scaleTo(1, 2), 2));
    node->runAction(fadeOut(1));
    other->runAction(tagged(moveBy(1, {60, 0}), 1));
    EXPECT_EQ(node->runningActionCount(), 4u);
    driver.step();

    // Takes both actions tagged 1, the move and the turn; the scale and the untagged fade remain.
    node->stopActionsByTag(1);
    EXPECT_EQ(node->runningActionCount(), 2u);
    EXPECT_EQ(node->actionByTag(1), nullptr);
    ASSERT_NE(node->actionByTag(2), nullptr);
    EXPECT_EQ(other->runningActionCount(), 1u) << "another node's tag 1 is its own";
    // Read after the stop, so the exact comparisons below show that no later frame touched the
    // node.
    Vec2 stoppedAt = node->position();
    float turnedTo = node->rotation();
    driver.stepFrames(3);
    EXPECT_EQ(node->position(), stoppedAt) << "a stopped move stays where it was";
    EXPECT_EQ(node->rotation(), turnedTo);
    // Four frames in all, one before the stop and three after, of a scale from 1 to 2 over 60
    // frames.
    EXPECT_NEAR(node->scaleX(), 1 + 4.0f / 60, 1e-5f) << "the scale goes on";
    EXPECT_NEAR(other->position().x, 4, 1e-3f);

    node->stopAllActions();
    EXPECT_EQ(node->runningActionCount(), 0u);
    EXPECT_EQ(node->actionByTag(2), nullptr);
    EXPECT_EQ(other->runningActionCount(), 1u);
    float scaledTo = node->scaleX();
    driver.stepFrames(3);
    EXPECT_EQ(node->scaleX(), scaledTo);

    // The capture must exist before the call whose message it is to catch.
    LogCapture log;
    node->stopActionsByTag(Action::kNoTag);
    EXPECT_TRUE(LogCapture::contains("kNoTag")) << "no tag names no action";
}

// Enough nodes that removals leave the manager's list with many holes to compact, some
// removed from inside other nodes' calls while the frame's actions are being stepped.
TEST_F(ActionTest, ManyNodesComingAndGoingKeepEachOnesActionsApart) {
    constexpr int kNodes = 300;
    // The references keep removed nodes alive, so their counts can still be read after they have
    // left the tree.
    std::vector<Ref<Node>> nodes;
    for (int i = 0; i < kNodes; ++i) {
        Node* n = Node::create();
        n->setTag(1000 + i);
        scene->addChild(n);
        n->runAction(tagged(moveBy(1, {60, 0}), 1));
        n->runAction(tagged(rotateBy(1, 60), 2));
        nodes.emplace_back(n);
    }
    // Node 0's call removes every node whose tag is 1 mod 3, halfway through the frame.
    nodes[0]->runAction(call([this] {
        for (int i = 1; i < kNodes; i += 3) {
            scene->removeChildByTag(1000 + i);
        }
    }));
    driver.step();
    // Nodes 0, 3, 6 and so on go between two frames, unlike the group above, which goes while
    // actions are being stepped. Only nodes whose index is 2 mod 3 stay, 100 of the 300.
    for (int i = 0; i < kNodes; i += 3) {
        scene->removeChildByTag(1000 + i);
    }
    driver.step();
    for (int i = 0; i < kNodes; ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        const Node& n = *nodes[static_cast<std::size_t>(i)];
        if (i % 3 != 2) {
            EXPECT_EQ(n.runningActionCount(), 0u);
            EXPECT_EQ(n.actionByTag(1), nullptr);
            continue;
        }
        // The two long actions of a surviving node are still its own; after two frames its move
        // has covered 2 units.
        EXPECT_EQ(n.runningActionCount(), 2u);
        ASSERT_NE(n.actionByTag(2), nullptr);
        EXPECT_EQ(n.actionByTag(2)->target(), &n);
        expectNear(n.position(), {2, 0}, 1e-3f);
    }
    // Node 2 loses its turn after two frames and stays at 2 degrees, while node 5 turns on to 3.
    // The move of node 2 has another tag and goes on to x = 3.
    nodes[2]->stopActionsByTag(2);
    driver.step();
    EXPECT_EQ(nodes[2]->runningActionCount(), 1u);
    EXPECT_NEAR(nodes[2]->rotation(), 2, 1e-3f);
    EXPECT_NEAR(nodes[5]->rotation(), 3, 1e-3f);
    expectNear(nodes[2]->position(), {3, 0}, 1e-3f);
}

TEST_F(ActionTest, TheRunningCountDropsInTheFrameEachActionEnds) {
    node->runAction(delay(0.1f));
    node->runAction(sequence({delay(0.2f), call([] {})}));
    node->runAction(repeat(delay(0.05f), 6));
    node->runAction(show());
    // Each pair is a frame number, counted from the start, and the count expected after it. show()
    // ends in frame 1, the 0.1 s delay in frame 6, the 0.2 s sequence in frame 12 and the six
    // rounds of 0.05 s in frame 18. The frames just before these endings are listed too, so an
    // action ending early is noticed.
    const std::pair<int, std::size_t> kCountAfter[] = {{1, 3},  {5, 3},  {6, 2}, {11, 2},
                                                       {12, 1}, {17, 1}, {18, 0}};
    int stepped = 0;
    for (auto [frame, count] : kCountAfter) {
        // The table holds absolute frames, so only the difference is stepped: from 6 to 11 is five
        // frames.
        driver.stepFrames(frame - stepped);
        stepped = frame;
        EXPECT_EQ(node->runningActionCount(), count) << "after frame " << frame;
    }
}

TEST_F(ActionTest, AnActionMayStopItselfAndStartOthersFromItsCall) {
    int after = 0;
    // The tag belongs to the whole sequence, so the call in the middle stops the very action that
    // is running it, then starts an untagged move on the same node.
    node->runAction(tagged(sequence({delay(0.1f), callWithNode([](Node* n) {
                                         n->stopActionsByTag(3);
                                         n->runAction(moveBy(0.1f, {60, 0}));
                                     }),
                                     call([&] { ++after; })}),
                           3));
    driver.stepFrames(6);
    EXPECT_EQ(after, 0) << "the stopped sequence goes no further";
    EXPECT_EQ(node->runningActionCount(), 1u);
    EXPECT_EQ(node->position(), (Vec2{0, 0})) << "an action started from a call steps next frame";
    driver.stepFrames(6);
    EXPECT_EQ(node->position(), (Vec2{60, 0}));
    EXPECT_EQ(after, 0);
}

// A node that notes its destruction.
class Watched : public Node {
public:
    // The flag is set after construction and the destructor writes through it without a check, so
    // nodes have to be made here and the flag must outlive the node.
    static Watched* create(bool* destroyed) {
        Watched* node = createAutoreleased<Watched>();
        node->m_destroyed = destroyed;
        return node;
    }
    ~Watched() override { *m_destroyed = true; }

private:
    bool* m_destroyed = nullptr;
};

// One way for a node to leave the tree from within its own sequence, and what must follow from it.
struct RemovalCase {
    const char* name;
    // Makes a new action on each call, to be placed in the middle of the card's sequence.
    std::function<IntervalAction*()> removal;
    // True if the removal also ends the node's actions, so the step after it must not run.
    bool cleanup;
    // True if the holder above the card goes as well, and the neighbour with it.
    bool parentToo;
};

const RemovalCase kRemovals[] = {
    {"remove self", [] { return removeSelf(); }, true, false},
    {"a call that removes its node with cleanup",
     [] { return callWithNode([](Node* n) { n->removeFromParent(true); }); }, true, false},
    {"a call that removes its node without cleanup",
     [] { return callWithNode([](Node* n) { n->removeFromParent(false); }); }, false, false},
    {"a call that removes the node's parent",
     [] { return callWithNode([](Node* n) { n->parent()->removeFromParent(true); }); }, true, true},
};

// Nothing outside the tree holds the node, so it dies in the frame of its removal: a fault
// in keeping it alive through its own call shows up as a use after free under ASan.
TEST_F(ActionTest, ANodeRemovedDuringItsOwnCallEndsQuietly) {
    for (const RemovalCase& c : kRemovals) {
        SCOPED_TRACE(c.name);
        bool holderGone = false;
        bool cardGone = false;
        // Taken before the case adds its holder, to check at the end that nothing is left behind.
        std::size_t inScene = scene->children().size();
        Node* holder = Watched::create(&holderGone);
        scene->addChild(holder);
        Node* card = Watched::create(&cardGone);
        holder->addChild(card);
        Node* neighbour = Node::create();
        holder->addChild(neighbour);
        int ticks = 0;
        // Ticks about every three frames, so the 12 frames stepped after the removal are long
        // enough to tell whether the neighbour still runs.
        neighbour->runAction(repeatForever(sequence({delay(0.05f), call([&] { ++ticks; })})));
        int after = 0;
        // The turn and the fade are started before and after the removing sequence, so the node
        // has other running actions on either side when it goes.
        card->runAction(rotateBy(1, 90));
        card->runAction(sequence({delay(0.1f), c.removal(), call([&] { ++after; })}));
        card->runAction(fadeOut(1));

        // The delay of 0.1 s is six frames: the card must survive five and die in the sixth. From
        // then on its pointer is stale and only the flags may be read.
        driver.stepFrames(5);
        ASSERT_FALSE(cardGone);
        driver.step();
        EXPECT_TRUE(cardGone) << "the node is released in the frame it is removed";
        EXPECT_EQ(holderGone, c.parentToo);
        // A removal without cleanup is not held to a count here.
        if (c.cleanup) {
            EXPECT_EQ(after, 0) << "removal with cleanup ends the rest of the sequence";
        }
        int ticksThen = ticks;
        driver.stepFrames(12);
        if (c.parentToo) {
            EXPECT_EQ(ticks, ticksThen);
        } else {
            EXPECT_GT(ticks, ticksThen) << "the neighbour's actions go on";
            EXPECT_EQ(holder->children().size(), 1u);
            // Destroys the holder while holderGone is still in scope, since its destructor writes
            // to that flag.
            scene->removeChild(holder);
        }
        EXPECT_EQ(scene->children().size(), inScene);
    }
}

// A way to stop a node from running, paired with the way to make it run again.
struct LeaveCase {
    const char* name;
    std::function<void(Node&)> leave;
    std::function<void(Scene&, Node&)> comeBack;
};

struct HoldCase {
    const char* name;
    // Builds the composite from a call that leaves (the first time only) and one that counts.
    std::function<Action*(IntervalAction* leave, std::function<IntervalAction*()> count)> make;
    // Calls counted after the first four frames, during which the node leaves.
    int countWhileAway;
    // The total after one more frame, including the calls made before the node left.
    int countAfterOneFrameBack;
};

// A call that takes its node out of the running tree without cleanup, or pauses it, holds
// the rest of its composite until the node runs again: nothing more happens to the node
// while it is away, not even later in the same frame. Frames are 0.05 s.
TEST_F(ActionTest, ANodeThatLeavesOrPausesInItsOwnCallHoldsTheRestUntilItRunsAgain) {
    const LeaveCase kLeaves[] = {
        {"taken out of the tree", [](Node& n) { n.removeFromParent(false); },
         [](Scene& s, Node& n) { s.addChild(&n); }},
        {"paused", [](Node& n) { n.pause(); }, [](Scene&, Node& n) { n.resume(); }},
    };
    const HoldCase kHolds[] = {
        {"the rest of a sequence",
         [](IntervalAction* leave, auto count) {
             // The node leaves when the delay ends, before count() has run, so the count is 0. One
             // frame back makes the call and also has time for the 0.05 s move.
             return sequence({delay(0.1f), leave, count(), moveBy(0.05f, {10, 0})});
         },
         0, 1},
        {"the next round of a repeat",
         [](IntervalAction* leave, auto count) {
             // The rounds take no time. The first counts once and leaves; the other two both run
             // in the first frame back, giving 3.
             return repeat(sequence({count(), leave}), 3);
         },
         1, 3},
        {"the next round of a repeat forever",
         [](IntervalAction* leave, auto count) {
             // The first round ends 0.02 s into a 0.05 s frame, and the 0.03 s left over is
             // dropped with the node away. The frame back fits two whole rounds, 0.04 s, so the
             // total is 3; carrying the 0.03 s over would give more.
             return repeatForever(sequence({delay(0.02f), count(), leave}));
         },
         1, 3},
    };
    for (const LeaveCase& l : kLeaves) {
        for (const HoldCase& h : kHolds) {
            SCOPED_TRACE(std::string(l.name) + ": " + h.name);
            // Holds the card while it is out of the tree, when the scene no longer does.
            Ref<Node> card(Node::create());
            scene->addChild(card.get());
            int count = 0;
            bool left = false;
            card->runAction(h.make(callWithNode([&](Node* n) {
                                       // exchange returns the old value and sets the flag, so the
                                       // node leaves on the first call and later rounds pass
                                       // through.
                                       if (!std::exchange(left, true)) {
                                           l.leave(*n);
                                       }
                                   }),
                                   [&] { return call([&] { ++count; }); }));
            for (int i = 0; i < 4; ++i) {
                driver.step(0.05f);
            }
            ASSERT_TRUE(left);
            EXPECT_EQ(count, h.countWhileAway);
            l.comeBack(*scene, *card);
            driver.step(0.05f);
            EXPECT_EQ(count, h.countAfterOneFrameBack);
            card->removeFromParent();
        }
    }
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheRunningSceneWaitUntilItEnters) {
    Ref<Scene> next(Scene::create()); // nothing else holds it until it runs
    Node* waiting = Node::create();
    next->addChild(waiting);
    // Zero stands for not called yet; the fixture raises frames before stepping, so a call made in
    // a frame records at least 1.
    int calledIn = 0;
    waiting->runAction(
        sequence({moveBy(0.05f, {30, 0}), delay(0.05f), call([&] { calledIn = frames; })}));
    // Half a second, five times what the sequence needs, so an action that didn't wait would have
    // finished.
    for (int i = 0; i < 30; ++i) {
        frame(1.0f / 60);
    }
    EXPECT_EQ(waiting->position(), (Vec2{0, 0}));
    EXPECT_EQ(calledIn, 0);
    EXPECT_EQ(waiting->runningActionCount(), 1u);

    driver.director().replaceScene(next.get());
    int replacedAt = frames;
    // The limit makes a call that never comes fail the check below instead of looping forever. The
    // move and the delay take 0.1 s together, which is the six frames expected.
    while (calledIn == 0 && frames < 100) {
        frame(1.0f / 60);
    }
    // The new scene enters at the start of the next frame and its actions step in it.
    EXPECT_EQ(calledIn - replacedAt, 6);
    EXPECT_EQ(waiting->position(), (Vec2{30, 0}));
}

} // namespace
} // namespace engine::testing_actions
