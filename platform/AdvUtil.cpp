#include "platform/AdvUtil.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Panel.h"
#include "kits/MobClickCpp.h"
#include "platform/AdvTargets.h"
#include "progress/Coin.h"
#include "progress/StarGold.h"
#include "progress/UserLevelData.h"

#include <limits>
#include <string>

using engine::HostBridge;

namespace {

engine::Ref<engine::Scene>& pendingSlot() {
    static engine::Ref<engine::Scene> slot;
    return slot;
}

// A rewarded video the game asked the host to show and that has not paid yet.
bool g_videoShowing = false;

void cascadeOpacityDown(engine::Node& node) {
    node.setCascadesOpacity(true);
    for (engine::Node* child : node.children()) {
        cascadeOpacityDown(*child);
    }
}

// Lays a touch-swallowing cover over the running scene while a scene is pending: what the
// screen shows until the change must take no taps, or a second Play would pay again and
// count a second game for the one level. The cover goes with the scene it covers.
void coverRunningScene() {
    engine::Scene* running = engine::Director::instance().runningScene();
    if (!pendingSlot() || running == nullptr ||
        running->childByName(AdvUtil::kPendingCover) != nullptr) {
        return;
    }
    engine::Panel* cover = engine::Panel::create(engine::Director::instance().visibleSize());
    cover->setName(AdvUtil::kPendingCover);
    cover->setTouchEnabled(true);
    running->addChild(cover, std::numeric_limits<int>::max());
}

// Fades node's whole subtree out at once, then makes the request.
void fadeThenRequest(engine::Node* node, std::function<void()> request) {
    coverRunningScene();
    if (node == nullptr) {
        engine::logError("AdvUtil", "no node to fade before the advertisement; asking at once");
        request();
        return;
    }
    cascadeOpacityDown(*node);
    using namespace engine::actions;
    node->runAction(sequence({fadeOut(0.01f), call(std::move(request))}));
}

void replaceWithPending() {
    engine::Ref<engine::Scene> next = pendingSlot();
    if (!next) {
        return;
    }
    pendingSlot().reset();
    engine::Director::instance().replaceScene(next.get());
}

} // namespace

void AdvUtil::showFullAdv(engine::Node* node) {
    fadeThenRequest(node,
                    [] { HostBridge::callVoid(kAdvertisementClass, "_showfullScreenAdv", "()V"); });
}

void AdvUtil::showEnterfullAdv(engine::Node* node) {
    fadeThenRequest(node, [] {
        HostBridge::callVoid(kAdvertisementClass, "_showEnterfullAdv", "(Ljava/lang/String;)V",
                             {engine::HostValue(std::string())});
    });
}

void AdvUtil::loadRewardedVideoAd() {
    HostBridge::callVoid(kAdvertisementClass, "_loadRewardedVideoAd", "()V");
}

bool AdvUtil::isRewardVideoLoad() {
    return HostBridge::callBool(kAdvertisementClass, "isRewardAdvLoad", "()Z");
}

void AdvUtil::showRewardVideo() {
    g_videoShowing = true;
    HostBridge::callVoid(kAdvertisementClass, "_showRewardAdv", "()V");
}

void AdvUtil::showExitRate() {
    HostBridge::callVoid(kAdvertisementClass, "_showExitAdv", "()V");
}

void AdvUtil::updateBanner() {
    HostBridge::callVoid(kActivityClass, "_updateBanner", "()V");
}

void AdvUtil::showAppWall() {
    HostBridge::callVoid(kAppWallClass, "IntentActivity", "()V");
}

int AdvUtil::getAppNum() {
    return HostBridge::callInt(kAppWallClass, "getNum", "()I");
}

void AdvUtil::showlog(const std::string& message) {
    HostBridge::callVoid(kAppWallClass, "cclog", "(Ljava/lang/String;)V",
                         {engine::HostValue(message)});
}

void AdvUtil::pushScene(engine::Scene* scene) {
    pendingSlot() = scene;
}

engine::Scene* AdvUtil::pendingScene() {
    return pendingSlot().get();
}

void AdvUtil::showEnterfullAdvBack(const std::string&) {
    engine::Scene* running = engine::Director::instance().runningScene();
    if (!pendingSlot() || running == nullptr) {
        return;
    }
    using namespace engine::actions;
    running->runAction(sequence({delay(0.01f), call(replaceWithPending)}));
}

int AdvUtil::getBannerHeight() {
    const engine::Size frame = engine::Director::instance().frameSize();
    const float ratio = frame.height / frame.width;
    return static_cast<double>(ratio) > 1.8 ? 200 : 145;
}

void AdvUtil::getRewardedVideoComplete() {
    // The host reports each video once; a report with no video shown, or a second one for
    // the same video, would hand out gold for nothing.
    if (!g_videoShowing) {
        engine::logError("AdvUtil", "a finished rewarded video was reported, but none was shown; "
                                    "no reward");
        return;
    }
    g_videoShowing = false;
    MobClickCpp::event("videofinish");
    engine::Scene* running = engine::Director::instance().runningScene();
    if (running == nullptr) {
        return;
    }
    if (engine::Node* map = running->childByName("SectionScene")) {
        if (auto* target = dynamic_cast<AdvMapTarget*>(map)) {
            target->videoComplete();
        } else {
            engine::logError("AdvUtil", "the map layer takes no video reward");
        }
    }
    if (engine::Node* game = running->childByName("GameScene")) {
        Coin::addGold(static_cast<std::uint32_t>(
            starBonusGold(UserLevelData::getInstance()->getTotalStar())));
        if (auto* target = dynamic_cast<AdvGameTarget*>(game)) {
            target->updateCoin(true);
            target->showCoinShower();
        } else {
            engine::logError("AdvUtil", "the card-play layer shows no coin display");
        }
    }
}
