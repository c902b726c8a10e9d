/*
 * Plays the puppet's movements on a stepped clock and checks poses, events and the frames in which
 * those events arrive. The expected numbers come from the movement's length divided by the speed
 * scale, at 60 stepped frames per second. Later tests let the event handler remove the armature,
 * start another movement or replace itself while it runs, since games do this and the animation
 * must survive it. The remaining ones cover blending, pausing, armatures outside the scene and
 * display changes.
 */
#include "AnimationTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace engine {
namespace {

using testing_animation::AnimationTest;
using testing_animation::countOf;
using testing_animation::LogCapture;
using testing_animation::RecordedEvent;
using testing_animation::recordInto;

using Type = MovementEventType;

// "wave": 30 frames at 60 per second, played once; arm x and rotation go 0 -> 30, 0 -> 90.
// "spin": 20 frames, looping; body rotation 0 -> 360.
// "fadeIn": 20 frames, blend 10; arm at x 100, opacity 0 throughout.

TEST_F(AnimationTest, AMovementCompletesAfterItsLengthOverTheSpeedScale) {
    struct Case {
        float speed;
        unsigned long long completeFrame;
    };
    // 30 frames of movement at 60 per second, stepped at 60 frames per second.
    const Case cases[] = {{1, 30}, {0.5f, 60}, {2, 15}, {1.5f, 20}, {0.25f, 120}, {3, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed scale " + std::to_string(c.speed));
        // Restarts the count for each case, so event frames are counted from this case's play.
        testing_animation::g_frame = 0;
        Armature* puppet = addPuppet();
        ASSERT_NE(puppet, nullptr);
        std::vector<RecordedEvent> events;
        puppet->animation().setMovementEventHandler(recordInto(events));
        puppet->animation().setSpeedScale(c.speed);
        ASSERT_TRUE(puppet->animation().play("wave"));

        // Stops one frame short of the end, so that completing too early is told apart from
        // completing in the right frame.
        step(static_cast<int>(c.completeFrame) - 1);
        EXPECT_TRUE(puppet->animation().isPlaying());
        EXPECT_EQ(countOf(events, Type::Complete), 0u) << "not a frame early";
        step(1);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].type, Type::Start);
        EXPECT_EQ(events[0].frame, 1u) << "start arrives in the first frame after play";
        EXPECT_EQ(events[1].type, Type::Complete);
        EXPECT_EQ(events[1].movement, "wave");
        EXPECT_EQ(events[1].frame, c.completeFrame);
        EXPECT_FALSE(puppet->animation().isPlaying());
        EXPECT_TRUE(puppet->animation().isComplete());
        // The name outlives the completion, whereas stop() clears it.
        EXPECT_EQ(puppet->animation().currentMovementName(), "wave");
        // The last frame holds.
        EXPECT_NEAR(puppet->bone("arm")->rotation(), 90, 1e-3);
        step(100);
        EXPECT_EQ(events.size(), 2u) << "a complete movement sends nothing more";
        EXPECT_NEAR(puppet->bone("arm")->position().x, 30, 1e-3);
        // The handler refers to this round's events, which end with the loop body, so the puppet
        // has to leave the scene before that.
        puppet->removeFromParent();
    }
}

TEST_F(AnimationTest, ALoopingMovementReportsEachLoopInTheFrameThatEndsIt) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    std::vector<RecordedEvent> events;
    puppet->animation().setMovementEventHandler(recordInto(events));
    ASSERT_TRUE(puppet->animation().play("spin")); // 20 frames: a loop every 1/3 s

    // 60 frames are three rounds of 20. The first recorded event is the start, so the loop ends
    // are found at 1 to 3.
    step(60);
    ASSERT_EQ(countOf(events, Type::LoopComplete), 3u);
    EXPECT_EQ(countOf(events, Type::Complete), 0u);
    EXPECT_EQ(events[1].frame, 20u);
    EXPECT_EQ(events[2].frame, 40u);
    EXPECT_EQ(events[3].frame, 60u);
    EXPECT_NEAR(puppet->bone("body")->rotation(), 0, 1e-3) << "back at frame 0";
    step(5);
    // 5 of 20 frames are a quarter of the turn of 360 degrees.
    EXPECT_NEAR(puppet->bone("body")->rotation(), 90, 1e-3);
    EXPECT_TRUE(puppet->animation().isPlaying());

    // One long frame that covers several loop ends reports each of them.
    events.clear();
    // One second is 60 movement frames. From frame 5 that reaches 65, passing the ends at 20, 40
    // and 60, and leaves 5 frames, which is 90 degrees again.
    step(1, 1.0f);
    EXPECT_EQ(countOf(events, Type::LoopComplete), 3u);
    EXPECT_NEAR(puppet->bone("body")->rotation(), 90, 1e-2) << "the remainder carries over";
}

TEST_F(AnimationTest, TimeIsConservedWithUnevenFrames) {
    std::random_device device;
    unsigned seed = device();
    // The frame lengths differ from run to run, so a failure has to name the seed for it to be
    // repeated.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> frameLength(0.001f, 0.2f);

    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    std::vector<RecordedEvent> events;
    puppet->animation().setMovementEventHandler(recordInto(events));
    puppet->animation().setSpeedScale(1.25f);
    ASSERT_TRUE(puppet->animation().play("spin"));
    // 20 frames at 60 per second take a third of a second, and a speed of 1.25 shortens that to
    // about 0.267 s.
    const double loopSeconds = 20.0 / 60.0 / 1.25;

    double clock = 0;
    for (int frame = 0; frame < 400; ++frame) {
        float dt = frameLength(random);
        step(1, dt);
        // Summed as a double, so that the test's own clock adds little rounding over 400 frames.
        clock += dt;
        // Every loop end that the clock has passed has been reported, none that it has not
        // (frames landing within rounding of an end may count either way).
        double loopsPassed = clock / loopSeconds;
        double reported = static_cast<double>(countOf(events, Type::LoopComplete));
        // Counts the distance from the nearest loop end in loops, so 1e-3 is about 0.27 ms here.
        // Within that, float rounding decides on which side of the end a frame falls.
        if (std::abs(loopsPassed - std::round(loopsPassed)) > 1e-3) {
            ASSERT_EQ(reported, std::floor(loopsPassed)) << "after " << clock << " s";
        }
    }
    double intoLoop = std::fmod(clock, loopSeconds) / loopSeconds;
    // At a loop end the rotation jumps from 360 back to 0, so a tiny difference in time would look
    // like a whole turn. The check is left out there.
    if (intoLoop > 1e-3 && intoLoop < 1 - 1e-3) {
        EXPECT_NEAR(puppet->bone("body")->rotation(), 360 * intoLoop, 0.05);
    }
}

TEST_F(AnimationTest, TheLoopSettingAndBlendTimeCanBeOverridden) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    std::vector<RecordedEvent> events;
    puppet->animation().setMovementEventHandler(recordInto(events));

    // An empty blend time leaves the movement's own in force, while true overrides the loop
    // setting. "wave" normally plays once; looping, it ends twice in 60 frames.
    ASSERT_TRUE(puppet->animation().play("wave", std::nullopt, true));
    EXPECT_TRUE(puppet->animation().isLooping());
    step(60);
    EXPECT_EQ(countOf(events, Type::LoopComplete), 2u);
    EXPECT_EQ(countOf(events, Type::Complete), 0u);

    events.clear();
    ASSERT_TRUE(puppet->animation().play("spin", std::nullopt, false));
    step(60);
    EXPECT_EQ(countOf(events, Type::Complete), 1u);
    EXPECT_EQ(countOf(events, Type::LoopComplete), 0u);
    // Played once, the movement holds its last frame at 360 degrees for the remaining 40 steps. A
    // loop would have gone back to 0.
    EXPECT_NEAR(puppet->bone("body")->rotation(), 360, 1e-3);

    // Blend 0 cuts straight to the movement's own pose.
    ASSERT_TRUE(puppet->animation().play("fadeIn", 0));
    // Checked without a step in between: play() itself already applies the first pose.
    EXPECT_NEAR(puppet->bone("arm")->position().x, 100, 1e-3);
    EXPECT_EQ(puppet->bone("arm")->opacity(), 0);
}

TEST_F(AnimationTest, ABlendedStartCrossFadesFromThePreviousPose) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    ASSERT_TRUE(puppet->animation().play("wave"));
    step(30); // arm at x 30, rotation 90, opacity 255
    Bone* arm = puppet->bone("arm");
    ASSERT_NEAR(arm->position().x, 30, 1e-3);

    ASSERT_TRUE(puppet->animation().play("fadeIn")); // its own blend: 10 frames
    EXPECT_NEAR(arm->position().x, 30, 1e-3) << "the blend starts from the pose shown";
    EXPECT_NEAR(arm->rotation(), 90, 1e-3);
    EXPECT_EQ(arm->opacity(), 255);
    step(5);
    // Halfway through the 10 frames of blend the arm is halfway between the two poses: x from 30
    // to 100 gives 65, and rotation from 90 to 0 gives 45.
    EXPECT_NEAR(arm->position().x, 65, 1e-3);
    EXPECT_NEAR(arm->rotation(), 45, 1e-3);
    // Half of 255 is 127.5, so the tolerance of 1 allows rounding either way.
    EXPECT_NEAR(arm->opacity(), 128, 1);
    step(5);
    EXPECT_NEAR(arm->position().x, 100, 1e-3);
    EXPECT_NEAR(arm->rotation(), 0, 1e-3) << "bones without keyframes blend to their default";
    EXPECT_EQ(arm->opacity(), 0);

    // The blend does not lengthen the movement: 20 frames in all.
    std::vector<RecordedEvent> events;
    puppet->animation().setMovementEventHandler(recordInto(events));
    // 10 of the 20 frames went by during the blend, so 9 more reach frame 19 and the next one
    // completes the movement. If the blend came on top, it would still have 10 to go.
    step(9);
    EXPECT_EQ(countOf(events, Type::Complete), 0u);
    step(1);
    EXPECT_EQ(countOf(events, Type::Complete), 1u);
}

TEST_F(AnimationTest, PlayingTheSameMovementAgainRestartsFromItsFirstFrame) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    std::vector<RecordedEvent> events;
    puppet->animation().setMovementEventHandler(recordInto(events));
    Bone* arm = puppet->bone("arm");

    ASSERT_TRUE(puppet->animation().play("wave"));
    step(15);
    ASSERT_NEAR(arm->position().x, 15, 1e-3);
    ASSERT_TRUE(puppet->animation().play("wave"));
    // Compared exactly and before any step, because the restart sets the pose of frame 0 directly
    // and does not interpolate from x 15.
    EXPECT_EQ(arm->position(), (Vec2{0, 0})) << "back at frame 0 at once";
    EXPECT_EQ(arm->rotation(), 0);
    EXPECT_EQ(puppet->animation().currentFrame(), 0);

    step(29);
    // 29 frames after the restart are 44 after the first play. Had the old time been kept, the
    // movement would have completed 15 frames after the restart.
    EXPECT_EQ(countOf(events, Type::Complete), 0u) << "the restart plays the full length";
    step(1);
    EXPECT_EQ(countOf(events, Type::Complete), 1u);
    // Playing the same movement again counts as a new start and is reported as one.
    EXPECT_EQ(countOf(events, Type::Start), 2u);

    // A finished movement replays from frame 0 as well.
    ASSERT_TRUE(puppet->animation().play("wave"));
    EXPECT_EQ(arm->position(), (Vec2{0, 0}));
    step(30);
    EXPECT_EQ(countOf(events, Type::Complete), 2u);
}

TEST_F(AnimationTest, MovementsPlayByIndexInFileOrder) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    EXPECT_EQ(puppet->animation().movementCount(), 4u);
    ASSERT_TRUE(puppet->animation().playByIndex(1));
    EXPECT_EQ(puppet->animation().currentMovementName(), "spin");
    EXPECT_EQ(puppet->animation().currentMovementIndex(), 1);
    EXPECT_TRUE(puppet->animation().isLooping()) << "the movement's own loop setting";
    step(5);

    LogCapture log;
    EXPECT_FALSE(puppet->animation().playByIndex(4));
    EXPECT_FALSE(puppet->animation().playByIndex(-1));
    EXPECT_FALSE(puppet->animation().play("dance"));
    // One line for each of the three refused calls: an index past the end, a negative index and an
    // unknown name.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.count("has no movement \"dance\""), 1u);
    EXPECT_EQ(puppet->animation().currentMovementName(), "spin") << "what played goes on";
    step(5);
    // 5 frames before the refused calls and 5 after make 10 of 20, or 180 degrees. The calls
    // neither restarted nor stopped the movement.
    EXPECT_NEAR(puppet->bone("body")->rotation(), 180, 1e-3);
}

TEST_F(AnimationTest, TheSpeedScaleStaysWhenAnotherMovementStarts) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    std::vector<RecordedEvent> events;
    puppet->animation().setMovementEventHandler(recordInto(events));
    puppet->animation().setSpeedScale(0.5f);
    ASSERT_TRUE(puppet->animation().play("wave"));
    step(10);
    ASSERT_TRUE(puppet->animation().play("spin"));
    EXPECT_FLOAT_EQ(puppet->animation().speedScale(), 0.5f);
    // At half speed the 20 frames of "spin" take 40 steps. With the 10 steps of "wave" before
    // them, the loop ends in frame 50.
    step(40);
    EXPECT_EQ(countOf(events, Type::LoopComplete), 1u);
    EXPECT_EQ(events.back().frame, 50u);

    LogCapture log;
    puppet->animation().setSpeedScale(-1);
    EXPECT_EQ(log.lines().size(), 1u);
    // A negative scale is refused with one log line and the old value stays, while 0 below is
    // accepted and makes time stand still.
    EXPECT_FLOAT_EQ(puppet->animation().speedScale(), 0.5f);
    puppet->animation().setSpeedScale(0);
    step(100);
    EXPECT_EQ(countOf(events, Type::LoopComplete), 1u) << "speed 0 holds the movement";
}

TEST_F(AnimationTest, AHandlerMayRemoveTheArmature) {
    struct Case {
        const char* what;
        const char* movement;
        Type removeOn;
        // A step of 2 seconds covers 120 movement frames, or six loop ends of "spin". After the
        // removal at the first, the other five must not be reported.
        float dt;
    };
    const Case cases[] = {
        {"on complete", "wave", Type::Complete, kFrame},
        {"on start", "wave", Type::Start, kFrame},
        {"on the first of several loop ends in one frame", "spin", Type::LoopComplete, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Armature* puppet = addPuppet();
        ASSERT_NE(puppet, nullptr);
        std::vector<RecordedEvent> events;
        MovementEventHandler record = recordInto(events);
        Type removeOn = c.removeOn;
        puppet->animation().setMovementEventHandler(
            [&, removeOn](Armature* armature, Type type, const std::string& movement) {
                record(armature, type, movement);
                if (type == removeOn) {
                    // Takes effect at once, inside the event: the animation counts as stopped as
                    // soon as this returns, although the handler was called from its own update.
                    armature->removeFromParent();
                    // Still alive for the rest of the frame: reading it is safe.
                    EXPECT_FALSE(armature->animation().isPlaying());
                }
            });
        ASSERT_TRUE(puppet->animation().play(c.movement));
        // Ends when the armature is gone. The limit of 40 keeps a removal that does not happen
        // from looping forever, and is enough for the 30 frames of "wave".
        for (int i = 0; i < 40 && m_scene->childCount() > 0; ++i) {
            step(1, c.dt);
        }
        EXPECT_EQ(m_scene->childCount(), 0u);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().type, c.removeOn) << "nothing after the removal";
        EXPECT_EQ(countOf(events, c.removeOn), 1u);
        // The steps that follow would bring out an event that was still waiting when the armature
        // was removed.
        std::size_t seen = events.size();
        step(40);
        EXPECT_EQ(events.size(), seen);
    }
}

TEST_F(AnimationTest, AHandlerMayPlayAnotherMovement) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    std::vector<RecordedEvent> events;
    MovementEventHandler record = recordInto(events);
    // As a wild card lands: when "wave" completes, loop "swap"; "swap" is played once by
    // default.
    puppet->animation().setMovementEventHandler(
        [&](Armature* armature, Type type, const std::string& movement) {
            record(armature, type, movement);
            if (type == Type::Complete && movement == "wave") {
                // Called while the completion is being reported, so the animation must not clear
                // or overwrite the new movement once the handler returns.
                armature->animation().play("swap", std::nullopt, true);
            }
        });
    ASSERT_TRUE(puppet->animation().play("wave"));
    step(30);
    EXPECT_EQ(puppet->animation().currentMovementName(), "swap");
    EXPECT_TRUE(puppet->animation().isLooping());
    EXPECT_EQ(puppet->animation().currentFrame(), 0);
    // The start of "swap" is reported one step after the play in frame 30, not from within the
    // event that caused it.
    step(1);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].type, Type::Start);
    EXPECT_EQ(events[2].movement, "swap");
    EXPECT_EQ(events[2].frame, 31u);
    step(120); // "swap" lasts 1 s
    // "swap" began in frame 30 and takes 60 steps, so its loops end in frames 90 and 150. Frame
    // 151 has been reached here.
    EXPECT_EQ(countOf(events, Type::LoopComplete), 2u);
    EXPECT_EQ(countOf(events, Type::Complete), 1u);
}

TEST_F(AnimationTest, AHandlerMayReplayItsMovementAndReplaceItself) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    int replays = 0;
    int laterCalls = 0;
    puppet->animation().setMovementEventHandler(
        [&](Armature* armature, Type type, const std::string&) {
            if (type != Type::Complete) {
                return;
            }
            // "wave" completes in frames 30, 60 and 90, so the third replay falls into the last of
            // the 90 steps.
            if (++replays == 3) {
                // Replaces the running handler while it runs.
                armature->animation().setMovementEventHandler(
                    [&](Armature*, Type, const std::string&) { ++laterCalls; });
            }
            // On the third round this runs after the handler has been replaced, so the running one
            // must stay alive until it returns. A handler destroyed on replacement would fail
            // here.
            armature->animation().play("wave");
        });
    ASSERT_TRUE(puppet->animation().play("wave"));
    step(90);
    EXPECT_EQ(replays, 3);
    step(1);
    EXPECT_EQ(laterCalls, 1) << "the new handler hears the next start";
}

TEST_F(AnimationTest, PauseStopAndTheNodeStateHoldTheMovement) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    std::vector<RecordedEvent> events;
    puppet->animation().setMovementEventHandler(recordInto(events));
    // The animation belongs to the puppet, so this reference holds as long as the puppet does,
    // which stays in the scene for the whole test.
    ArmatureAnimation& animation = puppet->animation();
    ASSERT_TRUE(animation.play("wave"));
    step(10);

    animation.pause();
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_TRUE(animation.isPaused());
    step(60);
    // The 60 steps during the pause add nothing: the arm stays at the 10 frames it had played.
    EXPECT_NEAR(puppet->bone("arm")->position().x, 10, 1e-3);
    EXPECT_EQ(countOf(events, Type::Complete), 0u);
    animation.resume();
    step(10);
    EXPECT_NEAR(puppet->bone("arm")->position().x, 20, 1e-3);

    // A paused node (or a stopped frame loop) holds its armature too.
    puppet->pause();
    step(30);
    EXPECT_NEAR(puppet->bone("arm")->position().x, 20, 1e-3);
    puppet->resume();
    // Stops the director's loop for the whole scene, not just this node. The steps below still
    // raise the test's frame number.
    m_driver->director().stopLoop();
    step(30);
    m_driver->director().startLoop();
    EXPECT_NEAR(puppet->bone("arm")->position().x, 20, 1e-3);
    step(10);
    EXPECT_EQ(countOf(events, Type::Complete), 1u);
    // The movement advanced for 10 + 10 + 10 steps. Adding the 60 paused, the 30 with the node
    // paused and the 30 with the loop stopped gives 150.
    EXPECT_EQ(events.back().frame, 150u);

    // Stop keeps the pose and ends the movement quietly.
    ASSERT_TRUE(animation.play("spin"));
    step(5);
    animation.stop();
    EXPECT_TRUE(animation.currentMovementName().empty());
    EXPECT_FALSE(animation.isPlaying());
    // Taken after the stop, so the start of "spin" is already included and anything more would be
    // an event sent after it.
    std::size_t seen = events.size();
    step(60);
    EXPECT_EQ(events.size(), seen);
    EXPECT_NEAR(puppet->bone("body")->rotation(), 90, 1e-3);
}

TEST_F(AnimationTest, AnArmatureOutsideARunningSceneDoesNotAdvance) {
    // Without a parent nothing else owns the armature, so the test has to hold a reference. It
    // also keeps the armature alive when it is taken out of the scene below.
    Ref<Armature> loose = Armature::create("puppet");
    ASSERT_TRUE(loose);
    ASSERT_TRUE(loose->animation().play("wave"));
    step(10);
    EXPECT_EQ(loose->bone("arm")->position().x, 0);

    m_scene->addChild(loose.get());
    step(10);
    // 10 and not 20: the steps before it joined the scene were not counted or caught up.
    EXPECT_NEAR(loose->bone("arm")->position().x, 10, 1e-3);

    // Taken out with clean-up and put back: it holds its pose and plays again on request.
    loose->removeFromParent();
    m_scene->addChild(loose.get());
    step(5);
    // Being taken out ended the movement, so putting it back does not resume it, and the pose from
    // before stays.
    EXPECT_NEAR(loose->bone("arm")->position().x, 10, 1e-3);
    ASSERT_TRUE(loose->animation().play("wave"));
    step(5);
    EXPECT_NEAR(loose->bone("arm")->position().x, 5, 1e-3);
}

TEST_F(AnimationTest, DisplayKeyframesSwitchAtTheirFrame) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    Bone* arm = puppet->bone("arm");
    ASSERT_TRUE(puppet->animation().play("swap")); // 10 frames at 10 per second
    EXPECT_EQ(arm->displayIndex(), 0);
    // The hat shows nothing by default, so 0 here means the movement's first keyframe was applied
    // by play().
    EXPECT_EQ(puppet->bone("hat")->displayIndex(), 0);
    // One movement frame lasts 6 steps here. 29 steps are about 4.8 frames, just before the
    // keyframe at frame 5, which the 30th step reaches.
    step(29);
    EXPECT_EQ(arm->displayIndex(), 0);
    EXPECT_FLOAT_EQ(arm->scaleX(), 1) << "a step keyframe holds its value";
    step(1);
    EXPECT_EQ(arm->displayIndex(), 1);
    EXPECT_FLOAT_EQ(arm->scaleX(), 2);
    step(30);
    EXPECT_EQ(arm->displayIndex(), -1);
    // At frame 10, the last, the index is -1, and then there is no display to return.
    EXPECT_EQ(arm->shownDisplay(), nullptr);
}

// Marks when the armature holding it is destroyed.
class Sentinel : public Node {
public:
    // The flag must outlive the sentinel, which writes to it when destroyed. Make sentinels
    // through this function, because it sets the pointer the destructor uses.
    static Sentinel* create(bool* gone) {
        Sentinel* sentinel = createAutoreleased<Sentinel>();
        sentinel->m_gone = gone;
        return sentinel;
    }
    Sentinel() = default;
    ~Sentinel() override { *m_gone = true; }

private:
    bool* m_gone = nullptr;
};

// A card's effect slowed down and thrown away by its own end handler: the events come at
// the scaled times, the removal lands in exactly that frame, the armature is released when
// the frame ends and nothing follows.
TEST_F(AnimationTest, ASlowedArmatureRemovedByItsHandlerGoesAtTheScaledEnd) {
    struct Case {
        const char* what;
        const char* movement;
        float speed;
        Type removeOn;
        std::size_t removeAfter; // events of that type before the removal
        unsigned long long frame;
    };
    // "wave" is 30 frames once, "spin" 20 frames looping; stepped at 60 frames per second.
    const Case cases[] = {
        {"complete at 0.8: 37.5 frames end inside frame 38", "wave", 0.8f, Type::Complete, 1, 38},
        {"complete at 0.5", "wave", 0.5f, Type::Complete, 1, 60},
        {"second loop at 2", "spin", 2.0f, Type::LoopComplete, 2, 20},
        {"third loop at 0.75: 80 frames", "spin", 0.75f, Type::LoopComplete, 3, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_animation::g_frame = 0;
        Armature* puppet = addPuppet();
        ASSERT_NE(puppet, nullptr);
        bool gone = false;
        // As a child of the armature the sentinel is destroyed along with it, which shows the test
        // when the armature is really released and not just taken out of the scene.
        puppet->addChild(Sentinel::create(&gone));
        std::vector<RecordedEvent> events;
        MovementEventHandler record = recordInto(events);
        std::size_t seen = 0;
        unsigned long long removedIn = 0;
        puppet->animation().setMovementEventHandler(
            [&](Armature* armature, Type type, const std::string& movement) {
                record(armature, type, movement);
                // The order matters: the count goes up just for events of the wanted type, so the
                // start does not count as a loop.
                if (type == c.removeOn && ++seen == c.removeAfter) {
                    removedIn = testing_animation::g_frame;
                    armature->removeFromParent();
                    // The handler was called by the armature's own animation, which has yet to
                    // return, so releasing the armature here would pull it away from under running
                    // code.
                    EXPECT_FALSE(gone) << "alive until the frame ends";
                }
            });
        puppet->animation().setSpeedScale(c.speed);
        ASSERT_TRUE(puppet->animation().play(c.movement));

        // Stops one frame before the expected end, so the single step that follows must bring the
        // event, the removal and the release together.
        step(static_cast<int>(c.frame) - 1);
        EXPECT_EQ(m_scene->childCount(), 1u) << "not a frame early";
        step(1);
        EXPECT_EQ(removedIn, c.frame);
        EXPECT_EQ(m_scene->childCount(), 0u);
        EXPECT_TRUE(gone) << "released once the frame is over";
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().type, Type::Start);
        EXPECT_EQ(events.back().type, c.removeOn) << "nothing after the removal";
        if (c.removeOn == Type::LoopComplete) {
            // Each loop end arrives in the frame that reaches a multiple of 20 / speed.
            ASSERT_EQ(events.size(), c.removeAfter + 1);
            for (std::size_t i = 1; i < events.size(); ++i) {
                double end = static_cast<double>(i) * 20 / c.speed;
                // At speed 0.75 a loop lasts 26.67 steps, so the ends at 26.67, 53.33 and 80
                // arrive in frames 27, 54 and 80. Taking off 1e-6 keeps a rounding error just
                // above a whole number from being rounded up to the next frame.
                EXPECT_EQ(events[i].frame, static_cast<unsigned long long>(std::ceil(end - 1e-6)))
                    << "loop " << i;
            }
        } else {
            // The start and the one completion that removed the armature.
            EXPECT_EQ(events.size(), 2u);
        }
        std::size_t total = events.size();
        step(120);
        EXPECT_EQ(events.size(), total);
    }
}

} // namespace
} // namespace engine
