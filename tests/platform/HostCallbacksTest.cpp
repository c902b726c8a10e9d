/*
 * Calls the functions that the host calls back and checks which layer of the running scene reacts.
 * Card play, the map, the loading layer and an empty director can answer the same callback
 * differently, so a test picks its receiver by running a fake layer, with startDriver before a
 * further one. A video reward also depends on an earlier showRewardVideo, and the fakes record
 * what reaches them.
 */
#include "platform/HostCallbacks.h"

#include "progress/Coin.h"
#include "tests/app/ShellFixture.h"

#include <limits>

namespace {

class HostCallbacksTest : public ShellTest {
protected:
    // Gives the layer back with its own type so that a test can read the fake's records.
    template <class Layer> Layer* run(Layer* layer) {
        driver->director().runFirstScene(sceneWith(layer));
        return layer;
    }

    // Levels 2 to 14 of chapter 1 won with 3 stars each, but one star for 14: 37 stars.
    static void earnThirtySevenStars() {
        UserLevelData* levels = UserLevelData::getInstance();
        // Twelve levels with 3 stars make 36, and level 14 adds the last one.
        for (int level = 2; level <= 13; ++level) {
            levels->setLevelUnlock(level, 1000, 3, 0);
        }
        levels->setLevelUnlock(14, 1000, 1, 0);
        ASSERT_EQ(levels->getTotalStar(), 37);
    }

    static std::size_t videoEvents() {
        std::size_t n = 0;
        for (const MobClickCpp::Record& record : MobClickCpp::recorded()) {
            // A record with a label doesn't match. Records outlast startDriver, so a test with
            // several drivers sees the count go on rising.
            n += record.call == "event" && record.name == "videofinish" && !record.label ? 1 : 0;
        }
        return n;
    }
};

TEST_F(HostCallbacksTest, AWatchedVideoPaysInCardPlayByStars) {
    earnThirtySevenStars();
    FakeGameLayer* game = run(FakeGameLayer::create());
    const int gold = Coin::getGold();
    AdvUtil::showRewardVideo();
    onRewardedVideoComplete();
    EXPECT_EQ(Coin::getGold(), gold + 2370);
    EXPECT_EQ(game->coinUpdates, std::vector<bool>{true});
    // Card play is asked for the full-screen gold shower.
    EXPECT_EQ(game->coinShowers, 1);
    EXPECT_EQ(videoEvents(), 1u);
}

// The host reports each video once: a report with no video shown, or a second one for the
// same video, pays nothing and counts nothing.
TEST_F(HostCallbacksTest, AVideoReportPaysOnlyForAVideoShownAndOnlyOnce) {
    earnThirtySevenStars();
    FakeGameLayer* game = run(FakeGameLayer::create());
    const int gold = Coin::getGold();
    onRewardedVideoComplete();
    EXPECT_EQ(Coin::getGold(), gold) << "no video was shown";
    // showRewardVideo opens the claim and the first report uses it up, so the second of the two
    // reports finds none.
    AdvUtil::showRewardVideo();
    onRewardedVideoComplete();
    onRewardedVideoComplete();
    EXPECT_EQ(Coin::getGold(), gold + 2370) << "one video, one reward";
    EXPECT_EQ(game->coinUpdates, std::vector<bool>{true});
    EXPECT_EQ(videoEvents(), 1u);
}

TEST_F(HostCallbacksTest, AWatchedVideoOnTheMapGoesToTheMapAndWhileLoadingOnlyCounts) {
    FakeMapLayer* map = run(FakeMapLayer::create());
    const int gold = Coin::getGold();
    AdvUtil::showRewardVideo();
    onRewardedVideoComplete();
    // The map is told of the video and no gold is paid here, while the event is still counted.
    EXPECT_EQ(map->videoCompletes, 1);
    EXPECT_EQ(Coin::getGold(), gold);
    EXPECT_EQ(videoEvents(), 1u);

    startDriver({720, 1280});
    BaseScene* loading = BaseScene::create();
    // A plain layer under this name takes the part of the loading screen.
    loading->setName("LoadingScene");
    run(loading);
    AdvUtil::showRewardVideo();
    onRewardedVideoComplete();
    EXPECT_EQ(Coin::getGold(), gold);
    EXPECT_EQ(videoEvents(), 2u);
    EXPECT_EQ(audio->effectPlays("sound/coin1.mp3"), 0u);

    startDriver({720, 1280});
    AdvUtil::showRewardVideo();
    onRewardedVideoComplete();
    EXPECT_EQ(videoEvents(), 3u);

    // A closed video changes nothing.
    FakeGameLayer* game = run(FakeGameLayer::create());
    onRewardedVideoClose();
    EXPECT_EQ(Coin::getGold(), gold);
    EXPECT_TRUE(game->coinUpdates.empty());
}

TEST_F(HostCallbacksTest, ALoadedVideoShowsTheButtonInCardPlayOnly) {
    FakeMapLayer* map = run(FakeMapLayer::create());
    onRewardedVideoAdvLoaded();
    EXPECT_EQ(map->videoCompletes, 0);
    startDriver({720, 1280});
    FakeGameLayer* game = run(FakeGameLayer::create());
    onRewardedVideoAdvLoaded();
    EXPECT_EQ(game->videoButtons, 1);
}

TEST_F(HostCallbacksTest, TheBackKeyGoesToCardPlayThenTheMapElseNowhere) {
    onBackkeyPressed(); // nothing running

    engine::Scene* both = engine::Scene::create();
    FakeMapLayer* map = FakeMapLayer::create();
    FakeGameLayer* game = FakeGameLayer::create();
    // The map is added first, so card play gets the key by rank and not by its place among the
    // children.
    both->addChild(map);
    both->addChild(game);
    driver->director().runFirstScene(both);
    onBackkeyPressed();
    EXPECT_EQ(game->backKeys, 1);
    EXPECT_EQ(map->backKeys, 0);

    game->removeFromParent();
    onBackkeyPressed();
    EXPECT_EQ(map->backKeys, 1);

    map->removeFromParent();
    onBackkeyPressed();
    EXPECT_EQ(driver->runningScene(), both);
}

TEST_F(HostCallbacksTest, TheBannerReachesTheMapAFrameLaterWithALogLine) {
    recordHost(AdvUtil::kAppWallClass, "cclog", "(Ljava/lang/String;)V");
    FakeMapLayer* map = run(FakeMapLayer::create());
    onBannerShow(200.75f);
    EXPECT_TRUE(map->banners.empty());
    // 5 ms deliver nothing and 11 ms in all do, so the banner waits about 10 ms. The map then gets
    // the exact 200.75, while the log line carries 200, cut and not rounded to 201.
    driver->step(0.005f);
    EXPECT_TRUE(map->banners.empty());
    driver->step(0.006f);
    EXPECT_EQ(map->banners, std::vector<float>{200.75f});
    ASSERT_EQ(hostCalls.size(), 1u);
    const std::string line = hostCalls.front().arguments.at(0).asString();
    EXPECT_NE(line.find("BannerShow"), std::string::npos);
    EXPECT_NE(line.find("---"), std::string::npos);
    EXPECT_EQ(line.substr(line.size() - 3), "200");

    startDriver({720, 1280});
    hostCalls.clear();
    run(FakeGameLayer::create());
    onBannerShow(145);
    driver->stepFrames(3);
    EXPECT_TRUE(hostCalls.empty());
    startDriver({720, 1280});
    onBannerShow(145); // nothing running
}

TEST_F(HostCallbacksTest, TheBannerLogLineTruncatesAnyHostHeightAndRefusesNonNumbers) {
    struct HeightCase {
        float height;
        const char* logged; // nullptr: refused
    };
    // -0.5 is cut to 0 without a sign, and 3e9 is exact as a float, so its digits can be compared.
    // NaN and infinity have no whole part to show: the map isn't told, the host gets no line, and
    // one log entry is left instead.
    const HeightCase cases[] = {
        {145.9f, "145"},
        {-0.5f, "0"},
        {-3.7f, "-3"},
        // Far outside int's range: the line still shows the whole number.
        {3e9f, "3000000000"},
        {std::numeric_limits<float>::quiet_NaN(), nullptr},
        {std::numeric_limits<float>::infinity(), nullptr},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.height);
        // A new driver for each height, because run starts a first scene.
        startDriver({720, 1280});
        hostCalls.clear();
        testing_support::LogCapture::clear();
        recordHost(AdvUtil::kAppWallClass, "cclog", "(Ljava/lang/String;)V");
        FakeMapLayer* map = run(FakeMapLayer::create());
        onBannerShow(c.height);
        driver->stepFrames(2);
        if (c.logged == nullptr) {
            EXPECT_TRUE(map->banners.empty());
            EXPECT_TRUE(hostCalls.empty());
            EXPECT_EQ(logCount("HostCallbacks", "BannerShow"), 1u);
            continue;
        }
        ASSERT_EQ(hostCalls.size(), 1u);
        EXPECT_EQ(hostCalls.front().arguments.at(0).asString(),
                  std::string("BannerShow----------") + c.logged);
        EXPECT_EQ(map->banners, std::vector<float>{c.height});
    }
}

} // namespace
