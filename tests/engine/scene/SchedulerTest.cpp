/*
 * Checks when per-frame updates and keyed timers run, by stepping a headless driver frame by frame
 * and comparing what the scheduled closures wrote to local variables. The fixture starts a fresh
 * scene for each test, and nodes are added to it before or while frames run. The expectations fix
 * the order inside a frame: updates and actions both come before timers, a removal takes effect at
 * once, and an entry added from a call-back waits for the next frame. The last test compares
 * thousands of random operations with a small model of the same rules.
 */
#include "engine/scene/Scheduler.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::actions;

namespace {

// A node that counts its per-frame updates and can run a hook of the test in them.
class Ticker : public Node {
public:
    static Ticker* create() { return createAutoreleased<Ticker>(); }
    Ticker() = default;

    void update(float dt) override {
        // Counted before the hook runs, so a hook that reads updates sees the current call
        // included.
        ++updates;
        lastDt = dt;
        if (whenUpdating) {
            whenUpdating(*this);
        }
    }

    int updates = 0;
    float lastDt = 0;
    std::function<void(Ticker&)> whenUpdating;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        driver.director().runFirstScene(scene);
    }
    Ticker* addTicker() {
        Ticker* ticker = Ticker::create();
        scene->addChild(ticker);
        return ticker;
    }
    Scheduler& scheduler() { return driver.director().scheduler(); }

    // step() without an argument advances 1/60 s, and several expectations rest on that: moveBy(1,
    // {60, 0}) moves a node by one unit per frame.
    HeadlessDriver driver;
    Scene* scene = nullptr;
};

// Joins clock times into one line for a failure message, for example "0.100000 0.200000 ".
std::string describe(const std::vector<double>& times) {
    std::string out;
    for (double t : times) {
        out += std::to_string(t) + " ";
    }
    return out;
}

} // namespace

TEST_F(SchedulerTest, TimersFireAtTheirTimesWhateverTheFrameLength) {
    struct Case {
        const char* what;
        float interval;
        // The total number of calls, not the number of extra ones: 3 gives calls at 0.2, 0.4 and
        // 0.6.
        unsigned repeats;
        // The wait before the first call. It replaces the first interval rather than adding to it:
        // interval 0.5 with delay 0.1 fires at 0.1 and 0.6. With delay 0 the first call comes
        // after one full interval.
        float delay;
        float dt;
        int frames;
        std::vector<double> expectedTimes; // clock at each call
        std::vector<float> expectedSteps;  // what each call receives
    };
    // In the catching-up row the first 0.25 s frame holds two intervals of 0.1 and leaves 0.05;
    // the second brings that to 0.30 and holds three. All calls of a frame read the clock at its
    // end, hence 0.25 twice and 0.5 three times. In the last row sixty float steps need not add up
    // to exactly 1, yet the call must come in frame 60: one frame later the clock would read about
    // 1.0167, far outside the tolerance.
    const Case cases[] = {
        {"every frame", 0, Node::kRepeatForever, 0, 0.1f, 3, {0.1, 0.2, 0.3}, {0.1f, 0.1f, 0.1f}},
        {"every frame after a delay",
         0,
         Node::kRepeatForever,
         0.25f,
         0.1f,
         5,
         {0.3, 0.4, 0.5},
         {0.3f, 0.1f, 0.1f}},
        {"one-shot after a delay", 0, 1, 0.5f, 0.1f, 10, {0.5}, {0.5f}},
        {"interval, catching up inside long frames",
         0.1f,
         Node::kRepeatForever,
         0,
         0.25f,
         2,
         {0.25, 0.25, 0.5, 0.5, 0.5},
         {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}},
        {"interval with three calls in all",
         0.2f,
         3,
         0,
         0.1f,
         10,
         {0.2, 0.4, 0.6},
         {0.2f, 0.2f, 0.2f}},
        {"interval after a delay", 0.5f, 2, 0.1f, 0.1f, 10, {0.1, 0.6}, {0.1f, 0.5f}},
        {"one second in sixty frames", 1.0f, 1, 0, 1.0f / 60, 61, {1.0}, {1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A driver for each row, so that the clock starts at zero and no timer of an earlier row
        // is left.
        HeadlessDriver local;
        Scene* localScene = Scene::create();
        local.director().runFirstScene(localScene);
        Node* node = Node::create();
        localScene->addChild(node);
        std::vector<double> times;
        std::vector<float> steps;
        node->schedule(
            [&](float step) {
                // Relies on the clock having been advanced before timers run; otherwise every time
                // would read one frame too low.
                times.push_back(local.director().elapsedTime());
                steps.push_back(step);
            },
            "timer", c.interval, c.repeats, c.delay);
        for (int i = 0; i < c.frames; ++i) {
            local.step(c.dt);
        }
        // Must stop the test on a mismatch, since the loop below uses the indices of times on both
        // expected lists.
        ASSERT_EQ(times.size(), c.expectedTimes.size()) << describe(times);
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_NEAR(times[i], c.expectedTimes[i], 1e-5) << "call " << i;
            EXPECT_NEAR(steps[i], c.expectedSteps[i], 1e-5f) << "call " << i;
        }
        // Each limited row gets enough frames to use up its calls, and a used-up timer must be
        // gone from the scheduler.
        EXPECT_EQ(node->isScheduled("timer"), c.repeats == Node::kRepeatForever);
    }
}

TEST_F(SchedulerTest, UpdatesRunEveryFrameBeforeTimersAndStopWhenUnscheduled) {
    std::vector<std::string> order;
    Ticker* ticker = addTicker();
    ticker->whenUpdating = [&](Ticker&) { order.push_back("update"); };
    // Scheduled ahead of the update, so the expected order cannot come from the order of
    // scheduling.
    ticker->schedule([&](float) { order.push_back("timer"); }, "timer");
    ticker->scheduleUpdate();
    ticker->scheduleUpdate();
    driver.step(0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "timer"}))
        << "one entry however often scheduled, updates first";
    EXPECT_FLOAT_EQ(ticker->lastDt, 0.25f);
    ticker->unscheduleUpdate();
    driver.stepFrames(3);
    // Still the one update from before unscheduleUpdate(); the three further frames added none.
    EXPECT_EQ(ticker->updates, 1);
}

TEST_F(SchedulerTest, CallbacksMayChangeSchedulesNodesAndActionsWhileTheFrameRuns) {
    SCOPED_TRACE("a timer that unschedules itself and a later one: neither runs again");
    Node* node = addTicker();
    int selfCalls = 0;
    int laterCalls = 0;
    node->schedule(
        [&](float) {
            ++selfCalls;
            node->unschedule("self");
            // "later" comes after "self" in the same frame, so zero calls means the removal counts
            // for the frame already running.
            node->unschedule("later");
        },
        "self");
    node->schedule([&](float) { ++laterCalls; }, "later");
    driver.stepFrames(3);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 0);

    SCOPED_TRACE("a timer that replaces its own key: the new one starts next frame");
    std::vector<std::string> calls;
    node->schedule(
        [&](float) {
            calls.push_back("old");
            // Replaces the entry whose call-back is running at this moment; the old closure is
            // called once and the new one not before the next step.
            node->schedule([&](float) { calls.push_back("new"); }, "swap");
        },
        "swap");
    driver.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"old"}));
    driver.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"old", "new"}));

    SCOPED_TRACE("a one-shot may schedule its key again from inside its call");
    int rounds = 0;
    // The closure reaches itself through a reference to this variable, which must therefore stay
    // alive until the last round has run.
    std::function<void(float)> again = [&](float) {
        if (++rounds < 3) {
            node->scheduleOnce(again, 0, "again");
        }
    };
    node->scheduleOnce(again, 0, "again");
    // Frames 1 to 3 each run one round and the third does not schedule again; the two frames left
    // show that no fourth call follows.
    driver.stepFrames(5);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(node->isScheduled("again"));
}

TEST_F(SchedulerTest, AnUpdateMayRemoveItsOwnNodeOrAnotherNodeStillToBeUpdated) {
    // Held by Ref because its parent is read after it has removed itself. The second ticker is not
    // touched after its removal, so a plain pointer does.
    Ref<Ticker> first = addTicker();
    Ticker* second = addTicker();
    Ticker* third = addTicker();
    for (Ticker* t : {first.get(), second, third}) {
        t->scheduleUpdate();
    }
    int secondTimer = 0;
    second->schedule([&](float) { ++secondTimer; }, "timer");
    // The first removes itself and the second, both with cleanup, and adds a fresh node
    // that runs an action and is updated from the next frame on.
    Ticker* added = nullptr;
    // This hook works only once, as it uses second by raw pointer; removing its own node ends its
    // updates after the first frame.
    first->whenUpdating = [&](Ticker& self) {
        scene->removeChild(second);
        self.removeFromParent();
        added = Ticker::create();
        added->scheduleUpdate();
        added->runAction(moveBy(1, {60, 0}));
        scene->addChild(added);
    };
    driver.step();
    EXPECT_EQ(first->parent(), nullptr);
    // The two entries ahead of it vanished during the pass, and it must be neither skipped nor
    // called twice.
    EXPECT_EQ(third->updates, 1);
    EXPECT_EQ(secondTimer, 0) << "a removed node's timer is not called later in the frame";
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->updates, 0);
    EXPECT_EQ(added->position(), (Vec2{0, 0}));
    // The third ticker and the added one; both removed nodes have left the count within the same
    // frame.
    EXPECT_EQ(scheduler().updateCount(), 2u);

    driver.step();
    EXPECT_EQ(added->updates, 1);
    // One frame of movement, not two: the action did not advance in the frame that created it.
    EXPECT_NEAR(added->position().x, 1, 1e-3f);
    EXPECT_EQ(third->updates, 2);
}

TEST_F(SchedulerTest, ATimerMayEndTheActionsOfItsNodeAndRemoveItFromAnAction) {
    Node* node = addTicker();
    Node* mover = addTicker();
    mover->runAction(moveBy(1, {60, 0}));
    // 0.05 s is three frames of 1/60 s. In the third frame the move is applied first and the timer
    // stops it afterwards, so the node stands at 3.
    node->scheduleOnce([&](float) { mover->stopAllActions(); }, 0.05f, "stop");
    driver.stepFrames(10);
    EXPECT_EQ(mover->runningActionCount(), 0u);
    EXPECT_NEAR(mover->position().x, 3, 1e-3f) << "moved three frames, then stopped";

    SCOPED_TRACE("an action's call-back unschedules a timer and removes the timer's node");
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    // 0.1 s is six frames, so the call-back runs in the sixth, after five ticks.
    mover->runAction(sequence({delay(0.1f), call([&] {
                                   node->unschedule("tick");
                                   node->removeFromParent();
                               })}));
    driver.stepFrames(10);
    EXPECT_EQ(ticks, 5) << "actions step before timers: the sixth frame's tick never runs";
    // Only the mover is left under the scene.
    EXPECT_EQ(scene->childCount(), 1u);
}

TEST_F(SchedulerTest, TargetlessTimersAndPausedTargets) {
    int free = 0;
    scheduler().schedule(
        nullptr, "free", [&](float) { ++free; }, 0, Scheduler::kRepeatForever, 0, false);
    Node* node = addTicker();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick", 0.1f);
    driver.step(0.05f);
    node->pause();
    // Had the clock run during the pause, this one step would hold ten intervals of 0.1 s.
    driver.step(1.0f);
    EXPECT_EQ(ticks, 0) << "a paused timer's clock stands";
    node->resume();
    // The 0.05 s from before the pause and these 0.05 s make one interval.
    driver.step(0.05f);
    EXPECT_EQ(ticks, 1);
    // A timer without a target is not touched by the node's pause, so it ran in all three steps.
    EXPECT_EQ(free, 3);

    SCOPED_TRACE("bad arguments are refused");
    // Refused for its repeat count of zero; the next call is refused for its empty function.
    scheduler().schedule(
        node, "none", [](float) {}, 0, 0, 0, false);
    scheduler().schedule(node, "empty", nullptr, 0, 1, 0, false);
    EXPECT_FALSE(node->isScheduled("none"));
    EXPECT_FALSE(node->isScheduled("empty"));

    scheduler().unschedule(nullptr, "free");
    driver.step();
    EXPECT_EQ(free, 3);
}

TEST_F(SchedulerTest, ScheduledInTheMiddleOfAFrameCountsFromTheNextOne) {
    // The call-back runs in the frame that reaches 0.4 s, after that frame's time has been
    // spent; the one-shot it schedules must fire 0.5 s later, at 0.9 s, not a frame early.
    Node* node = addTicker();
    // A negative time marks a call that has not happened yet.
    double firedAt = -1;
    double updatedFirstAt = -1;
    auto clock = [this] { return driver.director().elapsedTime(); };
    node->runAction(sequence(
        {delay(0.4f),
         call([&] { node->scheduleOnce([&](float) { firedAt = clock(); }, 0.5f, "late"); })}));
    Ticker* watcher = addTicker();
    watcher->runAction(sequence({delay(0.4f), call([&] { watcher->scheduleUpdate(); })}));
    watcher->whenUpdating = [&](Ticker&) {
        if (updatedFirstAt < 0) {
            updatedFirstAt = clock();
        }
    };
    for (int i = 0; i < 60; ++i) {
        driver.step();
    }
    // 0.4 s is frame 24 and the delay is 30 frames, so the call belongs to frame 54. If the rest
    // of frame 24 were counted, it would come in frame 53, at about 0.883 s.
    EXPECT_NEAR(firedAt, 0.9, 1e-5);
    // Frame 25, the one after the frame in which the action scheduled the update.
    EXPECT_NEAR(updatedFirstAt, 0.4 + 1.0 / 60, 1e-5);

    SCOPED_TRACE("scheduled when a scene enters at the start of a frame: counts that frame");
    HeadlessDriver local;
    Scene* first = Scene::create();
    local.director().runFirstScene(first);
    local.step();
    Scene* next = Scene::create();
    int ticks = 0;
    // Scheduled before the scene is handed to the director; the single step below both brings the
    // scene in and must run this timer.
    next->schedule([&](float) { ++ticks; }, "tick");
    next->runAction(moveBy(1, {60, 0}));
    local.director().replaceScene(next);
    local.step();
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(next->position().x, 1, 1e-3f) << "as its actions do";
}

TEST_F(SchedulerTest, RandomSchedulingAgreesWithASimpleModel) {
    // A new seed for each run; the trace prints it, so a failing sequence can be repeated by
    // putting the number here.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    constexpr int kTargets = 5;
    // "once" is scheduled as a one-shot throughout, the other three as timers that repeat every
    // frame.
    const char* const keys[] = {"a", "b", "c", "once"};
    std::vector<Ticker*> targets;
    for (int i = 0; i < kTargets; ++i) {
        targets.push_back(addTicker());
    }
    // What should be scheduled, which targets are paused, and who was called this frame.
    std::map<std::pair<int, std::string>, bool> timers;
    std::vector<bool> updates(kTargets, false);
    std::vector<bool> paused(kTargets, false);
    std::map<std::pair<int, std::string>, int> calls;

    for (int round = 0; round < 2000; ++round) {
        int t = static_cast<int>(random() % kTargets);
        std::string key = keys[random() % 4];
        Node* node = targets[static_cast<std::size_t>(t)];
        // Of eight equally likely numbers two schedule a timer, two step a frame and the others
        // change one thing each.
        switch (random() % 8) {
        case 0:
        case 1:
            if (key == "once") {
                // t is copied because the timer runs in later rounds, when this round's variables
                // are gone; calls outlives the loop and is taken by reference.
                node->scheduleOnce([&calls, t](float) { ++calls[{t, "once"}]; }, 0, key);
            } else {
                node->schedule([&calls, t, key](float) { ++calls[{t, key}]; }, key);
            }
            // Scheduling a key that is already live leaves one entry, so the model just stays
            // true.
            timers[{t, key}] = true;
            break;
        case 2:
            node->unschedule(key);
            timers[{t, key}] = false;
            break;
        case 3:
            // Carried out one time in four, so that schedules can build up between the clear-outs.
            // The paused flag is left as it was.
            if (random() % 4 == 0) {
                node->unscheduleAll();
                for (const char* k : keys) {
                    timers[{t, k}] = false;
                }
                updates[static_cast<std::size_t>(t)] = false;
            }
            break;
        case 4:
            if (updates[static_cast<std::size_t>(t)]) {
                node->unscheduleUpdate();
            } else {
                node->scheduleUpdate();
            }
            updates[static_cast<std::size_t>(t)] = !updates[static_cast<std::size_t>(t)];
            break;
        case 5:
            paused[static_cast<std::size_t>(t)] ? node->resume() : node->pause();
            paused[static_cast<std::size_t>(t)] = !paused[static_cast<std::size_t>(t)];
            break;
        default: {
            // Calls are counted per frame, while Ticker::updates only grows and needs the snapshot
            // below.
            calls.clear();
            std::vector<int> updatesBefore;
            for (Ticker* ticker : targets) {
                updatesBefore.push_back(ticker->updates);
            }
            driver.step();
            for (int i = 0; i < kTargets; ++i) {
                auto index = static_cast<std::size_t>(i);
                bool runs = updates[index] && !paused[index];
                ASSERT_EQ(targets[index]->updates - updatesBefore[index], runs ? 1 : 0)
                    << "round " << round << " target " << i;
                for (const char* k : keys) {
                    bool live = timers[{i, k}];
                    // Looks at the present paused flag alone, so a timer added to a target that
                    // was already paused must stay silent too.
                    int expected = live && !paused[index] ? 1 : 0;
                    int called = calls[{i, k}];
                    ASSERT_EQ(called, expected)
                        << "round " << round << " target " << i << " key " << k;
                    if (std::string(k) == "once" && expected == 1) {
                        // A one-shot is spent once it has run; one that was held back by a pause
                        // stays scheduled.
                        timers[{i, k}] = false;
                    }
                }
            }
            break;
        }
        }
        std::size_t live = 0;
        // Runs after every round, not just after a frame, so each change must show in the
        // scheduler at once.
        for (const auto& [where, scheduled] : timers) {
            ASSERT_EQ(targets[static_cast<std::size_t>(where.first)]->isScheduled(where.second),
                      scheduled)
                << "round " << round;
            live += scheduled ? 1 : 0;
        }
        // The totals must match as well, which would reveal cancelled or replaced entries still
        // being counted.
        ASSERT_EQ(scheduler().timerCount(), live) << "round " << round;
        for (int i = 0; i < kTargets; ++i) {
            ASSERT_EQ(scheduler().isUpdateScheduled(targets[static_cast<std::size_t>(i)]),
                      updates[static_cast<std::size_t>(i)]);
        }
    }
}
