/*
 * Checks both directions of the link with the host. Outgoing AdvUtil calls are matched by class,
 * method and signature and end up in hostCalls; the incoming onEnterAdvShowCompelete puts the
 * pending scene on screen. The usual order is pushScene, then a show call that fades the screen
 * and asks the host a frame later, then the completion, which uses the pending scene up. That
 * scene is held between these calls, so the tests follow its reference count as well.
 */
#include "platform/AdvUtil.h"

#include "platform/HostCallbacks.h"
#include "tests/app/ShellFixture.h"

#include <functional>

namespace {

class AdvUtilTest : public ShellTest {
protected:
    engine::Scene* runLayer(engine::Node* layer) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        driver->director().runFirstScene(scene);
        return scene;
    }
};

struct HostCallCase {
    const char* what;
    std::function<void()> call;
    const char* className;
    const char* method;
    const char* signature;
};

TEST_F(AdvUtilTest, EveryCallReachesItsHostMethod) {
    const HostCallCase cases[] = {
        {"load video", [] { AdvUtil::loadRewardedVideoAd(); }, AdvUtil::kAdvertisementClass,
         "_loadRewardedVideoAd", "()V"},
        {"show video", [] { AdvUtil::showRewardVideo(); }, AdvUtil::kAdvertisementClass,
         "_showRewardAdv", "()V"},
        {"exit", [] { AdvUtil::showExitRate(); }, AdvUtil::kAdvertisementClass, "_showExitAdv",
         "()V"},
        {"banner", [] { AdvUtil::updateBanner(); }, AdvUtil::kActivityClass, "_updateBanner",
         "()V"},
        {"app wall", [] { AdvUtil::showAppWall(); }, AdvUtil::kAppWallClass, "IntentActivity",
         "()V"},
        {"log", [] { AdvUtil::showlog("hello host"); }, AdvUtil::kAppWallClass, "cclog",
         "(Ljava/lang/String;)V"},
    };
    for (const HostCallCase& c : cases) {
        SCOPED_TRACE(c.what);
        hostCalls.clear();
        recordHost(c.className, c.method, c.signature);
        c.call();
        ASSERT_EQ(hostCalls.size(), 1u);
        EXPECT_EQ(hostCalls.front().method, c.method);
    }
    EXPECT_EQ(hostCalls.front().arguments.at(0).asString(), "hello host");

    recordHost(AdvUtil::kAdvertisementClass, "isRewardAdvLoad", "()Z", engine::HostValue(true));
    EXPECT_TRUE(AdvUtil::isRewardVideoLoad());
    recordHost(AdvUtil::kAdvertisementClass, "isRewardAdvLoad", "()Z", engine::HostValue(false));
    EXPECT_FALSE(AdvUtil::isRewardVideoLoad());
    recordHost(AdvUtil::kAppWallClass, "getNum", "()I", engine::HostValue(6));
    EXPECT_EQ(AdvUtil::getAppNum(), 6);
}

TEST_F(AdvUtilTest, AHostWithoutTheMethodsAnswersFalseAndZeroAndIsLogged) {
    testing_support::LogCapture::clear();
    EXPECT_FALSE(AdvUtil::isRewardVideoLoad());
    EXPECT_EQ(AdvUtil::getAppNum(), 0);
    AdvUtil::showAppWall();
    AdvUtil::showlog("lost");
    // getAppNum, showAppWall and showlog each miss a method of the app wall class, which makes
    // three lines; the video query misses one of another class and isn't counted.
    std::size_t appWallLines = 0;
    for (const LoggedLine& line : loggedLines()) {
        appWallLines += line.message.find("AppWall_SDK") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(appWallLines, 3u);
    // A method with the right name but another signature is not the same method.
    recordHost(AdvUtil::kAppWallClass, "getNum", "()Z", engine::HostValue(true));
    EXPECT_EQ(AdvUtil::getAppNum(), 0);
    EXPECT_TRUE(hostCalls.empty());
}

TEST_F(AdvUtilTest, ThePendingSceneIsHeldOnceAndASecondHandOverReplacesIt) {
    runLayer(BaseScene::create());
    engine::Ref<engine::Scene> first(engine::Scene::create());
    engine::Ref<engine::Scene> second(engine::Scene::create());
    // A frame must pass so that the creation reference is released; then the test's own Ref is the
    // single holder and the counts below start from 1.
    driver->step();
    ASSERT_EQ(first->referenceCount(), 1);

    AdvUtil::pushScene(first.get());
    EXPECT_EQ(AdvUtil::pendingScene(), first.get());
    EXPECT_EQ(first->referenceCount(), 2);
    // Handing over the same scene again must not add a second hold, which would keep it alive
    // after the change.
    AdvUtil::pushScene(first.get());
    EXPECT_EQ(first->referenceCount(), 2);

    AdvUtil::pushScene(second.get());
    EXPECT_EQ(AdvUtil::pendingScene(), second.get());
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_EQ(second->referenceCount(), 2);

    onEnterAdvShowCompelete("ignored");
    driver->stepFrames(2);
    EXPECT_EQ(driver->runningScene(), second.get());
    EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
    // Held by the director and this test only.
    EXPECT_EQ(second->referenceCount(), 2);
    EXPECT_FALSE(first->isRunning());
}

TEST_F(AdvUtilTest, CompletionWithNothingPendingOrNothingRunningDoesNothing) {
    engine::Scene* running = runLayer(BaseScene::create());
    onEnterAdvShowCompelete("");
    // An action count of 0 shows that no change was scheduled on the running scene.
    EXPECT_EQ(running->runningActionCount(), 0u);
    driver->stepFrames(3);
    EXPECT_EQ(driver->runningScene(), running);

    // A completed change, then a second completion.
    engine::Scene* next = sceneWith(BaseScene::create());
    AdvUtil::pushScene(next);
    onEnterAdvShowCompelete("");
    driver->stepFrames(2);
    ASSERT_EQ(driver->runningScene(), next);
    onEnterAdvShowCompelete("");
    EXPECT_EQ(next->runningActionCount(), 0u);
    driver->stepFrames(3);
    EXPECT_EQ(driver->runningScene(), next);

    // Two completions for one hand-over change the scene once.
    engine::Scene* third = sceneWith(BaseScene::create());
    AdvUtil::pushScene(third);
    onEnterAdvShowCompelete("");
    onEnterAdvShowCompelete("");
    driver->stepFrames(3);
    EXPECT_EQ(driver->runningScene(), third);
    EXPECT_EQ(AdvUtil::pendingScene(), nullptr);

    // No scene running: the pending one waits.
    startDriver({720, 1280});
    engine::Ref<engine::Scene> waiting(engine::Scene::create());
    AdvUtil::pushScene(waiting.get());
    onEnterAdvShowCompelete("");
    driver->stepFrames(2);
    EXPECT_EQ(AdvUtil::pendingScene(), waiting.get());
    EXPECT_EQ(driver->runningScene(), nullptr);
}

TEST_F(AdvUtilTest, TheScreenFadesThenAsksAndStaysFadedUntilTheHostCompletes) {
    recordHost(AdvUtil::kAdvertisementClass, "_showEnterfullAdv", "(Ljava/lang/String;)V");
    BaseScene* layer = BaseScene::create();
    engine::Scene* running = runLayer(layer);
    ASSERT_TRUE(layer->sceneInit("app/Dialog.csb"));
    engine::Node* deep = driver->find("btn_close");
    ASSERT_NE(deep, nullptr);
    // With cascading off, a child would stay visible while its scene fades. It is switched off at
    // two depths to show that the call reaches the layer as well as a node deep inside it.
    deep->setCascadesOpacity(false);
    layer->setCascadesOpacity(false);

    engine::Ref<engine::Scene> next(sceneWith(BaseScene::create()));
    AdvUtil::pushScene(next.get());
    AdvUtil::showEnterfullAdv(running);
    EXPECT_TRUE(deep->cascadesOpacity());
    EXPECT_TRUE(layer->cascadesOpacity());
    EXPECT_TRUE(hostCalls.empty());

    driver->step();
    EXPECT_EQ(running->opacity(), 0);
    EXPECT_EQ(deep->displayedOpacity(), 0);
    ASSERT_EQ(hostCallCount("_showEnterfullAdv"), 1u);
    EXPECT_EQ(hostCalls.front().arguments.at(0).asString(), "");

    // Five seconds without an answer change nothing: no timeout brings the next scene in, and the
    // host isn't asked twice.
    driver->advance(5.0f);
    EXPECT_EQ(driver->runningScene(), running);
    EXPECT_EQ(running->opacity(), 0);
    EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 1u);

    // 0.01 s after the completion the new scene replaces the old one, without a fade.
    onEnterAdvShowCompelete("");
    // 5 ms and 4 ms make 9 ms, still short of the delay; 2 ms more make 11 ms and pass it, and the
    // last step gives the director a frame to make the change.
    driver->step(0.005f);
    driver->step(0.004f);
    EXPECT_EQ(driver->runningScene(), running);
    driver->step(0.002f);
    driver->step(0.001f);
    EXPECT_EQ(driver->runningScene(), next.get());
    EXPECT_FALSE(driver->director().isInTransition());
    EXPECT_EQ(next->opacity(), 255);
}

TEST_F(AdvUtilTest, TheStartUpAdvertisementFadesTheLoadingLayer) {
    recordHost(AdvUtil::kAdvertisementClass, "_showfullScreenAdv", "()V");
    BaseScene* layer = BaseScene::create();
    engine::Scene* running = runLayer(layer);
    AdvUtil::pushScene(sceneWith(BaseScene::create()));
    AdvUtil::showFullAdv(layer);
    driver->step();
    // Here the layer that was passed in fades and the scene around it keeps its opacity, whereas
    // the test above passes the scene itself.
    EXPECT_EQ(layer->opacity(), 0);
    EXPECT_EQ(running->opacity(), 255);
    EXPECT_EQ(hostCallCount("_showfullScreenAdv"), 1u);
}

TEST_F(AdvUtilTest, TheBannerIsTallerOnScreensLongerThanOnePointEight) {
    struct BannerCase {
        engine::Size frame;
        int height;
    };
    // The ratio is height over width, and 1.8 itself still counts as short: 1800 / 1000 gives 145,
    // while 1945 / 1080 is about 1.801 and gives 200. A 1536 x 2048 screen has 1.33 and stays at
    // 145.
    const BannerCase cases[] = {
        {{1080, 1920}, 145}, {{1080, 2160}, 200}, {{1000, 1800}, 145},
        {{1440, 2960}, 200}, {{1536, 2048}, 145}, {{1080, 1945}, 200},
    };
    for (const BannerCase& c : cases) {
        driver->director().setFrameSize(c.frame);
        EXPECT_EQ(AdvUtil::getBannerHeight(), c.height) << c.frame.width << " x " << c.frame.height;
    }
}

} // namespace
