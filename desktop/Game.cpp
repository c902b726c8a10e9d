/*
 * Connects the desktop program to the game's application object and scenes: launch, focus changes,
 * end, host callbacks and the direct opening of a level. launch registers the game's parts before
 * it asks for the application object, and the focus functions do nothing while that object is
 * absent. readyForLevel and openLevel work through the director and the scene factories; a caller
 * polls the first between frames and calls the second once it returns true.
 */
#include "desktop/Game.h"

#include "app/GameApp.h"
#include "app/LoadingScene.h"
#include "app/SceneFactory.h"
#include "desktop/NativeCallbacks.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/AdvUtil.h"
#include "platform/HostCallbacks.h"
#include "platform/RankCallbacks.h"
#include "progress/UserLevelData.h"
#include "startup/GameParts.h"

namespace desktop::game {

using engine::HostType;
using engine::HostValue;
using Arguments = std::span<const HostValue>;

// The lambdas index their arguments without checking the count, so a callback's type list and the
// indexes it uses must change together.
void addNativeCallbacks(NativeCallbacks& callbacks) {
    callbacks.add("AdvertisementFactory.RewardedVideoComplete", {},
                  [](Arguments) { onRewardedVideoComplete(); });
    callbacks.add("AdvertisementFactory.RewardedVideoAdvLoaded", {},
                  [](Arguments) { onRewardedVideoAdvLoaded(); });
    callbacks.add("AdvertisementFactory.RewardedVideoClose", {},
                  [](Arguments) { onRewardedVideoClose(); });
    callbacks.add("AdvertisementFactory.EnterAdvShowCompelete", {HostType::String},
                  [](Arguments a) { onEnterAdvShowCompelete(a[0].asString()); });
    callbacks.add("AppActivity.onBackkeyPressed", {}, [](Arguments) { onBackkeyPressed(); });
    callbacks.add("AppActivity.BannerShow", {HostType::Float},
                  [](Arguments a) { onBannerShow(a[0].asFloat()); });
    callbacks.add("RankGoogleServer.loginCallback", {HostType::String},
                  [](Arguments a) { onRankLoginCallback(a[0].asString()); });
    callbacks.add("RankGoogleServer.topReturn", {HostType::String, HostType::String},
                  [](Arguments a) { onRankTopReturn(a[0].asString(), a[1].asString()); });
    callbacks.add("RankGoogleServer.mySocreReturn", {HostType::String, HostType::String},
                  [](Arguments a) { onRankMySocreReturn(a[0].asString(), a[1].asString()); });
}

bool launch(std::string& error) {
    registerGameParts();
    GameApp* app = appEntryPoint();
    // A missing application object and a failed launch step give the same message.
    if (app == nullptr || !app->launch()) {
        error = "the application object did not launch";
        return false;
    }
    return true;
}

void enterBackground() {
    if (GameApp* app = GameApp::instance()) {
        app->enterBackground();
    }
}

void enterForeground() {
    if (GameApp* app = GameApp::instance()) {
        app->enterForeground();
    }
}

void end() {
    // A scene still waiting behind an advertisement belongs to the run that ends.
    AdvUtil::pushScene(nullptr);
    GameApp::destroyInstance();
    // A new process starts without the level progress held in memory; the next launch
    // (perhaps on another data directory) reads its own.
    UserLevelData::destroyInstance();
}

bool readyForLevel() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    // A scene change in progress counts as not ready, so a caller that waits for this does not
    // replace a scene halfway through its transition.
    if (scene == nullptr || engine::Director::instance().isInTransition()) {
        return false;
    }
    // The map is recognised by its node name alone, so that name must stay in step with the scene
    // that sets it.
    if (scene->childByName("SectionScene") != nullptr) {
        return true;
    }
    // Without a map the loading scene stays when it is done; with one, the map is on its way.
    auto* loading = dynamic_cast<LoadingScene*>(scene->childByName("LoadingScene"));
    // dynamic_cast passes null through, so one test covers both a missing child and one of another
    // type.
    return loading != nullptr && loading->isFinished() && !SceneFactory::hasMapFactory();
}

bool openLevel(int level, std::string& error) {
    // Checked before createLevel, so that a null scene below can be reported as a level that does
    // not exist.
    if (!SceneFactory::hasLevelFactory()) {
        error = "this build has no card-play scene";
        return false;
    }
    engine::Scene* scene = SceneFactory::createLevel(level);
    if (scene == nullptr) {
        error = "there is no level " + std::to_string(level);
        return false;
    }
    engine::Director::instance().replaceScene(scene);
    return true;
}

} // namespace desktop::game
