/*
 * Checks in what order touches and the Back key reach their listeners, and which listeners are
 * passed over. A HeadlessDriver feeds window points to a Director, whose touch dispatcher runs the
 * listeners' callbacks; these write to a journal that is compared with the expected sequence. The
 * value returned by onBegan decides whether a listener gets the later phases of that touch, and a
 * swallowing listener that claims it keeps it from those beneath. Key callbacks return nothing, so
 * a key press goes on to the next listener.
 */
#include "engine/input/KeyListener.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/testing/HeadlessDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Two full-screen layers, "bottom" then "top", each with a 200 x 200 button; the buttons
// overlap on 100 x 200 design units in the middle of the screen. The frame is twice the
// design size, so window points are twice the design coordinates (and y flipped).
class TouchDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        bottom = Layer::create();
        top = Layer::create();
        scene->addChild(bottom, 0, "bottom");
        scene->addChild(top, 0, "top");
        bottomButton = addButton(bottom, "bottomButton", {260, 540});
        topButton = addButton(top, "topButton", {360, 540});
        driver.director().runFirstScene(scene);
    }

    // No anchor is set, so the position is the lower-left corner: the buttons span x 260 to 460
    // and x 360 to 560, both y 540 to 740.
    Node* addButton(Node* parent, const char* name, Vec2 lowerLeft) {
        Node* button = Node::create();
        button->setName(name);
        button->setContentSize({200, 200});
        button->setPosition(lowerLeft);
        parent->addChild(button);
        return button;
    }

    // A listener on `owner` that claims touches on its bounds and journals every phase.
    TouchListener* listen(Node* owner, bool swallows = true) {
        TouchListener* listener = TouchListener::create(owner);
        // The callbacks hold their own copy of the name, so they do not need the owner when they
        // write to the journal.
        std::string name = owner->name();
        listener->setSwallowsTouches(swallows);
        // A miss is written down too, which shows that the listener was asked and refused. When a
        // journal has no "missed" entry for a button, its listener was not called at all.
        listener->onBegan = [this, listener, name](const Touch& touch) {
            bool hit = listener->hitsOwner(touch);
            journal.push_back((hit ? "began " : "missed ") + name);
            return hit;
        };
        listener->onMoved = [this, name](const Touch&) { journal.push_back("moved " + name); };
        listener->onEnded = [this, name](const Touch&) { journal.push_back("ended " + name); };
        listener->onCancelled = [this, name](const Touch&) {
            journal.push_back("cancelled " + name);
        };
        driver.director().touchDispatcher().addListener(listener);
        return listener;
    }

    // Window point (pixels) of a design point.
    static Vec2 window(float x, float y) { return {x * 2, (1280 - y) * 2}; }

    // Declared before the driver and therefore destroyed after it, so the journal is there as long
    // as the driver is; the callbacks reach it through this.
    std::vector<std::string> journal;
    HeadlessDriver driver{{1440, 2560}, {720, 1280}, ResolutionPolicy::FixedWidth};
    Scene* scene = nullptr;
    Layer* bottom = nullptr;
    Layer* top = nullptr;
    Node* bottomButton = nullptr;
    Node* topButton = nullptr;
};

using Journal = std::vector<std::string>;

} // namespace

TEST_F(TouchDispatchTest, WhatIsDrawnOnTopGetsTheTouchFirstAndSwallowsIt) {
    // Registered bottom first: registration order does not decide, drawing does.
    listen(bottomButton);
    listen(topButton);
    // Design point (410, 640) is window pixel (820, 1280) and lies in the middle of the strip from
    // x 360 to 460 that both buttons cover.
    const Vec2 overlap = window(410, 640);

    driver.tap(overlap);
    EXPECT_EQ(journal, (Journal{"began topButton", "ended topButton"}));

    SCOPED_TRACE("outside the top button the touch falls through to the bottom one");
    journal.clear();
    // x 300 is inside the bottom button but left of the top one, which starts at 360.
    driver.tap(window(300, 640));
    EXPECT_EQ(journal, (Journal{"missed topButton", "began bottomButton", "ended bottomButton"}));

    SCOPED_TRACE("raising the bottom layer's z-order puts its button on top");
    journal.clear();
    bottom->setLocalZOrder(1);
    driver.tap(overlap);
    EXPECT_EQ(journal, (Journal{"began bottomButton", "ended bottomButton"}));

    SCOPED_TRACE("at equal z the later arrival is on top");
    journal.clear();
    bottom->setLocalZOrder(0);
    driver.tap(overlap);
    EXPECT_EQ(journal, (Journal{"began bottomButton", "ended bottomButton"}))
        << "a re-ordered layer arrives anew";
}

TEST_F(TouchDispatchTest, ANonSwallowingListenerLetsTheTouchReachTheOnesBeneath) {
    listen(bottomButton);
    listen(topButton, false);
    // Both listeners claim this touch, so each later phase goes to both of them, top first, before
    // the next phase begins.
    driver.touchDown(window(410, 640));
    driver.touchMove(window(420, 650));
    driver.touchUp(window(420, 650));
    EXPECT_EQ(journal, (Journal{"began topButton", "began bottomButton", "moved topButton",
                                "moved bottomButton", "ended topButton", "ended bottomButton"}));

    SCOPED_TRACE("a touch nobody claims sends nothing more");
    journal.clear();
    // Both onBegan callbacks return false, so nobody follows the touch: move and up reach no
    // callback, and the dispatcher keeps no record of it.
    driver.touchDown(window(10, 10));
    driver.touchMove(window(20, 20));
    driver.touchUp(window(20, 20));
    EXPECT_EQ(journal, (Journal{"missed topButton", "missed bottomButton"}));
    EXPECT_EQ(driver.director().touchDispatcher().activeTouchCount(), 0u);
}

TEST_F(TouchDispatchTest, HiddenOrPausedOwnersAndHiddenAncestorsTakeNoTouches) {
    listen(bottomButton);
    listen(topButton);
    struct Case {
        const char* what;
        Node* hidden;
        Node* paused;
        Journal expected;
    };
    // An owner that is hidden, paused or under a hidden ancestor is skipped before onBegan, hence
    // no "missed topButton" in the expected journals. In the second row the button itself is still
    // visible and only its layer is hidden.
    const Case cases[] = {
        {"the top button hidden", topButton, nullptr, {"began bottomButton", "ended bottomButton"}},
        {"the top layer hidden", top, nullptr, {"began bottomButton", "ended bottomButton"}},
        {"the top button paused", nullptr, topButton, {"began bottomButton", "ended bottomButton"}},
        {"the whole scene hidden", scene, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        if (c.hidden != nullptr) {
            c.hidden->setVisible(false);
        }
        if (c.paused != nullptr) {
            c.paused->pause();
        }
        driver.tap(window(410, 640));
        EXPECT_EQ(journal, c.expected);
        // The rows share one scene, so each must undo its change or the next row would start with
        // a button already out of play.
        if (c.hidden != nullptr) {
            c.hidden->setVisible(true);
        }
        if (c.paused != nullptr) {
            c.paused->resume();
        }
    }
}

TEST_F(TouchDispatchTest, ListenersComeAndGoSafelyWhileATouchIsDelivered) {
    // The top listener does not swallow, so the bottom one would be next in line for the same
    // touch if it were not removed.
    TouchListener* topListener = listen(topButton, false);
    TouchListener* bottomListener = listen(bottomButton);
    SCOPED_TRACE("a began that removes the listener beneath: it gets nothing");
    topListener->onBegan = [&](const Touch&) {
        journal.push_back("began topButton");
        // This changes the set of listeners while the dispatcher is still delivering the touch,
        // and it must take effect at once, for this very touch.
        driver.director().touchDispatcher().removeListener(bottomListener);
        return true;
    };
    driver.tap(window(410, 640));
    EXPECT_EQ(journal, (Journal{"began topButton", "ended topButton"}));

    SCOPED_TRACE("a handler that removes its own node from the scene");
    journal.clear();
    // The handler below takes the button out of its parent, so this Ref keeps the node alive for
    // the rest of the handler and for the listener count afterwards.
    Ref<Node> keep(topButton);
    topListener->onEnded = [&](const Touch&) {
        journal.push_back("ended topButton");
        topButton->removeFromParent();
    };
    driver.tap(window(410, 640));
    EXPECT_EQ(journal, (Journal{"began topButton", "ended topButton"}));
    EXPECT_EQ(driver.director().touchDispatcher().listenerCountOf(topButton), 0u)
        << "cleanup removed the node's listeners";

    SCOPED_TRACE("a second touch down on the same id cancels the first");
    journal.clear();
    // The earlier bottom listener was removed in the first part, so a new one is needed. The top
    // button has left the scene and no longer shows up in the journal.
    listen(bottomButton);
    driver.touchDown(window(300, 640));
    driver.touchDown(window(300, 640));
    // Ends the second touch, which is still down; the first was already cancelled when the second
    // arrived.
    driver.director().touchDispatcher().cancelAllTouches();
    EXPECT_EQ(journal, (Journal{"began bottomButton", "cancelled bottomButton",
                                "began bottomButton", "cancelled bottomButton"}));
}

TEST_F(TouchDispatchTest, TheBackKeyReachesRunningListenersTopFirst) {
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    Journal keys;
    auto listenKeys = [&](Node* owner, const std::string& name) {
        KeyListener* listener = KeyListener::create(owner);
        listener->onPressed = [&keys, name](KeyCode key) {
            keys.push_back("pressed " + std::to_string(static_cast<int>(key)) + " " + name);
        };
        listener->onReleased = [&keys, name](KeyCode key) {
            keys.push_back("released " + std::to_string(static_cast<int>(key)) + " " + name);
        };
        driver.director().keyDispatcher().addListener(listener);
        return listener;
    };
    // A listener without an owner belongs to no node; it comes after the listeners of the scene,
    // though it was registered first here.
    listenKeys(nullptr, "app");
    listenKeys(bottom, "bottom");
    listenKeys(top, "top");
    driver.pressKey(KeyCode::Back);
    EXPECT_EQ(keys, (Journal{"pressed 6 top", "pressed 6 bottom", "pressed 6 app", "released 6 top",
                             "released 6 bottom", "released 6 app"}));

    SCOPED_TRACE("a hidden layer still hears it; a paused or removed one does not");
    keys.clear();
    top->setVisible(false);
    bottom->pause();
    // Only a key down is sent, so no "released" entries follow. Unlike touches, keys do not depend
    // on visibility, and the hidden top layer still answers.
    driver.keyDown(KeyCode::Back);
    EXPECT_EQ(keys, (Journal{"pressed 6 top", "pressed 6 app"}));
    keys.clear();
    bottom->resume();
    top->removeFromParent();
    driver.keyDown(KeyCode::Back);
    EXPECT_EQ(keys, (Journal{"pressed 6 bottom", "pressed 6 app"}));
}
