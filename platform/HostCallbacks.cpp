/*
 * Host events enter the game here and go either to AdvUtil or to a named layer of the running
 * scene. Layers are looked up afresh for each event and cast to the interfaces of AdvTargets.h, so
 * a missing layer, or one of another type, leaves the event without effect. The banner event is
 * the one that schedules its work here instead of doing it at once.
 */
#include "platform/HostCallbacks.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/AdvTargets.h"
#include "platform/AdvUtil.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Callers pass the result straight to dynamic_cast, which keeps null as null, so one test covers
// no scene, no such layer and a layer of the wrong type.
engine::Node* runningLayer(std::string_view name) {
    engine::Scene* running = engine::Director::instance().runningScene();
    return running == nullptr ? nullptr : running->childByName(name);
}

// The height truncated to a whole number, as decimal text. The height comes from the host,
// so it is never cast to int: a value outside int's range would be undefined.
std::string truncatedText(float height) {
    // A finite float has at most 39 digits before the point, so sign and terminator fit too; 120.7
    // becomes "120".
    char text[64];
    // Adding 0 turns a truncated -0 into 0.
    std::snprintf(text, sizeof text, "%.0f", std::trunc(static_cast<double>(height)) + 0.0);
    return text;
}

} // namespace

void onRewardedVideoComplete() {
    AdvUtil::getRewardedVideoComplete();
}

void onRewardedVideoAdvLoaded() {
    if (auto* game = dynamic_cast<AdvGameTarget*>(runningLayer("GameScene"))) {
        game->showVideoBtn();
    }
}

void onRewardedVideoClose() {}

void onEnterAdvShowCompelete(const std::string& message) {
    AdvUtil::showEnterfullAdvBack(message);
}

void onBackkeyPressed() {
    if (engine::Director::instance().runningScene() == nullptr) {
        return;
    }
    // Card play is asked first and ends the search, so the map never gets a key that card play has
    // taken.
    if (auto* game = dynamic_cast<AdvGameTarget*>(runningLayer("GameScene"))) {
        game->onKeyPressedDoing();
        return;
    }
    if (auto* map = dynamic_cast<AdvMapTarget*>(runningLayer("SectionScene"))) {
        map->onKeyReleasedDoing();
    }
}

void onBannerShow(float height) {
    if (!std::isfinite(height)) {
        engine::logError("HostCallbacks", "BannerShow: the banner height is not a number; ignored");
        return;
    }
    engine::Scene* running = engine::Director::instance().runningScene();
    if (running == nullptr) {
        return;
    }
    using namespace engine::actions;
    running->runAction(
        sequence({delay(0.01f), call([height] {
                      // Looked up after the delay, so no layer pointer has to survive the wait;
                      // height is captured by value because onBannerShow has returned by then.
                      auto* map = dynamic_cast<AdvMapTarget*>(runningLayer("SectionScene"));
                      if (map == nullptr) {
                          return;
                      }
                      AdvUtil::showlog("BannerShow----------" + truncatedText(height));
                      map->updataBanner(height);
                  })}));
}
