/*
 * Drives an AndroidGlue the way an Android activity would, with starts, surface changes, display
 * frames, input, pause and resume, and checks what reaches the game. A journalling application
 * stands at the far end: input and background changes end up as lines of text, frame lengths as
 * numbers. Time is a nanosecond counter that the tests advance themselves, so no test waits for a
 * real display. Calls made on the game thread between frames take effect at once, while those from
 * other threads, from inside a frame or from before the start are queued for a later frame. The
 * director, settings, files and device are shared by the whole process, so the fixture puts them
 * back around each test.
 */
#include "engine/android/AndroidGlue.h"

#include "engine/android/Application.h"
#include "engine/input/KeyListener.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Panel.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestDirectory.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using testing_support::LogCapture;

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
// Integer division gives 16,666,666 ns, a fraction short of a true sixtieth, which is why measured
// steps are compared with a tolerance.
constexpr std::int64_t kFrame = kSecond / 60;

// An application as the glue drives it: its first scene is one red full-screen panel that
// journals every touch and key it gets and the length of every frame.
class JournalApp : public Application {
public:
    // Counts the attempt before it can fail, so refused launches show up in the count as well. The
    // design size has the 9:16 shape of the 540 by 960 test surface, so the panel fills the
    // picture.
    bool launch() override {
        ++launches;
        if (!launchSucceeds) {
            return false;
        }
        Director& director = Director::instance();
        director.setDesignResolution({720, 1280}, ResolutionPolicy::FixedWidth);
        Scene* scene = Scene::create();
        Panel* panel = Panel::create(director.designSize());
        panel->setBackgroundColor({255, 0, 0});
        panel->setBackgroundOpacity(255);
        scene->addChild(panel);

        TouchListener* touches = TouchListener::create(panel);
        // Began is the one touch callback with a result, and it passes on the true that note
        // returns; the others drop it.
        touches->onBegan = [this](const Touch& t) { return note("began", t); };
        touches->onMoved = [this](const Touch& t) { note("moved", t); };
        touches->onEnded = [this](const Touch& t) { note("ended", t); };
        touches->onCancelled = [this](const Touch& t) { note("cancelled", t); };
        director.touchDispatcher().addListener(touches);

        KeyListener* keys = KeyListener::create(panel);
        keys->onPressed = [this](KeyCode key) { note("pressed", key); };
        keys->onReleased = [this](KeyCode key) { note("released", key); };
        director.keyDispatcher().addListener(keys);

        // Runs once in each game step, so the size of steps is the number of steps and each entry
        // is the time that step was given.
        panel->schedule(
            [this](float dt) {
                steps.push_back(dt);
                if (duringFrame) {
                    duringFrame();
                }
            },
            "journal");
        director.runFirstScene(scene);
        return true;
    }
    // The glue reports the change and the application stops the loop itself; without this the game
    // would go on stepping while paused.
    void enterBackground() override {
        journal.push_back("background");
        Director::instance().stopLoop();
    }
    void enterForeground() override {
        journal.push_back("foreground");
        Director::instance().startLoop();
    }

    // Writes lines such as "began 3 at 100,200". The point is in surface pixels, not design units,
    // and any fraction is cut off.
    bool note(const char* phase, const Touch& touch) {
        journal.push_back(std::string(phase) + " " + std::to_string(touch.id) + " at " +
                          std::to_string(int(touch.windowPoint.x)) + "," +
                          std::to_string(int(touch.windowPoint.y)));
        return true;
    }
    void note(const char* phase, KeyCode key) {
        journal.push_back(std::string(phase) + " key " + std::to_string(int(key)));
    }

    int launches = 0;
    bool launchSucceeds = true;
    std::vector<std::string> journal;
    std::vector<float> steps;
    std::function<void()> duringFrame; // runs inside each frame's update
};

class AndroidGlueTest : public ::testing::Test {
protected:
    // The director outlives a test, so it is reset here as well as in TearDown, in case something
    // earlier left a scene in it.
    void SetUp() override {
        Director::instance().reset();
        m_dir = testing_support::freshTestDirectory("velloran-glue");
        glue.setApplication(&app);
    }
    // The settings store lies inside the test directory, so it is closed before the directory is
    // removed.
    void TearDown() override {
        Director::instance().reset();
        Settings::instance().close();
        Files::instance().setSearchPaths(Files::defaultSearchPaths());
        Device::setLanguageOverride(std::nullopt);
        std::filesystem::remove_all(m_dir);
    }

    [[nodiscard]] AndroidGlue::StartSettings settings(Size frame = {540, 960}) const {
        return {{m_dir / "assets", m_dir / "more assets"}, m_dir / "files", "zh_CN", frame};
    }

    // Starts, then steps `count` display frames of 60 Hz.
    void startAndStep(int count = 1) {
        ASSERT_TRUE(glue.start(settings()));
        step(count);
    }
    // Moves the clock before the call, so m_now is the time of the latest frame afterwards and
    // tests can build later times from it.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            m_now += kFrame;
            glue.frame(m_now);
        }
    }
    // Swapping leaves the journal empty, so each check sees just what happened since the one
    // before.
    [[nodiscard]] std::vector<std::string> takeJournal() {
        std::vector<std::string> taken;
        taken.swap(app.journal);
        return taken;
    }

    std::filesystem::path m_dir;
    std::int64_t m_now = 5 * kSecond;
    JournalApp app;
    AndroidGlue glue;
};

// The second start passes the same directories and a new size. The launch count stays at 1 and the
// scene goes on running, so a remade activity does not restart the game.
TEST_F(AndroidGlueTest, TheFirstStartSetsUpTheAppAndALaterOneOnlyTakesTheNewSize) {
    ASSERT_TRUE(glue.start(settings()));
    EXPECT_TRUE(glue.started());
    EXPECT_EQ(app.launches, 1);
    const std::vector<std::filesystem::path> search = {m_dir / "assets", m_dir / "more assets"};
    EXPECT_EQ(Files::instance().searchPaths(), search);
    EXPECT_EQ(Files::instance().writableDirectory(), m_dir / "files");
    EXPECT_TRUE(Settings::instance().isOpen());
    EXPECT_EQ(Settings::instance().databaseFile(), m_dir / "files" / AndroidGlue::kStoreFile);
    EXPECT_EQ(Device::language(), Language::Chinese);
    EXPECT_EQ(Director::instance().frameSize(), (Size{540, 960}));

    // The activity made anew: the running game keeps going on the new surface.
    ASSERT_TRUE(glue.start(settings({1080, 1920})));
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(Director::instance().frameSize(), (Size{1080, 1920}));
    EXPECT_NE(Director::instance().runningScene(), nullptr);

    glue.surfaceChanged({1920, 1080});
    EXPECT_EQ(Director::instance().frameSize(), (Size{1920, 1080}));
    // A width of 0 and a height of -1 are each refused with one logged problem, and the last good
    // size stays in force.
    LogCapture logs;
    glue.surfaceChanged({0, 1080});
    EXPECT_FALSE(glue.start(settings({1080, -1})));
    EXPECT_EQ(Director::instance().frameSize(), (Size{1920, 1080}));
    EXPECT_EQ(logs.problems().size(), 2u);
}

TEST_F(AndroidGlueTest, AStartThatCannotWorkFailsWithALineAndTheNextOneTriesAgain) {
    struct Case {
        const char* what;
        AndroidGlue::StartSettings settings;
    };
    const Case cases[] = {
        {"no asset directory", {{}, m_dir / "files", "en", {540, 960}}},
        {"no writable directory", {{m_dir}, {}, "en", {540, 960}}},
        {"a surface without size", {{m_dir}, m_dir / "files", "en", {540, 0}}},
    };
    // These settings are turned down before the application is asked to launch, hence a launch
    // count of 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture logs;
        EXPECT_FALSE(glue.start(c.settings));
        EXPECT_EQ(logs.problems().size(), 1u);
        EXPECT_EQ(app.launches, 0);
    }

    // A store that cannot be opened: the writable directory is a file.
    std::filesystem::create_directories(m_dir);
    { std::ofstream(m_dir / "taken") << "not a directory"; }
    // The store is opened before the launch, so this failure too leaves the count at 0.
    EXPECT_FALSE(glue.start({{m_dir}, m_dir / "taken", "en", {540, 960}}));
    EXPECT_EQ(app.launches, 0);

    // An application that does not launch leaves the store closed.
    app.launchSucceeds = false;
    EXPECT_FALSE(glue.start(settings()));
    EXPECT_EQ(app.launches, 1);
    // The store was opened for this attempt and has to be closed again, so that the next start
    // begins from the same state as the first.
    EXPECT_FALSE(Settings::instance().isOpen());
    EXPECT_FALSE(glue.started());
    EXPECT_FALSE(glue.frame(m_now)) << "nothing steps before the game has started";

    app.launchSucceeds = true;
    EXPECT_TRUE(glue.start(settings()));
    EXPECT_EQ(app.launches, 2);
    EXPECT_TRUE(glue.started());

    // A glue that was never given an application has nothing to launch, however good its settings
    // are.
    AndroidGlue orphan;
    LogCapture logs;
    EXPECT_FALSE(orphan.start(settings()));
    EXPECT_EQ(logs.problems().size(), 1u);
}

// Times are counted in intervals from the first frame: steps come at 0, 1, 3, 4 and 604. The frame
// at 3.6 returns true because it delivers the waiting touch, yet adds no step, so the step at 4
// still measures a whole interval from 3. The last gap of 600 intervals is cut to 4.
TEST_F(AndroidGlueTest, FramesStepTheGameByTheDisplaysClock) {
    ASSERT_TRUE(glue.start(settings()));
    // The first frame steps one interval, then each steps the time since the last step.
    EXPECT_TRUE(glue.frame(m_now));
    EXPECT_TRUE(glue.frame(m_now + kFrame));
    EXPECT_TRUE(glue.frame(m_now + 3 * kFrame));
    // A 120 Hz display: every other frame comes too soon and is skipped, unless calls
    // waited for it.
    EXPECT_FALSE(glue.frame(m_now + 3 * kFrame + kFrame / 2));
    // The touch has to come from another thread to be queued; made here between frames, it would
    // reach the game at once and leave nothing for the next frame to deliver.
    std::thread([&] { glue.touchBegan(0, {1, 1}); }).join();
    EXPECT_TRUE(glue.frame(m_now + 3 * kFrame + kFrame * 6 / 10));
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"began 0 at 1,1"});
    EXPECT_TRUE(glue.frame(m_now + 4 * kFrame));
    // A long stall is not caught up.
    EXPECT_TRUE(glue.frame(m_now + 4 * kFrame + 10 * kSecond));
    ASSERT_EQ(app.steps.size(), 5u);
    const float interval = 1.0f / 60;
    EXPECT_FLOAT_EQ(app.steps[0], interval);
    EXPECT_NEAR(app.steps[1], interval, 1e-6);
    EXPECT_NEAR(app.steps[2], 2 * interval, 1e-6);
    EXPECT_NEAR(app.steps[3], interval, 1e-6);
    EXPECT_NEAR(app.steps[4], 4 * interval, 1e-6);
}

// The ids have a gap and the points lie on a surface narrower than the design, so neither
// renumbered ids nor points scaled to design units would pass. The batch of moves arrives as one
// call per touch, in its own order. No frame is stepped in between, as these calls are made on the
// game thread.
TEST_F(AndroidGlueTest, TouchesReachTheGameWithTheirIdsAndPoints) {
    startAndStep();
    glue.touchBegan(3, {100, 200});
    glue.touchBegan(7, {300, 400});
    glue.touchesMoved({{3, {110, 210}}, {7, {310, 410}}});
    glue.touchesCancelled({{7, {320, 420}}});
    glue.touchEnded(3, {120, 220});
    const std::vector<std::string> expected = {"began 3 at 100,200",     "began 7 at 300,400",
                                               "moved 3 at 110,210",     "moved 7 at 310,410",
                                               "cancelled 7 at 320,420", "ended 3 at 120,220"};
    EXPECT_EQ(takeJournal(), expected);
}

TEST_F(AndroidGlueTest, TheBackKeyReachesTheGameAndOtherKeysAreDropped) {
    startAndStep();
    glue.keyEvent(AndroidGlue::kAndroidBackKey, true);
    glue.keyEvent(AndroidGlue::kAndroidBackKey, false);
    // KEYCODE_ENDCALL is 6, the engine's own code of the back key: it must not pass as one.
    for (int other : {6, 24, 66}) {
        glue.keyEvent(other, true);
        glue.keyEvent(other, false);
    }
    const std::vector<std::string> expected = {"pressed key 6", "released key 6"};
    EXPECT_EQ(takeJournal(), expected);
}

TEST_F(AndroidGlueTest, PauseSendsTheGameAwayAndResumeBringsItBackWithoutTheTimeAway) {
    startAndStep(10);
    glue.touchBegan(1, {50, 60});
    app.journal.clear();

    // The second pause must add nothing. The finger still down is cancelled at its last point
    // before the application hears of the background, so the game is not left with a touch that
    // never ends.
    glue.pause();
    glue.pause();
    const std::vector<std::string> paused = {"cancelled 1 at 50,60", "background"};
    EXPECT_EQ(takeJournal(), paused);
    const double elapsed = Director::instance().elapsedTime();
    step(30);
    EXPECT_DOUBLE_EQ(Director::instance().elapsedTime(), elapsed) << "the game waits";

    app.steps.clear();
    // The display clock runs on while the game is away. The first step after the resume therefore
    // has to be one plain interval and not the gap since the last step.
    m_now += 60 * kSecond;
    glue.resume();
    glue.resume();
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"foreground"});
    step();
    ASSERT_EQ(app.steps.size(), 1u);
    EXPECT_FLOAT_EQ(app.steps[0], 1.0f / 60) << "a minute away is not stepped";

    // The first resume of an activity comes without a pause.
    AndroidGlue fresh;
    JournalApp other;
    fresh.setApplication(&other);
    // The director still runs the first glue's scene, so it is cleared before a second glue starts
    // on it.
    Director::instance().reset();
    ASSERT_TRUE(fresh.start(settings()));
    fresh.resume();
    fresh.frame(m_now);
    // A resume that no pause came before must not reach the application as a return to the
    // foreground.
    EXPECT_TRUE(other.journal.empty());
}

TEST_F(AndroidGlueTest, CallsFromOtherThreadsRunOnTheGameThreadAtTheNextFrame) {
    startAndStep();
    const std::thread::id game = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread service([&] {
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the call runs after the loop has ended.
            glue.runOnGameThread([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
        glue.touchBegan(2, {10, 10});
    });
    service.join();
    // The join shows that all the calls have been made, so empty lists here mean they are waiting,
    // not late. The queue holds four: three calls and one touch, since input shares it.
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(app.journal.empty());
    EXPECT_EQ(glue.waitingCount(), 4u);

    step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, game));
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"began 2 at 10,10"});
    EXPECT_EQ(glue.waitingCount(), 0u);

    // On the game thread between frames a call runs at once.
    bool ran = false;
    glue.runOnGameThread([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(AndroidGlueTest, NoCallRunsDuringAFrame) {
    startAndStep();
    std::atomic<bool> inFrame{false};
    std::vector<std::string> seen;
    // Builds a call that notes, when it runs and not when it is posted, whether a frame was in
    // progress. The name is copied because the closure outlives this function's parameter.
    auto call = [&](const char* name) {
        return
            [&, name] { seen.push_back(std::string(name) + (inFrame ? " inside" : " outside")); };
    };
    // A call made from inside the frame on the game thread (a host method answering at
    // once), and one from another thread while the frame runs.
    app.duringFrame = [&] {
        inFrame = true;
        glue.runOnGameThread(call("reentrant"));
        std::thread service([&] { glue.runOnGameThread(call("service")); });
        // Joining inside the frame also shows that posting does not wait for the game thread; if
        // it did, the two threads would wait for each other for good.
        service.join();
        EXPECT_TRUE(seen.empty());
        inFrame = false;
        app.duringFrame = nullptr;
    };
    step();
    // The calls do not run at the end of the frame that posted them either, but with the next one,
    // in the order in which they were posted.
    EXPECT_TRUE(seen.empty());
    step();
    EXPECT_EQ(seen, (std::vector<std::string>{"reentrant outside", "service outside"}));

    // What a waiting call posts waits for the frame after.
    std::thread service(
        [&] { glue.runOnGameThread([&] { glue.runOnGameThread(call("posted by a call")); }); });
    service.join();
    seen.clear();
    // This step runs the outer call, which posts the inner one. Although that happens on the game
    // thread, the inner call is queued rather than run at once, so calls that keep posting cannot
    // hold up a frame.
    step();
    EXPECT_TRUE(seen.empty());
    step();
    EXPECT_EQ(seen, std::vector<std::string>{"posted by a call outside"});
}

TEST_F(AndroidGlueTest, CallsBeforeTheStartWaitForItsFirstFrame) {
    bool ran = false;
    glue.runOnGameThread([&] { ran = true; });
    // A pause before the start is queued like any other call, which is why the background line
    // appears once the first frame has run.
    glue.pause();
    EXPECT_FALSE(glue.frame(m_now));
    EXPECT_FALSE(ran);
    ASSERT_TRUE(glue.start(settings()));
    // Starting does not empty the queue; the first frame does.
    EXPECT_FALSE(ran);
    step();
    EXPECT_TRUE(ran);
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"background"});
}

TEST_F(AndroidGlueTest, ThePictureIsTheFrameInStraightArgb) {
    std::vector<std::int32_t> picture(540 * 960);
    LogCapture logs;
    EXPECT_FALSE(glue.copyPicture(picture)) << "nothing is drawn before the start";
    startAndStep();
    ASSERT_TRUE(glue.copyPicture(picture));
    // Fully opaque red is alpha FF, red FF, green 00, blue 00. The cast is needed because a set
    // top alpha bit makes the signed value negative.
    for (std::int32_t colour : picture) {
        ASSERT_EQ(static_cast<std::uint32_t>(colour), 0xFFFF0000u);
    }
    // The buffer must hold exactly one value per surface pixel, so one too few is refused.
    // Together with the copy before the start that makes two logged problems.
    std::vector<std::int32_t> wrong(540 * 960 - 1);
    EXPECT_FALSE(glue.copyPicture(wrong));
    EXPECT_EQ(logs.problems().size(), 2u);

    glue.surfaceChanged({270, 480});
    std::vector<std::int32_t> smaller(270 * 480);
    // The buffer that fitted before is refused once the surface has changed, though no frame has
    // been stepped since. The last pixel of the smaller picture is red, so the panel reaches the
    // far corner at the new size as well.
    EXPECT_FALSE(glue.copyPicture(picture));
    ASSERT_TRUE(glue.copyPicture(smaller));
    EXPECT_EQ(static_cast<std::uint32_t>(smaller.back()), 0xFFFF0000u);
}

} // namespace
