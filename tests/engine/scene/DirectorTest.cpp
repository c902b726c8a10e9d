/*
 * Steps a director frame by frame without a window and checks what it does to scenes, time,
 * touches and the design resolution. Probe scenes write their lifecycle hooks into a shared
 * journal, which a test clears just before the moment it studies and then compares line by line,
 * so the order of the hooks is checked as well as their presence. A plain driver step lasts 1/60
 * s, which lets durations be checked as exact frame counts.
 */
#include "engine/scene/Director.h"

#include "Probe.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::actions;

namespace {

class DirectorTest : public ::testing::Test {
protected:
    // A scene whose hooks go to the journal, with one journalled child so that the order
    // reaches the tree below the scene too.
    ProbeScene* makeScene(const std::string& name) {
        ProbeScene* scene = ProbeScene::create(name, &journal);
        scene->addChild(Probe::create(name + ".child", &journal));
        return scene;
    }
    // Compares whole lines, so "exit a" is not satisfied by "exit a.child".
    bool journalled(const std::string& line) const {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }

    // Declared first: the driver's reset at the end still writes exit lines into it.
    std::vector<std::string> journal;
    HeadlessDriver driver;
};

} // namespace

TEST_F(DirectorTest, ADirectReplacementTakesEffectAtTheNextFrameOldSceneFirst) {
    Director& director = driver.director();
    director.runFirstScene(makeScene("first"));
    // The first scene enters without waiting for a frame. The entering pass covers the whole tree
    // before the entered pass starts.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter first", "enter first.child",
                                                 "entered first", "entered first.child"}));

    journal.clear();
    ProbeScene* second = makeScene("second");
    director.replaceScene(second);
    EXPECT_TRUE(journal.empty()) << "nothing happens before the next frame";
    driver.step();
    // The old scene is completely out before the new one enters. Leaving runs from parent to
    // child, exit from child to parent.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"leaving first", "leaving first.child", "exit first.child",
                                        "exit first", "enter second", "enter second.child",
                                        "entered second", "entered second.child"}));
    EXPECT_EQ(director.runningScene(), second);
    EXPECT_FALSE(director.isInTransition());

    SCOPED_TRACE("a second request before the first took effect replaces it");
    journal.clear();
    // Only the latest pending request survives: the dropped scene is replaced before a frame could
    // enter it, so it must not write an enter line.
    director.replaceScene(makeScene("dropped"));
    director.replaceScene(makeScene("third"));
    driver.step();
    EXPECT_FALSE(journalled("enter dropped"));
    EXPECT_TRUE(journalled("entered third"));
}

TEST_F(DirectorTest, AFadeFinishesTheNewScenesEntryOnlyAfterHalfASecond) {
    Director& director = driver.director();
    // The reference keeps the old scene alive after the director lets go of it, so its state can
    // still be read at the end of the fade.
    Ref<ProbeScene> first = makeScene("first");
    director.runFirstScene(first.get());
    Node* spinner = first->children().front();
    // This action has no end of its own, so a count of zero later can only come from the cleanup
    // of the scene.
    spinner->runAction(repeatForever(rotateBy(1, 360)));
    ProbeScene* second = makeScene("second");
    Layer* layer = Layer::create();
    second->addChild(layer);
    int touches = 0;
    TouchListener* listener = TouchListener::create(layer);
    // The incremented counter is above zero, so the listener counts the touch and returns true
    // with one expression.
    listener->onBegan = [&](const Touch&) { return ++touches > 0; };
    director.touchDispatcher().addListener(listener);

    journal.clear();
    director.replaceSceneWithFade(second);
    EXPECT_TRUE(journal.empty());
    driver.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"leaving first", "leaving first.child",
                                                 "enter second", "enter second.child"}))
        << "the fade starts: the old scene starts leaving, the new one enters";
    EXPECT_EQ(director.runningScene(), second);
    EXPECT_EQ(director.outgoingScene(), first.get());

    SCOPED_TRACE("during the fade: the old scene still animates, touches are ignored");
    float turned = spinner->rotation();
    // With the frame that started the fade this makes 29 of its 30 frames, the last moment at
    // which the fade is still on.
    driver.stepFrames(28);
    EXPECT_GT(spinner->rotation(), turned);
    EXPECT_TRUE(director.isInTransition());
    EXPECT_FALSE(journalled("entered second"));
    EXPECT_FALSE(journalled("exit first"));
    driver.tap({360, 640});
    EXPECT_EQ(touches, 0);

    SCOPED_TRACE("the half-way picture is the new scene under a half-dark cover");
    RecordingCanvas canvas;
    director.drawScene(canvas);
    ASSERT_FALSE(canvas.fills.empty());
    // The last fill lies on top of the picture and is the cover. In the second half of the fade
    // its alpha falls towards zero: after 29 of 30 frames it is 255 * 2 * (1 - 29/30) = 17.
    EXPECT_NEAR(canvas.fills.back().color.a, 255 * 2 * (1 - 29.0 / 30), 1.0);

    SCOPED_TRACE("the 30th frame (0.5 s) ends it: old scene exits, then the new entry finishes");
    journal.clear();
    driver.step();
    // The old scene has no leaving lines here because it wrote them when the fade began; the new
    // scene likewise finishes an entry it started then.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit first.child", "exit first", "entered second",
                                                 "entered second.child"}));
    EXPECT_FALSE(director.isInTransition());
    // Cleanup stops the actions but leaves the tree of the old scene intact.
    EXPECT_EQ(first->childCount(), 1u);
    EXPECT_EQ(spinner->runningActionCount(), 0u) << "the old scene is cleaned up";
    EXPECT_EQ(first->referenceCount(), 1) << "only this test holds the old scene";
    // The same tap that was ignored during the fade now reaches the listener.
    driver.tap({360, 640});
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, AFadeEndsInTheFrameThatReachesItsDurationWhateverTheFrameLength) {
    struct Case {
        float dt;
        float seconds;
        int framesToFinish; // counted from the frame that starts the fade
    };
    // The expected count is the duration divided by the frame length, rounded up. Frames of 0.3 s
    // reach 0.3 and then 0.6, so a fade of 0.5 s ends in the second; a frame of 2 s ends it in the
    // very frame that starts it.
    const Case cases[] = {{1.0f / 60, 0.5f, 30}, {1.0f / 30, 0.5f, 15}, {0.1f, 0.5f, 5},
                          {0.3f, 0.5f, 2},       {2.0f, 0.5f, 1},       {1.0f / 60, 1.0f, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt) + ", fade " + std::to_string(c.seconds));
        HeadlessDriver local;
        // An "entered b" left by the previous case would end the loop below before its first
        // frame. The previous driver's reset also adds exit lines.
        journal.clear();
        local.director().runFirstScene(makeScene("a"));
        local.director().replaceSceneWithFade(makeScene("b"), c.seconds);
        int frames = 0;
        // The limit turns a fade that does not end into a failed count instead of a test that
        // hangs.
        while (!journalled("entered b") && frames < 1000) {
            local.step(c.dt);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToFinish);
        // The fade may not end early either. The small allowance absorbs float rounding in the
        // frame length.
        EXPECT_GE(frames * static_cast<double>(c.dt), c.seconds - 1e-5);
    }
}

TEST_F(DirectorTest, ARequestDuringAFadeCutsItShort) {
    Director& director = driver.director();
    director.runFirstScene(makeScene("a"));
    director.replaceSceneWithFade(makeScene("b"));
    // Ten of the thirty frames leave the fade well under way.
    driver.stepFrames(10);
    journal.clear();
    director.replaceScene(makeScene("c"));
    driver.step();
    // One frame does two things in order. It first completes the fade, so the outgoing scene exits
    // and b gets its entered calls, and then it replaces b directly with c. Thus b is fully
    // entered before it is told to leave.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit a.child", "exit a", "entered b",
                                                 "entered b.child", "leaving b", "leaving b.child",
                                                 "exit b.child", "exit b", "enter c",
                                                 "enter c.child", "entered c", "entered c.child"}));
    EXPECT_FALSE(director.isInTransition());
}

TEST_F(DirectorTest, AStoppedLoopRunsNoActionsUpdatesOrSchedulesAndTheClockStands) {
    Director& director = driver.director();
    Scene* scene = Scene::create();
    director.runFirstScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    int once = 0;
    bool called = false;
    node->schedule([&](float) { ++ticks; }, "tick");
    node->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    // The move covers 60 units in 60 frames, so x equals the number of frames that have really
    // run.
    node->runAction(sequence({moveBy(1, {60, 0}), call([&] { called = true; })}));
    driver.stepFrames(15);
    EXPECT_EQ(ticks, 15);
    EXPECT_NEAR(node->position().x, 15, 1e-3f);

    director.stopLoop();
    // Two seconds of stopped frames outlast both the one-shot's 0.5 s and the 1 s move, so either
    // would have fired if time had passed.
    driver.stepFrames(120);
    EXPECT_EQ(ticks, 15);
    EXPECT_EQ(once, 0);
    EXPECT_FALSE(called);
    EXPECT_NEAR(node->position().x, 15, 1e-3f);
    // Only the 15 frames before the stop count towards the elapsed time.
    EXPECT_NEAR(director.elapsedTime(), 15.0 / 60, 1e-6);

    SCOPED_TRACE("resumed, everything goes on from where it stood");
    director.startLoop();
    driver.stepFrames(15);
    EXPECT_EQ(once, 1) << "the one-shot fires at 0.5 s of running time";
    // 15 + 15 + 29 = 59 running frames, one short of the end of the move.
    driver.stepFrames(29);
    EXPECT_FALSE(called);
    driver.step();
    EXPECT_TRUE(called) << "the move ends after 60 running frames";
    EXPECT_EQ(node->position(), (Vec2{60, 0}));
    EXPECT_EQ(ticks, 60);
}

TEST_F(DirectorTest, DesignResolutionPoliciesFitTheFrameWithoutCropping) {
    struct Case {
        const char* what;
        Size frame;
        Size design;
        ResolutionPolicy policy;
        Size visible;
        // Window pixels for one design unit.
        float scale;
    };
    // The fixed side sets the scale and the other side of the visible area follows from the frame.
    // Fixed width with a 1440x2960 frame and design width 720: scale 1440 / 720 = 2, visible
    // height 2960 / 2 = 1480. Fixed height with 1536x2048 and design height 1280: scale 2048 /
    // 1280 = 1.6, visible width 1536 / 1.6 = 960.
    const Case cases[] = {
        {"9:16 phone, fixed width",
         {1080, 1920},
         {720, 1280},
         ResolutionPolicy::FixedWidth,
         {720, 1280},
         1.5f},
        {"tall phone, fixed width",
         {1440, 2960},
         {720, 1480},
         ResolutionPolicy::FixedWidth,
         {720, 1480},
         2.0f},
        {"tablet, fixed height",
         {1536, 2048},
         {960, 1280},
         ResolutionPolicy::FixedHeight,
         {960, 1280},
         1.6f},
        {"fixed height stretches the width",
         {1536, 2048},
         {720, 1280},
         ResolutionPolicy::FixedHeight,
         {960, 1280},
         1.6f},
        {"fixed width stretches the height",
         {1440, 2960},
         {720, 1280},
         ResolutionPolicy::FixedWidth,
         {720, 1480},
         2.0f},
        {"smaller than the design",
         {360, 640},
         {720, 1280},
         ResolutionPolicy::FixedHeight,
         {720, 1280},
         0.5f},
    };
    Director& director = driver.director();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director.setFrameSize(c.frame);
        director.setDesignResolution(c.design, c.policy);
        EXPECT_NEAR(director.visibleSize().width, c.visible.width, 1e-3f);
        EXPECT_NEAR(director.visibleSize().height, c.visible.height, 1e-3f);
        EXPECT_EQ(director.visibleOrigin(), (Vec2{0, 0}));
        EXPECT_NEAR(director.contentScale(), c.scale, 1e-5f);
        // The window's corners are the visible area's corners, y flipped.
        Vec2 topLeft = director.windowToDesign({0, 0});
        Vec2 bottomRight = director.windowToDesign({c.frame.width, c.frame.height});
        EXPECT_NEAR(topLeft.x, 0, 1e-3f);
        EXPECT_NEAR(topLeft.y, c.visible.height, 1e-3f);
        EXPECT_NEAR(bottomRight.x, c.visible.width, 1e-3f);
        EXPECT_NEAR(bottomRight.y, 0, 1e-3f);
        Vec2 back = director.designToWindow(director.windowToDesign({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3f);
        EXPECT_NEAR(back.y, 456, 1e-3f);
        // A new scene takes its size from the visible area at the time it is created.
        EXPECT_EQ(Scene::create()->contentSize(), director.visibleSize());
    }

    SCOPED_TRACE("a new frame size is fitted with the policy in force");
    director.setDesignResolution({720, 1280}, ResolutionPolicy::FixedHeight);
    // Fixed height gives scale 1280 / 1280 = 1 and so a width of 1280. Fixed width would give
    // 720x720, so the result shows which policy was applied.
    director.setFrameSize({1280, 1280});
    EXPECT_EQ(director.visibleSize(), (Size{1280, 1280}));

    SCOPED_TRACE("sizes that are not positive are refused");
    // Each of these three calls must leave the value set before it untouched.
    director.setFrameSize({0, 100});
    director.setDesignResolution({-1, 100}, ResolutionPolicy::FixedWidth);
    director.setFrameInterval(0);
    EXPECT_EQ(director.frameSize(), (Size{1280, 1280}));
    EXPECT_EQ(director.visibleSize(), (Size{1280, 1280}));
    EXPECT_FLOAT_EQ(director.frameInterval(), 1.0f / 60);
}

TEST_F(DirectorTest, ResetLeavesNothingRunningAndRestoresTheDefaults) {
    Director& director = driver.director();
    // Settings are moved away from their defaults first; otherwise the checks after the reset
    // would pass without it doing anything.
    director.setShowsStats(true);
    director.setFrameInterval(1.0f / 30);
    director.runFirstScene(makeScene("a"));
    director.replaceSceneWithFade(makeScene("b"));
    // This frame starts the fade, so both scenes are in the director's hands when it is reset.
    driver.step();
    director.stopLoop();
    journal.clear();
    director.reset();
    // Only the presence of the exit lines is required here, not their order.
    for (const char* line : {"exit a", "exit b", "exit a.child", "exit b.child"}) {
        EXPECT_TRUE(journalled(line)) << line;
    }
    EXPECT_EQ(director.runningScene(), nullptr);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_FALSE(director.showsStats());
    EXPECT_TRUE(director.isLoopRunning());
    EXPECT_FLOAT_EQ(director.frameInterval(), 1.0f / 60);
    EXPECT_EQ(director.scheduler().timerCount() + director.scheduler().updateCount(), 0u);
    EXPECT_EQ(director.touchDispatcher().listenerCount(), 0u);
}

TEST_F(DirectorTest, FrameStatisticsAreDrawnOnlyWhenOn) {
    Director& director = driver.director();
    Scene* scene = Scene::create();
    scene->addChild(Node::create());
    scene->children().front()->addChild(Node::create());
    director.runFirstScene(scene);
    // 29 frames are just under the half second that a measurement takes; the 30th completes it.
    driver.stepFrames(29);
    EXPECT_EQ(director.statistics().framesPerSecond(), 0) << "no half second measured yet";
    driver.step();
    EXPECT_NEAR(director.statistics().framesPerSecond(), 60, 1e-4);

    RecordingCanvas canvas;
    director.drawScene(canvas);
    EXPECT_TRUE(canvas.texts.empty());

    director.setShowsStats(true);
    // 15 frames of 1/30 s fill another half second, so the displayed rate comes from these slower
    // frames alone.
    for (int i = 0; i < 15; ++i) {
        driver.step(1.0f / 30);
    }
    director.drawScene(canvas);
    ASSERT_EQ(canvas.texts.size(), 3u);
    EXPECT_EQ(canvas.texts[0], "30.0 fps  33.3 ms/frame");
    // Searching backwards from index 0 can match only at the start, which makes this a prefix test
    // that leaves the figure after it open.
    EXPECT_EQ(canvas.texts[1].rfind("step ", 0), 0u) << canvas.texts[1];
    // The scene itself counts, along with its child and grandchild.
    EXPECT_EQ(canvas.texts[2], "nodes 3");
}

TEST_F(DirectorTest, AFrameCannotBeSteppedFromInsideAFrame) {
    Director& director = driver.director();
    Scene* scene = Scene::create();
    director.runFirstScene(scene);
    int calls = 0;
    scene->schedule(
        [&](float) {
            ++calls;
            // Were this nested step carried out, the clock would gain 0.1 s and the frame count
            // would go past 1.
            director.stepFrame(0.1f);
        },
        "nested");
    std::vector<std::string> logged;
    {
        // The capture lasts only for this block, so its lines are copied out before it ends.
        const testing_support::LogCapture logs;
        driver.step();
        logged = logs.lines();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(director.frameCount(), 1u);
    EXPECT_NEAR(director.elapsedTime(), 1.0 / 60, 1e-6);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("inside a frame"), std::string::npos) << logged[0];
}
