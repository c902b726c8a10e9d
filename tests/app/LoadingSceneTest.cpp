/*
 * Runs the loading scene in a headless driver and checks its pace, its preload order and its
 * hand-over to the map. The fixture supplies a fake map and a recorded advertisement call;
 * runLoading() starts the scene, and the tests then move time by stepping the driver. One asset is
 * loaded per step, and the scene finishes only when the items are through and more than 3.5 s have
 * passed. Finishing builds the map, which waits in AdvUtil until the host reports the
 * advertisement closed. Loaded assets are read back from the silent audio log, the layout cache
 * and the animation library.
 */
#include "app/LoadingScene.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/ui/LoadingBar.h"
#include "platform/HostCallbacks.h"
#include "progress/EveryDay.h"
#include "tests/app/ShellFixture.h"

#include <algorithm>

namespace {

// Adds to the shell fixture what the end of loading needs: a map to hand over to and a host method
// that records the request for the advertisement.
class LoadingSceneTest : public ShellTest {
protected:
    void SetUp() override {
        // The base comes first because it installs the host that recordHost() registers with.
        ShellTest::SetUp();
        recordHost(AdvUtil::kAdvertisementClass, "_showfullScreenAdv", "()V");
        registerFakeMap();
    }

    // Starts the scene and returns its layer, found by name and type. The result is null if the
    // child is missing or of another class, so tests check it before use. The pointer owns nothing
    // and is good only while the scene lives.
    LoadingScene* runLoading() {
        engine::Scene* scene = LoadingScene::createScene();
        driver->director().runFirstScene(scene);
        return layerOf<LoadingScene>(scene, "LoadingScene");
    }

    // The bar as the loading rule gives it after `frames` frames of dt.
    static float expectedPercent(int frames, float dt, int loaded) {
        // Summed frame by frame in float, because a running total rounds differently from frames *
        // dt in the last bits.
        float elapsed = 0;
        for (int i = 0; i < frames; ++i) {
            elapsed += dt;
        }
        // The time share reaches 100 at 3.5 s. Four frames of 0.0625 s give 0.25 s, so 25 / 3.5 =
        // 7.14.
        const double time = static_cast<double>(elapsed * 100.0f) / 3.5;
        // The item share counts against the 45 items. A count of 5 gives 11.11, and the final
        // count of 46 gives 102.2, which is why the result is capped at 100.
        const double items = loaded * 100.0 / 45;
        // The slower share wins: with 7.14 for time and 11.11 for items the bar stands at 7.14.
        return static_cast<float>(std::min(100.0, std::min(time, items)));
    }

    // Filters the whole audio log by kind and keeps the call order, so comparing the result with a
    // list also catches a wrong order or a path loaded twice. The log is not cleared between
    // calls; later results include the earlier ones.
    std::vector<std::string> preloaded(engine::SilentAudio::Call kind) const {
        std::vector<std::string> paths;
        for (const auto& call : audio->calls()) {
            if (call.call == kind) {
                paths.push_back(call.path);
            }
        }
        return paths;
    }
};

TEST_F(LoadingSceneTest, LoadsTheFortyFiveItemsOnePerFrameInListOrder) {
    LoadingScene* loading = runLoading();
    ASSERT_NE(loading, nullptr);
    // 1 music + 21 effects + 8 layouts + 15 animations = 45.
    EXPECT_EQ(loading->totalCount(), 45);
    EXPECT_EQ(loading->musicList().size(), 1u);
    EXPECT_EQ(loading->effectList().size(), 21u);
    EXPECT_EQ(loading->layoutList().size(), 8u);
    EXPECT_EQ(loading->animationList().size(), 15u);
    // The count starts at 1, before a frame has run, so it is one ahead of the number of items
    // loaded: 1 + n after n frames, up to 46.
    EXPECT_EQ(loading->loadedCount(), 1);
    ASSERT_NE(loading->progressBar(), nullptr);
    EXPECT_EQ(loading->progressBar()->percent(), 0);

    // Empties the cache after the scene is built, so that a layout read before this point cannot
    // satisfy the isCached() checks below.
    engine::LayoutReader::instance().clearCache();
    driver->step(0.1f);
    EXPECT_EQ(preloaded(engine::SilentAudio::Call::PreloadMusic),
              std::vector<std::string>{"sound/background.mp3"});
    EXPECT_TRUE(preloaded(engine::SilentAudio::Call::PreloadEffect).empty());

    // Frame 1 took the music, so these 21 frames take exactly the 21 effects and end just before
    // the first layout.
    driver->stepFrames(21);
    EXPECT_EQ(preloaded(engine::SilentAudio::Call::PreloadEffect), loading->effectList());
    EXPECT_EQ(loading->effectList().front(), "sound/btntouch.mp3");
    EXPECT_EQ(loading->effectList().back(), "sound/misspoker.mp3");
    EXPECT_FALSE(engine::LayoutReader::instance().isCached("GameUI/BonusDialog.csb"));

    // Layouts follow, one per frame, parsed into the reader's cache.
    for (std::size_t i = 0; i < loading->layoutList().size(); ++i) {
        driver->step();
        EXPECT_TRUE(engine::LayoutReader::instance().isCached(loading->layoutList()[i]))
            << loading->layoutList()[i];
        // The next layout must still be absent, which shows that a frame parses one layout and
        // does not run ahead. The last layout has no successor to look at.
        if (i + 1 < loading->layoutList().size()) {
            EXPECT_FALSE(engine::LayoutReader::instance().isCached(loading->layoutList()[i + 1]));
        }
    }
    // 1 + 21 + 8 = 30 frames have run, and the count is one ahead of them.
    EXPECT_EQ(loading->loadedCount(), 31);

    // Fourteen of the fifteen animations, which leaves the count on the last item: 31 + 14 = 45.
    driver->stepFrames(14);
    EXPECT_EQ(loading->loadedCount(), 45);
    driver->step();
    EXPECT_EQ(loading->loadedCount(), 46);
    EXPECT_EQ(loading->animationList().front(), "animation/shenglixingxingliangbai.csb");
    EXPECT_EQ(loading->animationList()[9], "animal/shibaipaisanfei3/shibaipaisanfei3.csb");
    // Nothing more is loaded, nothing is counted twice.
    driver->stepFrames(5);
    EXPECT_EQ(loading->loadedCount(), 46);
    // One music and 21 effect preloads. An exact total also shows that loading plays no sound and
    // that the extra frames added nothing.
    EXPECT_EQ(audio->calls().size(), 22u);
}

// Checks the order item by item against a list written out here, not against the scene's own
// lists, so a change to those lists shows up as a failure. Adding, removing or moving an asset
// means changing this table too.
TEST_F(LoadingSceneTest, EachFrameLoadsTheNextAssetOfTheGamesFixedPreloadOrder) {
    enum class Kind { Music, Effect, Layout, Animation };
    struct Item {
        Kind kind;
        const char* path;
    };
    const Item order[] = {
        {Kind::Music, "sound/background.mp3"},
        {Kind::Effect, "sound/btntouch.mp3"},
        {Kind::Effect, "sound/coin.mp3"},
        {Kind::Effect, "sound/dialog.mp3"},
        {Kind::Effect, "sound/gameover.mp3"},
        {Kind::Effect, "sound/gamestart.mp3"},
        {Kind::Effect, "sound/gamewin.mp3"},
        {Kind::Effect, "sound/win_star1.mp3"},
        {Kind::Effect, "sound/win_star2.mp3"},
        {Kind::Effect, "sound/win_star3.mp3"},
        {Kind::Effect, "sound/spin.mp3"},
        {Kind::Effect, "sound/getreward.mp3"},
        {Kind::Effect, "sound/remainpokercoin.mp3"},
        {Kind::Effect, "sound/receivetaskaward.mp3"},
        {Kind::Effect, "sound/errorpoker.mp3"},
        {Kind::Effect, "sound/openpoker.mp3"},
        {Kind::Effect, "sound/collectpoker.mp3"},
        {Kind::Effect, "sound/wildpoker.mp3"},
        {Kind::Effect, "sound/startpoker.mp3"},
        {Kind::Effect, "sound/openpokerown.mp3"},
        {Kind::Effect, "sound/buypoker.mp3"},
        {Kind::Effect, "sound/misspoker.mp3"},
        {Kind::Layout, "GameUI/BonusDialog.csb"},
        {Kind::Layout, "GameUI/DailyDialog.csb"},
        {Kind::Layout, "GameUI/FailDialog.csb"},
        {Kind::Layout, "GameUI/LoadingScene.csb"},
        {Kind::Layout, "GameUI/SectionScene.csb"},
        {Kind::Layout, "GameUI/StartDialog.csb"},
        {Kind::Layout, "GameUI/WinDialog.csb"},
        {Kind::Layout, "GameUI/GameScene.csb"},
        {Kind::Animation, "animation/shenglixingxingliangbai.csb"},
        {Kind::Animation, "animation/zhuanpan.csb"},
        {Kind::Animation, "animation/yanhuabaozha.csb"},
        {Kind::Animation, "animation/bailydonghua/bailydonghua.csb"},
        {Kind::Animation, "animation/fantisticdonghua/fantisticdonghua.csb"},
        {Kind::Animation, "animation/hourlydonghua/hourlydonghua.csb"},
        {Kind::Animation, "animation/trydonghua/trydonghua.csb"},
        {Kind::Animation, "animation/1yunwu/1yunwu.csb"},
        {Kind::Animation, "animation/xiangzidonghua/xiangzi.csb"},
        {Kind::Animation, "animal/shibaipaisanfei3/shibaipaisanfei3.csb"},
        {Kind::Animation, "animal/shuzhichuodonghua/shuzhichuodonghua.csb"},
        {Kind::Animation, "animal/jinbidiaoluo/jinbidiaoluo.csb"},
        {Kind::Animation, "animation/danqianlinqu_coco/danqianlinqu_coco.csb"},
        {Kind::Animation, "animal/zhuye_shoushi_coco/zhuye_shoushi_coco.csb"},
        {Kind::Animation, "animal/pai_wannengpai_coco/pai_wannengpai_coco.csb"},
    };
    // Registrations from earlier work in the same process would make the "not yet registered"
    // checks below fail, so the library is emptied before the scene starts.
    engine::AnimationLibrary::instance().removeAll();
    LoadingScene* loading = runLoading();
    ASSERT_NE(loading, nullptr);
    // Cleared only after the scene is up, since the checks below need each listed layout to be
    // absent until its own frame.
    engine::LayoutReader::instance().clearCache();
    EXPECT_EQ(loading->totalCount(), static_cast<int>(std::size(order)));

    // Sound calls expected so far. It grows only on sound items, so it stays at 22 through the
    // layouts and animations.
    std::size_t sounds = 0;
    for (const Item& item : order) {
        SCOPED_TRACE(item.path);
        // Both states are read before the step; comparing them with the state afterwards pins the
        // load to this very frame.
        const bool layoutBefore = engine::LayoutReader::instance().isCached(item.path);
        const bool animationBefore = engine::AnimationLibrary::instance().isRegistered(item.path);
        driver->step();
        switch (item.kind) {
        case Kind::Music:
        case Kind::Effect: {
            // Must stop the test on failure, because back() needs a call to be there.
            ASSERT_EQ(audio->calls().size(), sounds + 1);
            const auto& call = audio->calls().back();
            EXPECT_EQ(call.call, item.kind == Kind::Music
                                     ? engine::SilentAudio::Call::PreloadMusic
                                     : engine::SilentAudio::Call::PreloadEffect);
            EXPECT_EQ(call.path, item.path);
            ++sounds;
            break;
        }
        case Kind::Layout:
            EXPECT_FALSE(layoutBefore);
            EXPECT_TRUE(engine::LayoutReader::instance().isCached(item.path));
            break;
        case Kind::Animation:
            EXPECT_FALSE(animationBefore);
            EXPECT_TRUE(engine::AnimationLibrary::instance().isRegistered(item.path));
            break;
        }
        // For a sound item this repeats the total after the increment; for a layout or animation
        // it shows that the frame made no audio call.
        EXPECT_EQ(audio->calls().size(), sounds);
    }
    EXPECT_EQ(loading->loadedCount(), 46);
}

TEST_F(LoadingSceneTest, OnAFastDeviceTheBarFollowsTimeAndTheMapWaitsForThreeAndAHalfSeconds) {
    // 1/16 s frames add up exactly: 3.5 s is frame 56, the first frame past it is 57.
    const float dt = 0.0625f;
    LoadingScene* loading = runLoading();
    ASSERT_NE(loading, nullptr);
    // The items are through at frame 45, after 2.8125 s, so from there on time alone holds the map
    // back.
    for (int frame = 1; frame <= 56; ++frame) {
        driver->step(dt);
        ASSERT_FLOAT_EQ(loading->progressBar()->percent(),
                        expectedPercent(frame, dt, loading->loadedCount()))
            << "frame " << frame;
        ASSERT_EQ(AdvUtil::pendingScene(), nullptr) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(loading->progressBar()->percent(), 100);
    EXPECT_EQ(loading->loadedCount(), 46);
    // At exactly 3.5 s the bar is full but the scene is not finished: the time has to be exceeded,
    // not just reached.
    EXPECT_FALSE(loading->isFinished());

    // Frame 57 brings the total to 3.5625 s. The map is built in this frame, while the
    // advertisement is not yet requested.
    driver->step(dt);
    EXPECT_TRUE(loading->isFinished());
    ASSERT_NE(AdvUtil::pendingScene(), nullptr);
    EXPECT_EQ(mapsBuilt, 1);
    EXPECT_EQ(hostCallCount("_showfullScreenAdv"), 0u);

    // The layer fades out, then the advertisement is asked for, once.
    driver->step(dt);
    EXPECT_EQ(loading->opacity(), 0);
    EXPECT_EQ(hostCallCount("_showfullScreenAdv"), 1u);
    driver->stepFrames(30);
    EXPECT_EQ(hostCallCount("_showfullScreenAdv"), 1u);
    // The 30 further frames must not run the finish again, which would build a second map.
    EXPECT_EQ(mapsBuilt, 1);
    // The loading scene stays until the host reports the advertisement closed.
    EXPECT_NE(driver->runningScene()->childByName("LoadingScene"), nullptr);
}

TEST_F(LoadingSceneTest, OnASlowDeviceTheBarFollowsItemsAndTheMapComesWithTheLastItem) {
    const float dt = 0.125f;
    LoadingScene* loading = runLoading();
    ASSERT_NE(loading, nullptr);
    for (int frame = 1; frame <= 44; ++frame) {
        driver->step(dt);
        // The count is passed as frame + 1 instead of being read from the scene, so this also
        // checks the one-item-per-frame pace.
        const float expected = expectedPercent(frame, dt, frame + 1);
        ASSERT_FLOAT_EQ(loading->progressBar()->percent(), expected) << "frame " << frame;
        // By frame 4 time gives 0.5 s, or 14.29, and five items give 11.11, so the items decide.
        // In frame 1 it is the other way round: 3.57 for time against 4.44 for items.
        if (frame >= 4) {
            // Past 3.5 s of frames the items are the slower share.
            ASSERT_FLOAT_EQ(expected, static_cast<float>((frame + 1) * 100.0 / 45));
        }
        // Even at frame 44 there is no map. The bar is already at 100 there, with a count of 45
        // and 5.5 s gone, but the last item is still to come.
        ASSERT_EQ(AdvUtil::pendingScene(), nullptr) << "frame " << frame;
    }
    driver->step(dt);
    EXPECT_EQ(loading->loadedCount(), 46);
    EXPECT_TRUE(loading->isFinished());
    EXPECT_NE(AdvUtil::pendingScene(), nullptr);
    // The item share is above 100 now; the bar stops at 100.
    EXPECT_FLOAT_EQ(loading->progressBar()->percent(), 100);
}

TEST_F(LoadingSceneTest, TheMapReplacesTheLoadingSceneWhenTheAdvertisementCloses) {
    LoadingScene* loading = runLoading();
    ASSERT_NE(loading, nullptr);
    // Long enough to pass both gates, the 3.5 s and the 45 items, and to get through the fade to
    // the advertisement request.
    driver->advance(4.0f);
    ASSERT_EQ(hostCallCount("_showfullScreenAdv"), 1u);
    // Kept so that the scene shown later can be compared with this one: the waiting map itself
    // must appear, not a newly built one.
    engine::Scene* map = AdvUtil::pendingScene();
    ASSERT_NE(map, nullptr);

    // Plays the host's part by reporting the advertisement closed; without this call the loading
    // scene would stay.
    onEnterAdvShowCompelete("");
    driver->stepFrames(3);
    EXPECT_EQ(driver->runningScene(), map);
    EXPECT_NE(map->childByName("SectionScene"), nullptr);
    // The waiting slot is emptied once the map runs, so the same scene cannot be shown a second
    // time.
    EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
}

TEST_F(LoadingSceneTest, WithoutAMapTheLoadingSceneStaysAndSaysWhy) {
    // Takes back the fake map that SetUp() registered. It has to happen before loading ends, which
    // is when the factory is used.
    SceneFactory::setMapFactory({});
    LoadingScene* loading = runLoading();
    driver->advance(4.0f);
    EXPECT_TRUE(loading->isFinished());
    EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
    // With no map to follow, the finish stops early: no advertisement, no fade, and one log line
    // giving the reason.
    EXPECT_EQ(hostCallCount("_showfullScreenAdv"), 0u);
    EXPECT_EQ(logCount("SceneFactory", "no map scene"), 1u);
    EXPECT_EQ(driver->runningScene()->childByName("LoadingScene"), loading);
    EXPECT_EQ(loading->opacity(), 255);
}

TEST_F(LoadingSceneTest, TheBackKeyDoesNothingWhileLoading) {
    LoadingScene* loading = runLoading();
    // Called directly to show that this scene adds no key listener even when asked to.
    loading->add_key_event();
    EXPECT_EQ(driver->director().keyDispatcher().listenerCount(), 0u);
    driver->stepFrames(5);
    // The key arrives by both routes, through the driver's key event and through the host's
    // callback.
    driver->pressKey(engine::KeyCode::Back);
    onBackkeyPressed();
    driver->stepFrames(5);
    EXPECT_EQ(driver->runningScene()->childByName("LoadingScene"), loading);
    // 1 + 5 + 5: the key neither paused loading nor made it skip an item.
    EXPECT_EQ(loading->loadedCount(), 11);
    EXPECT_TRUE(hostCalls.empty());
}

TEST_F(LoadingSceneTest, BringsTheStoresInAndMarksTheFirstStartOfADay) {
    // 2026-03-10 12:00 local time.
    std::tm noon{};
    // std::tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026.
    noon.tm_year = 126;
    noon.tm_mon = 2;
    noon.tm_mday = 10;
    noon.tm_hour = 12;
    // A negative value lets mktime() work out whether daylight saving time applies.
    noon.tm_isdst = -1;
    // mktime() gives seconds and the clock override takes milliseconds. Starting at noon keeps day
    // + 24 h on the next calendar day even if the clocks change by an hour in between.
    const std::int64_t day = static_cast<std::int64_t>(std::mktime(&noon)) * 1000;
    engine::Clock::setOverrideMillis(day);
    // Asked under the fixed clock and before loading, so that the run below is not the first start
    // of that day.
    ASSERT_GT(EveryDay::getLoginDay(), 0);
    // Starts from false, so the true at the end of the test has to come from the second run.
    UserData::getInstance()->setFirstLoginToday(false);
    // Dropped so that the level data checked below belongs to an instance created after this
    // point.
    UserLevelData::destroyInstance();

    // The same day again: not a first start.
    runLoading();
    EXPECT_FALSE(UserData::getInstance()->getFirstLoginToday());
    EXPECT_TRUE(UserLevelData::getInstance()->isLevelUnlock(1));
    EXPECT_NE(swCsvMgr::inst, nullptr);

    // The next day it is.
    startDriver({720, 1280});
    engine::Clock::setOverrideMillis(day + 24LL * 3600 * 1000);
    runLoading();
    EXPECT_TRUE(UserData::getInstance()->getFirstLoginToday());
}

} // namespace
