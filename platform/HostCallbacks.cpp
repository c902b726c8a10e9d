#include "platform/HostCallbacks.h"

#include "app/BaseScene.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/AdvTargets.h"
#include "platform/AdvUtil.h"

#include <string>

namespace {

engine::Node* runningLayer(std::string_view name) {
    engine::Scene* running = engine::Director::instance().runningScene();
    return running == nullptr ? nullptr : running->childByName(name);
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
    if (auto* game = dynamic_cast<BaseScene*>(runningLayer("GameScene"))) {
        game->onKeyPressedDoing();
        return;
    }
    if (auto* map = dynamic_cast<AdvMapTarget*>(runningLayer("SectionScene"))) {
        map->onKeyReleasedDoing();
    }
}

void onBannerShow(float height) {
    engine::Scene* running = engine::Director::instance().runningScene();
    if (running == nullptr) {
        return;
    }
    using namespace engine::actions;
    running->runAction(sequence(
        {delay(0.01f), call([height] {
             auto* map = dynamic_cast<AdvMapTarget*>(runningLayer("SectionScene"));
             if (map == nullptr) {
                 return;
             }
             AdvUtil::showlog("BannerShow----------" + std::to_string(static_cast<int>(height)));
             map->updataBanner(height);
         })}));
}
