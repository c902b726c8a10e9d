/*
 * Checks the scene tree: ordering of children, lifecycle hooks, cascading colours, transforms,
 * lookup, cloning, and the actions and schedules tied to a node. Some tests examine a loose tree
 * directly or draw it onto a recording canvas; others put it in a running scene and advance it
 * with the headless driver, because hooks and timers depend on the node being in a running tree.
 * Probes write hook calls into the journal and markers write their names as they are drawn, so
 * order can be compared as a list of strings.
 */
#include "Probe.h"
#include "engine/actions/MoveAction.h"
#include "engine/graphics/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Lists the children in the order the parent keeps them, which makes the sorting by z-order
// visible as a list of names.
std::vector<std::string> namesOf(const Node& parent) {
    std::vector<std::string> names;
    for (const Node* child : parent.children()) {
        names.push_back(child->name());
    }
    return names;
}

// Makes a node without a parent. It has to be added to a tree or held by a Ref before frames are
// stepped, since nothing else keeps it alive. Adding it without a z argument keeps the z-order
// given here.
Node* named(const char* name, int z = 0) {
    Node* node = Node::create();
    node->setName(name);
    node->setLocalZOrder(z);
    return node;
}

// Compares with a small tolerance because rotation and scaling leave float rounding behind.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The lower left corner and the size settle the whole rectangle, so the upper corner needs no
// check of its own.
void expectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3f);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

class NodeTest : public ::testing::Test {
protected:
    // Declared first: the driver's reset at the end still writes exit lines into it.
    std::vector<std::string> journal;
    HeadlessDriver driver;
};

} // namespace

TEST_F(NodeTest, EqualZOrdersKeepTheirOrderOfArrival) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 0);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 0);
    parent->addChild(named("d"), 1);
    parent->addChild(named("e"), 0);
    // The lowest z comes first, and the three children at 0 stay in the order a, c, e in which
    // they were added.
    EXPECT_EQ(namesOf(*parent), (std::vector<std::string>{"b", "a", "c", "e", "d"}));

    SCOPED_TRACE("a child whose z-order changes arrives anew, after its new equals");
    // Child a joins d at z 1 and goes behind it. Back at 0 it goes behind c and e and does not
    // regain its former first place.
    parent->childByName("a")->setLocalZOrder(1);
    EXPECT_EQ(namesOf(*parent), (std::vector<std::string>{"b", "c", "e", "d", "a"}));
    parent->childByName("a")->setLocalZOrder(0);
    EXPECT_EQ(namesOf(*parent), (std::vector<std::string>{"b", "c", "e", "a", "d"}));

    SCOPED_TRACE("many ties stay in arrival order");
    Node* many = Node::create();
    for (int i = 0; i < 100; ++i) {
        // Spreads the numbers over three z values, so the expected order is 0, 3, 6 up to 99, then
        // 1, 4, 7 and so on, then 2, 5, 8.
        many->addChild(named(std::to_string(i).c_str()), i % 3);
    }
    // Lower than any z-order used here, so the first child takes the branch for a new group.
    int lastZ = -1;
    int lastIndex = -1;
    for (const Node* child : many->children()) {
        int index = std::stoi(child->name());
        // Within a group the numbers must rise, which shows arrival order; between groups the
        // z-order itself must rise.
        if (child->localZOrder() == lastZ) {
            EXPECT_GT(index, lastIndex);
        } else {
            EXPECT_GT(child->localZOrder(), lastZ);
        }
        lastZ = child->localZOrder();
        lastIndex = index;
    }
}

TEST_F(NodeTest, DrawOrderPutsNegativeZBeneathTheParentAndSkipsInvisibleSubtrees) {
    std::vector<std::string> drawn;
    Marker* root = Marker::create("root", &drawn);
    root->addChild(Marker::create("above", &drawn), 2);
    root->addChild(Marker::create("below", &drawn), -1);
    Marker* tie1 = Marker::create("tie1", &drawn);
    root->addChild(tie1, 0);
    root->addChild(Marker::create("tie2", &drawn), 0);
    Marker* hidden = Marker::create("hidden", &drawn);
    // This child is visible itself and is left out only because its parent is hidden.
    hidden->addChild(Marker::create("hiddenChild", &drawn));
    hidden->setVisible(false);
    root->addChild(hidden, 1);
    // A negative z counts only among the children of the same parent: -5 puts this marker beneath
    // tie1, yet it is still drawn after root and after "below", which has -1.
    tie1->addChild(Marker::create("tie1Below", &drawn), -5);

    RecordingCanvas canvas;
    // Drawing needs no running scene; the loose tree is visited directly.
    root->visit(canvas, AffineTransform::identity());
    EXPECT_EQ(drawn,
              (std::vector<std::string>{"below", "root", "tie1Below", "tie1", "tie2", "above"}));
}

TEST_F(NodeTest, LifecycleEntersParentsFirstAndExitsChildrenFirst) {
    ProbeScene* scene = ProbeScene::create("scene", &journal);
    Probe* a = Probe::create("a", &journal);
    a->addChild(Probe::create("a1", &journal));
    scene->addChild(a);
    scene->addChild(Probe::create("b", &journal));
    driver.director().runFirstScene(scene);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter scene", "enter a", "enter a1", "enter b",
                                        "entered scene", "entered a", "entered a1", "entered b"}));

    SCOPED_TRACE("a child added to a running, entered parent enters and finishes at once");
    journal.clear();
    // The subtree is built before it is attached, so its hooks stay silent until the parent takes
    // it in.
    Probe* late = Probe::create("late", &journal);
    late->addChild(Probe::create("late1", &journal));
    a->addChild(late);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter late", "enter late1", "entered late",
                                                 "entered late1"}));

    SCOPED_TRACE("removing a running child exits its children first");
    journal.clear();
    scene->removeChild(a);
    // The whole subtree is told that it is leaving, parents first, before the first exit. The
    // exits then run upwards and a comes last. Sibling b is not touched and writes nothing.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"leaving a", "leaving a1", "leaving late", "leaving late1",
                                        "exit a1", "exit late1", "exit late", "exit a"}));
}

TEST_F(NodeTest, ChangingTheTreeFromLifecycleHooksIsSafe) {
    ProbeScene* scene = ProbeScene::create("scene", &journal);
    Probe* first = Probe::create("first", &journal);
    Probe* second = Probe::create("second", &journal);
    Probe* third = Probe::create("third", &journal);
    scene->addChild(first);
    scene->addChild(second);
    scene->addChild(third);
    // Entering, the first child removes its next sibling and adds a new one.
    first->whenEntering = [&](Probe& self) {
        self.parent()->removeChild(second);
        self.parent()->addChild(Probe::create("added", &journal));
    };
    driver.director().runFirstScene(scene);
    EXPECT_EQ(namesOf(*scene), (std::vector<std::string>{"first", "third", "added"}));
    int addedEnters = 0;
    // Whole lines are compared, so the enter line of the new child is not confused with its
    // entered line.
    for (const std::string& line : journal) {
        EXPECT_NE(line, "enter second");
        addedEnters += line == "enter added" ? 1 : 0;
    }
    EXPECT_EQ(addedEnters, 1);

    SCOPED_TRACE("exiting, a child removes itself and a sibling; every child exits once");
    journal.clear();
    // The hook runs while the scene is removing all its children, so third asks for a removal that
    // is already in progress and takes out a sibling that the scene has yet to deal with, or has
    // just dealt with.
    third->whenExiting = [&](Probe& self) {
        self.removeFromParent();
        scene->removeChildByName("added");
    };
    scene->removeAllChildren();
    EXPECT_EQ(scene->childCount(), 0u);
    for (const char* name : {"first", "third", "added"}) {
        // A count of one catches both a skipped exit and a repeated one.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string("exit ") + name), 1)
            << name;
    }
}

TEST_F(NodeTest, RefusesToMakeANodeItsOwnAncestorOrToTakeAChildWithAParent) {
    Node* a = named("a");
    Node* b = named("b");
    Node* other = named("other");
    a->addChild(b);
    // Accepting this would close a loop from a to b and back to a, and a walk through the tree
    // would not end. The refusal leaves both nodes as they were.
    b->addChild(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->childCount(), 0u);
    // A node has one parent at a time and is not moved silently: b stays with a until it is
    // removed there.
    other->addChild(b);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(other->childCount(), 0u);
}

TEST_F(NodeTest, OpacityAndColourCascadeThroughTheTree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);

    struct Case {
        const char* what;
        unsigned char parentOpacity, childOpacity;
        bool parentCascades;
        unsigned char expectedChild, expectedGrandchild;
    };
    // The displayed opacity is the node's own times the displayed opacity of its parent, divided
    // by 255 and rounded: 128 * 128 / 255 = 64.25 gives 64, and 180 * 100 / 255 = 70.6 gives 71.
    // The grandchild is opaque, so it shows the value of the child. With cascading off at the
    // parent, the child keeps its own 128 but still hands it down.
    const Case cases[] = {
        {"opaque", 255, 255, true, 255, 255},
        {"half of half", 128, 128, true, 64, 64},
        {"a transparent parent hides everything", 0, 255, true, 0, 0},
        {"no cascading from the parent", 128, 128, false, 128, 128},
        {"rounded to nearest", 180, 100, true, 71, 71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent->setOpacity(c.parentOpacity);
        child->setOpacity(c.childOpacity);
        parent->setCascadesOpacity(c.parentCascades);
        EXPECT_EQ(child->displayedOpacity(), c.expectedChild);
        EXPECT_EQ(grandchild->displayedOpacity(), c.expectedGrandchild);
    }

    parent->setCascadesOpacity(true);
    parent->setColor({255, 128, 0});
    child->setColor({128, 255, 255});
    // Colour multiplies channel by channel in the same way: red 255 * 128 / 255 = 128, green 128 *
    // 255 / 255 = 128, blue 0. The grandchild's own white changes nothing.
    EXPECT_EQ(grandchild->displayedColor(), (Color3{128, 128, 0}));
}

TEST_F(NodeTest, TransformsRotateClockwiseAndScaleAboutTheAnchor) {
    Node* node = Node::create();
    node->setContentSize({40, 20});
    // The anchor is the middle of the 40x20 box, and that middle sits at the position (100, 200);
    // scaling and turning leave this point where it is.
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 200);

    struct Case {
        const char* what;
        float scaleX, scaleY, rotation;
        Rect expectedBox;
        Vec2 rightMiddle; // where the middle of the right edge lands
    };
    // The middle of the right edge lies 20 units right of the anchor. A quarter turn clockwise
    // with y up moves it 20 below, to (100, 180), and the box becomes 20 wide and 40 high. Scaled
    // by 2 as well, the distance is 40 and the point lands at (100, 160).
    const Case cases[] = {
        {"plain", 1, 1, 0, {80, 190, 40, 20}, {120, 200}},
        {"scaled twice", 2, 2, 0, {60, 180, 80, 40}, {140, 200}},
        {"uneven scale", 1, 3, 0, {80, 170, 40, 60}, {120, 200}},
        {"quarter turn clockwise: right goes down", 1, 1, 90, {90, 180, 20, 40}, {100, 180}},
        {"scaled and turned", 2, 2, 90, {80, 160, 40, 80}, {100, 160}},
        {"half turn", 1, 1, 180, {80, 190, 40, 20}, {80, 200}},
        {"counter-clockwise", 1, 1, -90, {90, 180, 20, 40}, {100, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        expectNear(node->boundingBox(), c.expectedBox);
        // Without a parent, world space and parent space are the same, so both boxes must agree.
        expectNear(node->worldBoundingBox(), c.expectedBox);
        expectNear(node->convertToWorldSpace({40, 10}), c.rightMiddle);
        // The inverse conversion has to bring the landed point back to where it started in the
        // node.
        expectNear(node->convertToNodeSpace(c.rightMiddle), {40, 10});
    }

    SCOPED_TRACE("a parent's transform applies to its children");
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScale(0.5f);
    parent->setRotation(90);
    // Undoes the scale and rotation left by the last case, so that only the parent's transform is
    // at work below.
    node->setScale(1);
    node->setRotation(0);
    parent->addChild(node);
    // Child origin (80, 190) in the parent: scaled (40, 95), turned clockwise (95, -40).
    expectNear(node->convertToWorldSpace({0, 0}), {105, -20});
    // Half size makes the 40x20 box 20x10, and the turn makes it 10 wide and 20 high. The child's
    // right edge points down, so the box reaches from y -20 to -40.
    expectNear(node->worldBoundingBox(), Rect{105, -40, 10, 20});
    expectNear(node->convertToNodeSpace(node->convertToWorldSpace({7, 3})), {7, 3});
}

TEST_F(NodeTest, WindowSpaceFollowsTheDesignResolution) {
    Director& director = driver.director();
    director.setFrameSize({1080, 1920});
    director.setDesignResolution({720, 1280}, ResolutionPolicy::FixedWidth);
    Node* node = Node::create();
    node->setPosition(100, 200);
    // 1.5 pixels per unit, y down from the top of the 1920 pixel frame.
    expectNear(node->convertToWindowSpace({0, 0}), {150, 1620});
    // The point is (110, 210) in the design: x is 110 * 1.5 = 165 and y is 1920 - 210 * 1.5 =
    // 1605.
    expectNear(node->convertToWindowSpace({10, 10}), {165, 1605});
    expectNear(node->convertWindowToNodeSpace({150, 1620}), {0, 0});
    // The top left of the window is (0, 1280) in the design, and taking away the node's position
    // leaves (-100, 1080).
    expectNear(node->convertWindowToNodeSpace({0, 0}), {-100, 1080});
}

TEST_F(NodeTest, DepthScalesTheSubtreeAboutTheNodesWorldPosition) {
    std::vector<std::string> drawn;
    Node* parent = Node::create();
    parent->setPosition(50, 0);
    Marker* card = Marker::create("card", &drawn);
    card->setContentSize({100, 100});
    card->setAnchorPoint({0.5f, 0.5f});
    card->setPosition(300, 400);
    Marker* child = Marker::create("child", &drawn);
    child->setPosition(10, 0);
    card->addChild(child);
    parent->addChild(card);
    RecordingCanvas canvas;

    parent->visit(canvas, AffineTransform::identity());
    // Without depth the anchor at (50, 50) lands at the sum of both positions, 50 + 300 and 400,
    // and the corner lies 50 units left of and below it.
    expectNear(card->lastTransform.apply(Vec2{50, 50}), {350, 400});
    expectNear(card->lastTransform.apply(Vec2{0, 0}), {300, 350});

    // Half way to the eye (1280 / 1.1566 above the screen) everything is drawn twice as big.
    float eye = 1280 / 1.1566f;
    card->setPositionZ(eye / 2);
    parent->visit(canvas, AffineTransform::identity());
    EXPECT_NEAR(card->lastTransform.a, 2, 1e-3f);
    expectNear(card->lastTransform.apply(Vec2{50, 50}), {350, 400});
    // The corner's distance from the anchor doubles from 50 to 100 on both axes, while the anchor
    // itself stays at (350, 400).
    expectNear(card->lastTransform.apply(Vec2{0, 0}), {250, 300});
    // The child is scaled about the card's anchor and not its own: it lies (-40, -50) from that
    // anchor, which doubles to (-80, -100) and gives (270, 300).
    expectNear(child->lastTransform.apply(Vec2{0, 0}), {270, 300});
    EXPECT_EQ(card->worldBoundingBox(), (Rect{300, 350, 100, 100}))
        << "depth does not change hit testing";

    SCOPED_TRACE("a node at the eye is not drawn");
    drawn.clear();
    // At the eye the distance left to divide by is zero, so no scale exists. The card is skipped
    // together with its child; the plain parent records nothing in either case.
    card->setPositionZ(eye);
    parent->visit(canvas, AffineTransform::identity());
    EXPECT_TRUE(drawn.empty());
}

TEST_F(NodeTest, FindDescendantWalksDepthFirstAndChildByLooksOneLevel) {
    Node* root = named("root");
    Node* left = named("left");
    Node* right = named("right");
    // Two nodes share the name x. This one ends up a level deeper but in the first branch, so the
    // search result tells depth first from level by level.
    Node* deep = named("x");
    deep->setTag(1);
    Node* shallow = named("x");
    shallow->setTag(2);
    root->addChild(left);
    root->addChild(right);
    left->addChild(named("filler"));
    left->childByName("filler")->addChild(deep);
    right->addChild(shallow);
    // The left branch is searched to its bottom before the right one is looked at.
    EXPECT_EQ(root->findDescendant("x"), deep);
    EXPECT_EQ(root->childByName("x"), nullptr);
    EXPECT_EQ(right->childByName("x"), shallow);
    EXPECT_EQ(root->findDescendant("nothing"), nullptr);
    // The node with tag 1 is a grandchild of left, out of reach for a lookup among direct
    // children.
    EXPECT_EQ(left->childByTag(1), nullptr);
    EXPECT_EQ(right->childByTag(2), shallow);
}

TEST_F(NodeTest, CloneCopiesPropertiesAndChildrenIndependently) {
    Scene* scene = Scene::create();
    driver.director().runFirstScene(scene);
    Node* original = named("card", 3);
    original->setTag(7);
    original->setPosition(1, 2);
    original->setPositionZ(5);
    original->setAnchorPoint({0.5f, 0.25f});
    original->setContentSize({30, 40});
    original->setScale(2, 3);
    original->setRotation(45);
    original->setOpacity(90);
    original->setColor({1, 2, 3});
    original->setCascadesOpacity(false);
    original->setVisible(false);
    original->addChild(named("back", -1));
    original->addChild(named("face", 1));
    original->childByName("face")->addChild(named("pip"));
    scene->addChild(original);
    // The original has a running action and a timer when it is cloned, so their absence from the
    // copy is a real result and not an empty comparison.
    original->runAction(MoveAction::create(1, Goal::Relative, {10, 0}));
    original->schedule([](float) {}, "tick");

    Node* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->name(), "card");
    EXPECT_EQ(copy->tag(), 7);
    EXPECT_EQ(copy->localZOrder(), 3);
    EXPECT_EQ(copy->position(), (Vec2{1, 2}));
    EXPECT_EQ(copy->positionZ(), 5);
    EXPECT_EQ(copy->anchorPoint(), (Vec2{0.5f, 0.25f}));
    EXPECT_EQ(copy->contentSize(), (Size{30, 40}));
    EXPECT_EQ(copy->scaleY(), 3);
    EXPECT_EQ(copy->rotation(), 45);
    EXPECT_EQ(copy->opacity(), 90);
    EXPECT_EQ(copy->color(), (Color3{1, 2, 3}));
    EXPECT_FALSE(copy->cascadesOpacity());
    EXPECT_FALSE(copy->isVisible());
    // The copy starts outside the tree even though the original is in a running scene; the caller
    // has to add it.
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(namesOf(*copy), (std::vector<std::string>{"back", "face"}));
    // The copied grandchild must hang below the copied face. Sharing the original's node would
    // show here as a different parent.
    EXPECT_EQ(copy->findDescendant("pip")->parent(), copy->childByName("face"));
    EXPECT_EQ(copy->runningActionCount(), 0u);
    EXPECT_FALSE(copy->isScheduled("tick"));

    // Changing the copy's child and emptying it must leave the original's child in place, with its
    // own child still below it.
    copy->childByName("face")->setPosition(99, 99);
    copy->childByName("face")->removeAllChildren();
    EXPECT_EQ(original->childByName("face")->position(), (Vec2{0, 0}));
    EXPECT_NE(original->findDescendant("pip"), nullptr);
    EXPECT_NE(original->childByName("back"), copy->childByName("back"));
}

TEST_F(NodeTest, RemovalWithCleanupEndsActionsAndSchedulesWithoutItPausesThem) {
    Scene* scene = Scene::create();
    driver.director().runFirstScene(scene);
    Node* kept = Node::create();
    Node* cleaned = Node::create();
    scene->addChild(kept);
    scene->addChild(cleaned);
    int keptTicks = 0;
    for (Node* node : {kept, cleaned}) {
        node->runAction(MoveAction::create(1, Goal::Relative, {60, 0}));
    }
    kept->schedule([&](float) { ++keptTicks; }, "tick");
    cleaned->schedule([](float) {}, "tick");
    driver.step();
    EXPECT_EQ(keptTicks, 1);

    // Removal makes the scene give up its children, so these references keep both nodes alive for
    // the checks and the later return.
    Ref<Node> hold(kept);
    Ref<Node> holdCleaned(cleaned);
    // False keeps the action and the timer but pauses them; true ends both for good.
    scene->removeChild(kept, false);
    scene->removeChild(cleaned, true);
    EXPECT_EQ(cleaned->runningActionCount(), 0u);
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    EXPECT_EQ(kept->runningActionCount(), 1u);
    Vec2 before = kept->position();
    // The kept node's action still exists, yet these frames must neither move the node nor tick
    // its timer.
    driver.stepFrames(3);
    EXPECT_EQ(kept->position(), before) << "a node out of the tree does not move";
    EXPECT_EQ(keptTicks, 1);

    // Adding the node again is enough to wake its action and timer; no separate resume is needed.
    scene->addChild(kept);
    driver.step();
    EXPECT_GT(kept->position().x, before.x);
    EXPECT_EQ(keptTicks, 2);
}

TEST_F(NodeTest, ActionsAndSchedulesWaitForEnterAndForResume) {
    Scene* scene = Scene::create();
    driver.director().runFirstScene(scene);
    // Held: nothing else keeps the node alive across the frames before it is added.
    Ref<Node> node = Node::create();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    node->runAction(MoveAction::create(1, Goal::Relative, {60, 0}));
    // The node is outside the tree, so its timer and action are registered but get none of this
    // time.
    driver.stepFrames(2);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->position(), (Vec2{0, 0}));

    scene->addChild(node.get());
    driver.step();
    EXPECT_EQ(ticks, 1);
    // One unit is one frame of the move. The two frames before the node was added are not made up
    // for, or x would be 3.
    EXPECT_NEAR(node->position().x, 1, 1e-3f);

    node->pause();
    driver.stepFrames(2);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(node->position().x, 1, 1e-3f);
    // After the pause the move goes on from x 1 to 2; the two paused frames are lost to it, not
    // caught up.
    node->resume();
    driver.step();
    EXPECT_EQ(ticks, 2);
    EXPECT_NEAR(node->position().x, 2, 1e-3f);
}

TEST_F(NodeTest, AClippingNodesStencilLivesInTheSceneWithIt) {
    ProbeScene* scene = ProbeScene::create("scene", &journal);
    driver.director().runFirstScene(scene);
    Probe* stencil = Probe::create("stencil", &journal);
    // The stencil is handed over at creation and not added as a child, so the clipping node has to
    // pass the lifecycle on to it.
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(Probe::create("picture", &journal));
    stencil->runAction(MoveAction::create(1, Goal::Relative, {60, 0}));

    journal.clear();
    scene->addChild(clip);
    // The clipping node has no journal and shows only through its parts: in both passes the
    // stencil comes before the children.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter stencil", "enter picture",
                                                 "entered stencil", "entered picture"}));
    driver.step();
    EXPECT_NEAR(stencil->position().x, 1, 1e-3f) << "the stencil's actions run";

    SCOPED_TRACE("a stencil swapped in while running enters; the old one leaves and stops");
    journal.clear();
    // Keeps the replaced stencil alive so that its actions can be counted after the swap.
    Ref<Probe> old(stencil);
    Probe* next = Probe::create("next", &journal);
    clip->setStencil(next);
    // The old stencil is completely out before the next one enters. As the clipping node is
    // already running, the new one finishes its entry at once.
    EXPECT_EQ(journal, (std::vector<std::string>{"leaving stencil", "exit stencil", "enter next",
                                                 "entered next"}));
    EXPECT_EQ(old->runningActionCount(), 0u);

    SCOPED_TRACE("leaving, the stencil exits before the clipping node's own exit completes");
    journal.clear();
    scene->removeChild(clip);
    // Leaving reaches the stencil first, as entering did, but on exit the children go before it.
    EXPECT_EQ(journal, (std::vector<std::string>{"leaving next", "leaving picture", "exit picture",
                                                 "exit next"}));
    EXPECT_FALSE(next->isRunning());
}
