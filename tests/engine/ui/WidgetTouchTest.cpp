/*
 * Sends touches through the headless driver to buttons, panels and lists in a running scene and
 * checks which widget reports which phases. Points are written in design units with y up and
 * converted to window points just before they are sent. A log attached to a widget collects its
 * phases, so a test can tell a completed press from a cancelled one or from none at all. The cases
 * go from single buttons to overlapping widgets and then to items inside a scrolling list.
 */
#include "UiTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Panel.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using uitest::window;

namespace {

// Records touch phases in the order they arrive. The callback holds a pointer to this object, so
// the log must stay where it is for as long as touches are sent. One log may be attached to
// several widgets, whose phases then mix.
struct TouchLog {
    std::vector<TouchPhase> phases;
    void attach(Widget& widget) {
        widget.setTouchCallback([this](Widget&, TouchPhase phase) { phases.push_back(phase); });
    }
    [[nodiscard]] int count(TouchPhase phase) const {
        return static_cast<int>(std::count(phases.begin(), phases.end(), phase));
    }
};

// The position is the centre of the touch area: a 100 x 60 button at (200, 300) covers x 150 to
// 250 and y 270 to 330.
Button* buttonAt(Node& parent, Vec2 centre, Size size) {
    Button* button = Button::create();
    button->setContentSize(size);
    button->setPosition(centre);
    parent.addChild(button);
    return button;
}

class WidgetTouch : public ::testing::Test {
protected:
    HeadlessDriver driver;
    Scene* scene = nullptr;

    void SetUp() override {
        scene = Scene::create();
        driver.director().runFirstScene(scene);
    }
};

} // namespace

TEST_F(WidgetTouch, aTapOnAButtonReportsBeganThenEndedThroughTheDispatcher) {
    Button* button = buttonAt(*scene, {200, 300}, {100, 60});
    TouchLog log;
    log.attach(*button);

    driver.tap(window({210, 310}));

    EXPECT_EQ(log.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    // The position is reported in design units, although the driver was given a window point.
    EXPECT_EQ(button->touchBeganPosition(), (Vec2{210, 310}));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(WidgetTouch, aTouchLiftedOutsideTheButtonEndsAsCancelled) {
    Button* button = buttonAt(*scene, {200, 300}, {100, 60});
    TouchLog log;
    log.attach(*button);

    driver.touchDown(window({200, 300}));
    EXPECT_TRUE(button->isHighlighted());
    // x 400 is far beyond the right edge at 250. The button keeps the touch, but a lift out here
    // must not count as a press.
    driver.touchMove(window({400, 300}));
    EXPECT_FALSE(button->isHighlighted()) << "a finger that slides off releases the press";
    driver.touchUp(window({400, 300}));

    EXPECT_EQ(log.count(TouchPhase::Ended), 0);
    EXPECT_EQ(log.count(TouchPhase::Cancelled), 1);
}

TEST_F(WidgetTouch, touchesOutsideTheBoundsOrOnUntouchableWidgetsAreNotClaimed) {
    Button* button = buttonAt(*scene, {200, 300}, {100, 60});
    TouchLog log;
    log.attach(*button);

    driver.tap(window({251, 300})); // just past the right edge (x 150..250)
    button->setTouchEnabled(false);
    driver.tap(window({200, 300}));
    EXPECT_TRUE(log.phases.empty());

    button->setTouchEnabled(true);
    driver.tap(window({250, 330})); // the corner belongs to the button
    // Both edges are inclusive, so (250, 330) hits while 251 above missed. This single Ended also
    // shows that the two earlier taps left nothing behind.
    EXPECT_EQ(log.count(TouchPhase::Ended), 1);
}

TEST_F(WidgetTouch, aWidgetUnderAnInvisibleParentGetsNoTouch) {
    Node* holder = Node::create();
    scene->addChild(holder);
    Button* button = buttonAt(*holder, {200, 300}, {100, 60});
    TouchLog log;
    log.attach(*button);

    holder->setVisible(false);
    driver.tap(window({200, 300}));
    EXPECT_TRUE(log.phases.empty());
    // hitTest has to look at the ancestors too, since the button's own visibility was never
    // changed.
    EXPECT_FALSE(button->hitTest({200, 300}));

    holder->setVisible(true);
    driver.tap(window({200, 300}));
    EXPECT_EQ(log.count(TouchPhase::Ended), 1);
}

TEST_F(WidgetTouch, aTouchEnabledPanelOnTopSwallowsTouchesForWhatLiesBeneath) {
    Button* button = buttonAt(*scene, {200, 300}, {100, 60});
    TouchLog buttonLog;
    buttonLog.attach(*button);

    Panel* backdrop = Panel::create({720, 1280});
    // The higher order value puts the panel above the button, and its size covers the whole design
    // area, so a tap meets the panel first.
    scene->addChild(backdrop, 5);
    EXPECT_FALSE(backdrop->isTouchEnabled()) << "panels take no touches unless asked";
    driver.tap(window({200, 300}));
    EXPECT_EQ(buttonLog.count(TouchPhase::Ended), 1);

    backdrop->setTouchEnabled(true);
    driver.tap(window({200, 300}));
    EXPECT_EQ(buttonLog.count(TouchPhase::Ended), 1) << "the backdrop swallowed the tap";

    // The panel still takes touches, but now lets them through to the button beneath.
    backdrop->setSwallowTouches(false);
    driver.tap(window({200, 300}));
    EXPECT_EQ(buttonLog.count(TouchPhase::Ended), 2);
}

TEST_F(WidgetTouch, aCallbackMayRemoveItsOwnWidget) {
    Button* button = buttonAt(*scene, {200, 300}, {100, 60});
    int ended = 0;
    button->setTouchCallback([&](Widget& sender, TouchPhase phase) {
        if (phase == TouchPhase::Ended) {
            ++ended;
            // Removes the widget while its own callback is running, so the dispatcher must cope
            // with a target that leaves the scene in the middle of an event.
            sender.removeFromParent();
        }
    });
    driver.tap(window({200, 300}));
    driver.step();
    // Taps the same place after a frame has passed; a button that was still registered would raise
    // `ended` to 2.
    driver.tap(window({200, 300}));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(WidgetTouch, draggingAListByAnItemScrollsItAndTheItemDoesNotFire) {
    ListView* list = ListView::create({300, 400});
    list->setPosition(100, 100);
    // Without bounce the offset is clamped as soon as it changes, so it can be checked right after
    // a drag with no frames to wait for.
    list->setBounceEnabled(false);
    scene->addChild(list);
    TouchLog itemLog;
    for (int i = 0; i < 10; ++i) {
        Button* item = Button::create();
        item->setContentSize({300, 100});
        item->setTag(i + 1);
        list->pushBackItem(item);
        itemLog.attach(*item);
    }
    // The top of the content is shown first: offset = 400 - 1000.
    ASSERT_FLOAT_EQ(list->contentOffset().y, -600);

    driver.drag(window({250, 200}), window({250, 350}), 5);

    EXPECT_FLOAT_EQ(list->contentOffset().y, -450) << "the content followed the finger up";
    EXPECT_EQ(itemLog.count(TouchPhase::Ended), 0);
    // The item under the finger gets Began first. When the list takes the touch over for
    // scrolling, that item is told once that its press is cancelled.
    EXPECT_EQ(itemLog.count(TouchPhase::Cancelled), 1);

    // Past the end with bounce off: clamped at the bottom end (offset 0).
    driver.drag(window({250, 110}), window({250, 495}), 5);
    // The finger moves up by 495 - 110 = 385, and -450 + 385 = -65 is still short of the end. The
    // next drag would reach 320 and is held at 0.
    EXPECT_FLOAT_EQ(list->contentOffset().y, -65);
    driver.drag(window({250, 110}), window({250, 495}), 5);
    EXPECT_FLOAT_EQ(list->contentOffset().y, 0);

    // A tap (no drag) on an item still reaches it.
    driver.tap(window({250, 450}));
    // Neither this tap's Began nor the three drags add to the count, so one Ended must come from
    // the tap alone.
    EXPECT_EQ(itemLog.count(TouchPhase::Ended), 1);
}

TEST_F(WidgetTouch, contentScrolledOutOfAViewTakesNoTouches) {
    ListView* list = ListView::create({300, 200});
    list->setPosition(100, 100);
    scene->addChild(list);
    TouchLog log;
    Button* first = Button::create();
    first->setContentSize({300, 150});
    list->pushBackItem(first);
    Button* second = Button::create();
    second->setContentSize({300, 150});
    list->pushBackItem(second);
    log.attach(*second);
    // The second item spans y 0..150 of a 300-high container shown from its top: in the
    // view it covers 50..-100, so its lower part lies outside the viewport.
    Vec2 outside = second->convertToWorldSpace({150, 20});
    // Makes sure the point really lies below the viewport, whose lower edge is at y 100; otherwise
    // the checks that follow would prove nothing.
    ASSERT_LT(outside.y, 100.0f);
    // The point is inside the item's own bounds, so only clipping by the list can make this false.
    EXPECT_FALSE(second->hitTest(outside));
    driver.tap(window(outside));
    EXPECT_TRUE(log.phases.empty());
}
