/*
 * Plays two falling-coin animations in a parent node, the second lower down and half a second
 * after the first. fullScreen() and inNode() both go through addShowers() and differ in the
 * handler they pass: one also disposes of the backdrop that fullScreen() creates, the other leaves
 * the caller's node alone. The backdrop's child count is what tells the last animation from an
 * earlier one.
 */
#include "effects/CoinShower.h"

#include "app/AudioUtil.h"
#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Panel.h"

#include <climits>
#include <string>

namespace {

constexpr const char* kShowerArmature = "jinbidiaoluo";
constexpr const char* kShowerMovement = "Animation1";
constexpr const char* kShowerSound = "sound/coin1.mp3";
constexpr float kSecondShowerDelay = 0.5f;
constexpr float kSecondShowerDrop = 300.0f;
constexpr unsigned char kBackdropOpacity = 128;

// Adds the two coin animations to parent: one at the top edge playing at once, a second
// one lower down that starts after a short delay. Returns how many could be created.
int addShowers(engine::Node* parent, engine::MovementEventHandler handler) {
    using namespace engine::actions;
    // The window size is used in the parent's coordinates, so the coins line up with the screen
    // when the parent's origin is the window's lower left corner. In a 1280 by 720 window they are
    // placed at (640, 720) and (640, 420).
    const engine::Size window = engine::Director::instance().visibleSize();

    int created = 0;
    if (engine::Armature* first = engine::Armature::create(kShowerArmature)) {
        first->animation().setMovementEventHandler(handler);
        first->animation().play(kShowerMovement, std::nullopt, false);
        first->setPosition({window.width / 2, window.height});
        parent->addChild(first);
        ++created;
    }
    if (engine::Armature* second = engine::Armature::create(kShowerArmature)) {
        second->animation().setMovementEventHandler(handler);
        second->setPosition({window.width / 2, window.height - kSecondShowerDrop});
        // Hidden until it plays, or it could stand still on screen during the delay. It becomes a
        // child right away, though, so fullScreenEnd() counts it even while it waits.
        second->setVisible(false);
        parent->addChild(second);
        second->runAction(sequence({delay(kSecondShowerDelay), call([second] {
                                        second->setVisible(true);
                                        second->animation().play(kShowerMovement, std::nullopt,
                                                                 false);
                                    })}));
        ++created;
    }
    return created;
}

// A finished full-screen shower removes itself and takes its backdrop along with the last
// animation.
void fullScreenEnd(engine::Armature* armature, engine::MovementEventType type, const std::string&) {
    if (type != engine::MovementEventType::Complete) {
        return;
    }
    engine::Node* parent = armature->parent();
    // With two showers the first to finish sees 2 children and removes just itself; the other sees
    // 1 and takes the backdrop along, which gives touches back to the scene.
    if (parent != nullptr && parent->children().size() <= 1) {
        parent->removeFromParent();
    } else {
        armature->removeFromParent();
    }
}

void inNodeEnd(engine::Armature* armature, engine::MovementEventType type, const std::string&) {
    if (type == engine::MovementEventType::Complete) {
        armature->removeFromParent();
    }
}

} // namespace

namespace coinshower {

void fullScreen() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene == nullptr) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kShowerSound);

    engine::Panel* backdrop = engine::Panel::create(engine::Director::instance().visibleSize());
    backdrop->setBackgroundColor(engine::Color3::black());
    backdrop->setBackgroundOpacity(255);
    backdrop->setOpacity(kBackdropOpacity);
    backdrop->setTouchEnabled(true);
    // The largest order value puts the backdrop over the scene's other children.
    scene->addChild(backdrop, INT32_MAX);

    // Without the animation nothing would ever lift the backdrop and the screen would
    // stay blocked.
    if (addShowers(backdrop, &fullScreenEnd) == 0) {
        engine::logError("CoinShower",
                         std::string("coin shower \"") + kShowerArmature + "\" is missing");
        backdrop->removeFromParent();
    }
}

void inNode(engine::Node* node) {
    if (node != nullptr) {
        addShowers(node, &inNodeEnd);
    }
}

} // namespace coinshower
