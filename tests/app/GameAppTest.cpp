/*
 * Drives the application object as a host would: the entry point creates it, launch sizes the
 * design area and runs the loading scene, and the background and foreground calls stop and resume
 * the loop. The host's side of the advertisement is played by recorded calls and by calling the
 * completion callback directly. The app instance is global, so the fixture drops it in TearDown.
 */
#include "app/GameApp.h"

#include "app/LoadingScene.h"
#include "platform/HostCallbacks.h"
#include "startup/GameParts.h"
#include "tests/app/ShellFixture.h"

namespace {

struct ScreenCase {
    engine::Size frame;
    engine::Size design;
    // What a later square frame becomes: the fixed side keeps its length.
    engine::Size squareDesign;
};

class GameAppTest : public ShellTest {
protected:
    void TearDown() override {
        GameApp::destroyInstance();
        ShellTest::TearDown();
    }
};

TEST_F(GameAppTest, LaunchFitsTheDesignResolutionToTheScreen) {
    // Launch compares the frame with 9:16. For 1536 x 2048 the height is kept at 1280, a scale of
    // 2048 / 1280 = 1.6, and the width becomes 1536 / 1.6 = 960.
    const ScreenCase cases[] = {
        // Exactly 9:16 keeps the design width.
        {{1080, 1920}, {720, 1280}, {720, 720}},
        // Taller than 9:16: fixed width, a taller design.
        {{1440, 2960}, {720, 1480}, {720, 720}},
        // Wider than 9:16: fixed height, a wider design.
        {{1536, 2048}, {960, 1280}, {1280, 1280}},
    };
    for (const ScreenCase& screen : cases) {
        SCOPED_TRACE(::testing::Message() << screen.frame.width << " x " << screen.frame.height);
        startDriver({720, 1280});
        // Stats on and a 1/30 s interval are the opposite of what launch should leave, so the
        // checks below prove that it sets both.
        driver->director().setShowsStats(true);
        driver->director().setFrameInterval(1.0f / 30);
        GameApp* app = appEntryPoint();
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(app->launch(screen.frame));

        engine::Director& director = driver->director();
        EXPECT_FLOAT_EQ(director.designSize().width, screen.design.width);
        EXPECT_FLOAT_EQ(director.designSize().height, screen.design.height);
        EXPECT_FALSE(director.showsStats());
        EXPECT_FLOAT_EQ(director.frameInterval(), 1.0f / 60);
        ASSERT_NE(driver->runningScene(), nullptr);
        EXPECT_NE(driver->runningScene()->childByName("LoadingScene"), nullptr);

        // A resize after launch keeps the policy chosen there, so a square gives 720 x 720 with
        // fixed width but 1280 x 1280 with fixed height.
        director.setFrameSize({1000, 1000});
        EXPECT_FLOAT_EQ(director.designSize().width, screen.squareDesign.width);
        EXPECT_FLOAT_EQ(director.designSize().height, screen.squareDesign.height);
    }
}

TEST_F(GameAppTest, EntryPointLogsOnceAndKeepsOneInstance) {
    GameApp* first = appEntryPoint();
    EXPECT_EQ(logCount("main"), 1u);
    for (const LoggedLine& line : loggedLines()) {
        if (line.tag == "main") {
            EXPECT_EQ(line.level, engine::LogLevel::Debug) << line.message;
        }
    }
    EXPECT_EQ(GameApp::instance(), first);
    GameApp* second = appEntryPoint();
    EXPECT_EQ(logCount("main"), 2u);
    EXPECT_EQ(GameApp::instance(), second);
    GameApp::destroyInstance();
    EXPECT_EQ(GameApp::instance(), nullptr);
}

TEST_F(GameAppTest, BackgroundStopsLoadingAndTheClockUntilForeground) {
    GameApp* app = appEntryPoint();
    ASSERT_TRUE(app->launch({720, 1280}));
    auto* loading = layerOf<LoadingScene>(driver->runningScene(), "LoadingScene");
    ASSERT_NE(loading, nullptr);
    driver->stepFrames(10);
    const int loaded = loading->loadedCount();
    const float elapsed = loading->elapsed();

    app->enterBackground();
    EXPECT_FALSE(driver->director().isLoopRunning());
    // Steps taken while the loop is stopped must neither load nor add time. They are not made up
    // later: the first frame in the foreground loads exactly one item.
    driver->stepFrames(30);
    EXPECT_EQ(loading->loadedCount(), loaded);
    EXPECT_FLOAT_EQ(loading->elapsed(), elapsed);

    app->enterForeground();
    driver->stepFrames(1);
    EXPECT_EQ(loading->loadedCount(), loaded + 1);
    EXPECT_GT(loading->elapsed(), elapsed);
}

TEST_F(GameAppTest, FromLaunchThroughLoadingToTheMap) {
    recordHost(AdvUtil::kAdvertisementClass, "_showfullScreenAdv", "()V");
    // What the entry point does: the game's parts first, then the launch.
    registerGameParts();
    GameApp* app = appEntryPoint();
    ASSERT_TRUE(app->launch({1080, 1920}));
    EXPECT_TRUE(SceneFactory::hasMapFactory());
    // This comes after the check that registerGameParts set a map factory, and puts in a fake that
    // counts the maps built.
    registerFakeMap();
    engine::Scene* loadingScene = driver->runningScene();
    driver->advance(3.5f);
    EXPECT_EQ(hostCallCount("_showfullScreenAdv"), 0u);
    // Loading has ended within these frames, but the scene stays until the host reports that the
    // advertisement is over.
    driver->stepFrames(2);
    ASSERT_EQ(hostCallCount("_showfullScreenAdv"), 1u);
    EXPECT_EQ(driver->runningScene(), loadingScene);

    onEnterAdvShowCompelete("");
    driver->stepFrames(2);
    ASSERT_NE(driver->runningScene(), loadingScene);
    EXPECT_NE(driver->runningScene()->childByName("SectionScene"), nullptr);
    EXPECT_EQ(mapsBuilt, 1);
    // Levels can be started from here on.
    EXPECT_TRUE(SceneFactory::hasLevelFactory());
}

TEST_F(GameAppTest, ContextAsksForFullColourDepthAndStencil) {
    const GameApp::ContextAttributes attributes = GameApp::contextAttributes();
    // Just the total is checked, so any split adding up to 32 would pass.
    EXPECT_EQ(attributes.red + attributes.green + attributes.blue + attributes.alpha, 32);
    EXPECT_EQ(attributes.depth, 24);
    EXPECT_EQ(attributes.stencil, 8);
}

} // namespace
