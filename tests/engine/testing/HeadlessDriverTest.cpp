/*
 * Runs the engine through a headless driver and checks three things: touches given as window
 * pixels, time advanced by an exact amount, and nodes looked up by path. Each test builds its own
 * driver and starts a scene through its director before hanging nodes below it. Touches are
 * observed through listener callbacks, and time through an action sequence and the director's
 * frame counter.
 */
#include "engine/testing/HeadlessDriver.h"

#include "engine/actions/Actions.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::actions;

namespace {

// Returns the new child, not the parent, so calls can be nested to build a chain such as dialog,
// bg, closebtn.
Node* addNamed(Node* parent, const char* name, int tag = 0) {
    Node* node = Node::create();
    node->setName(name);
    node->setTag(tag);
    parent->addChild(node);
    return node;
}

} // namespace

TEST(HeadlessDriverTest, BootsAtAFrameSizeAndMapsWindowPointsThroughTheDesignResolution) {
    // A 4:3 tablet with the fixed-height policy: 1.6 pixels per unit, 960 x 1280 visible.
    HeadlessDriver driver({1536, 2048}, {720, 1280}, ResolutionPolicy::FixedHeight);
    EXPECT_EQ(driver.director().frameSize(), (Size{1536, 2048}));
    EXPECT_EQ(driver.director().visibleSize(), (Size{960, 1280}));
    Scene* scene = Scene::create();
    driver.director().runFirstScene(scene);
    Node* button = addNamed(scene, "button");
    button->setContentSize({100, 50});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(900, 100);
    std::vector<Vec2> began;
    TouchListener* listener = TouchListener::create(button);
    // The point is recorded before the hit test, so a miss would still show where the touch
    // landed.
    listener->onBegan = [&, listener](const Touch& touch) {
        began.push_back(touch.worldPoint);
        return listener->hitsOwner(touch);
    };
    driver.director().touchDispatcher().addListener(listener);

    // World y grows upwards and window y downwards: x is 900 * 1.6 = 1440, y is (1280 - 100) * 1.6
    // = 1888.
    EXPECT_EQ(HeadlessDriver::windowPointOf(*button), (Vec2{1440, 1888}));
    driver.tapNode(*button);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_NEAR(began[0].x, 900, 1e-3f);
    EXPECT_NEAR(began[0].y, 100, 1e-3f);
    EXPECT_EQ(driver.director().touchDispatcher().activeTouchCount(), 0u);

    SCOPED_TRACE("a drag sends its moves a frame apart and ends where it was aimed");
    std::vector<Vec2> moves;
    Vec2 ended;
    listener->onMoved = [&](const Touch& touch) { moves.push_back(touch.worldPoint); };
    listener->onEnded = [&](const Touch& touch) { ended = touch.worldPoint; };
    // Sampled after the tap, so that only the frames of the drag are counted.
    unsigned long long frames = driver.director().frameCount();
    // 160 pixels are 100 units at 1.6 pixels per unit, so four steps move 25 units each: 875, 850,
    // 825, 800.
    driver.drag({1440, 1888}, {1440 - 160, 1888}, 4);
    EXPECT_EQ(driver.director().frameCount(), frames + 4);
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_NEAR(moves[0].x, 875, 1e-3f);
    EXPECT_NEAR(ended.x, 800, 1e-3f);
}

TEST(HeadlessDriverTest, AdvanceEndsExactlyOnTheRequestedTime) {
    HeadlessDriver driver;
    Scene* scene = Scene::create();
    driver.director().runFirstScene(scene);
    Node* node = addNamed(scene, "node");
    bool done = false;
    node->runAction(sequence({delay(0.1f), moveBy(0.3f, {30, 0}), call([&] { done = true; })}));
    // Stops 0.01 s short of the end of the sequence, so the final call must not have run yet.
    driver.advance(0.39f);
    EXPECT_FALSE(done);
    driver.advance(0.01f);
    EXPECT_TRUE(done) << "a sequence of 0.1 s + 0.3 s ends in the frame that reaches 0.4 s";
    EXPECT_EQ(node->position(), (Vec2{30, 0}));
    EXPECT_NEAR(driver.director().elapsedTime(), 0.4, 1e-6);
    // 0.39 s is 23 frames of 1/60 s and a short one; 0.01 s is one short frame.
    EXPECT_EQ(driver.director().frameCount(), 25u);
}

TEST(HeadlessDriverTest, FindsNodesByAPathOfNamesAndTags) {
    HeadlessDriver driver;
    EXPECT_EQ(driver.find("anything"), nullptr) << "no scene yet";
    Scene* scene = Scene::create();
    driver.director().runFirstScene(scene);
    Node* layer = addNamed(scene, "GameScene");
    Node* root = addNamed(layer, "root");
    Node* panel = addNamed(root, "panel");
    Node* card = addNamed(panel, "card", 7);
    Node* otherClose = addNamed(layer, "closebtn");
    Node* dialog = addNamed(scene, "PauseDialog");
    Node* close = addNamed(addNamed(dialog, "bg"), "closebtn");

    struct Case {
        const char* path;
        Node* expected;
    };
    // A segment matches at any depth below the previous match, so "GameScene/card" skips root and
    // panel. "#7" matches by tag, and empty segments from extra slashes are ignored. GameScene and
    // PauseDialog are siblings, so neither is found below the other.
    const Case cases[] = {
        {"GameScene", layer},
        {"GameScene/root/panel/card", card},
        {"GameScene/card", card},
        {"panel/#7", card},
        {"/GameScene//panel/", panel},
        {"closebtn", otherClose},
        {"PauseDialog/closebtn", close},
        {"GameScene/PauseDialog", nullptr},
        {"root/#8", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(driver.find(c.path), c.expected);
    }

    std::string error;
    EXPECT_EQ(driver.find("GameScene/missing/card", &error), nullptr);
    // The message names the segment that failed and the last one that matched, not the whole path.
    EXPECT_NE(error.find("\"missing\" not found below \"GameScene\""), std::string::npos) << error;
    EXPECT_EQ(driver.find("root/#x7", &error), nullptr);
    EXPECT_NE(error.find("bad tag"), std::string::npos) << error;
    EXPECT_EQ(HeadlessDriver::findBelow(*dialog, "closebtn"), close);

    SCOPED_TRACE("the tree dump lists every node indented by depth");
    std::string dump = HeadlessDriver::describeTree(*root);
    EXPECT_NE(dump.find("\"root\""), std::string::npos);
    // The card is two levels below root, hence four spaces; the leading newline pins the indent to
    // the line start.
    EXPECT_NE(dump.find("\n    \"card\" tag 7"), std::string::npos) << dump;
}
