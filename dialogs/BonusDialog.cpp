/*
 * Builds the bonus dialog, fills its labels from the player's star count and handles the tap that
 * pays the bonus. create() has initDialog() run on the new dialog, which starts the title
 * animation and connects the collect button to collectTouch(). The tap saves the gold and the
 * collection time first, and only then starts the coins, the delayed close and the delayed refresh
 * of the map's gold. The payment is thus complete before any animation runs, and cutting the
 * animation short cannot lose it. Without a running map the gold is still paid, but the steps that
 * need the map are skipped.
 */
#include "dialogs/BonusDialog.h"

#include "app/AudioUtil.h"
#include "app/SceneNodes.h"
#include "app/UiHelpers.h"
#include "data/TextFill.h"
#include "dialogs/LevelDialogParts.h"
#include "dialogs/MapTarget.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/Coin.h"
#include "progress/StarGold.h"
#include "progress/UserLevelData.h"

#include <optional>

using namespace engine::actions;
using namespace leveldialog;

namespace {

constexpr const char* kTitleFile = "animation/hourlydonghua/hourlydonghua.csb";
constexpr const char* kTitleArmature = "hourlydonghua";
constexpr const char* kMovement = "Animation1";
constexpr float kRepeatPause = 2.0f;
constexpr int kStarsTextId = 303; // the player's stars, filled with their count

int totalStars() {
    return UserLevelData::getInstance()->getTotalStar();
}

// Puts the looping title animation in the middle of `title`, and does nothing when the node or the
// armature is missing. The parameter `delay` hides the action of the same name, so the action is
// written with its full namespace here.
void addTitle(engine::Node* title, float delay) {
    if (title == nullptr) {
        return;
    }
    engine::AnimationLibrary::instance().registerFile(kTitleFile);
    engine::Armature* armature = engine::Armature::create(kTitleArmature);
    if (armature == nullptr) {
        return;
    }
    const engine::Size size = title->contentSize();
    armature->setPosition(size.width / 2, size.height / 2);
    // After each run it rests hidden for a while, then plays again from the first frame.
    armature->animation().setMovementEventHandler(
        [](engine::Armature* self, engine::MovementEventType type, const std::string&) {
            // Other movement events must pass untouched, or the title would be hidden before its
            // run is over.
            if (type != engine::MovementEventType::Complete) {
                return;
            }
            self->setVisible(false);
            // The pause runs as an action of the armature itself, and its last step plays the
            // movement whose completion calls this handler again. That cycle is what makes the
            // title loop, since each play is a single run.
            self->runAction(sequence({engine::actions::delay(kRepeatPause), show(), call([self] {
                                          self->animation().play(kMovement, std::nullopt, false);
                                      })}));
        });
    title->addChild(armature, 2);
    armature->runAction(sequence({engine::actions::delay(delay), call([armature] {
                                      armature->animation().play(kMovement, std::nullopt, false);
                                  })}));
}

} // namespace

BonusDialog* BonusDialog::create() {
    return createDialog<BonusDialog>(kLayout, 0.0f,
                                     [](BonusDialog& dialog) { dialog.initDialog(); });
}

void BonusDialog::initDialog() {
    AudioUtil::getInstance()->playSoundEffect(kDialogSound);
    setName("BonusDialog");
    addTitle(findPart(m_root, "title"), m_delay);

    const int stars = totalStars();
    // The cast gives null both for a missing node and for one that is not a text, so either way
    // the line is left as the layout has it.
    if (auto* des = dynamic_cast<engine::Text*>(findPart(m_root, "des"))) {
        des->setText(textfill::fill(getLanguageString(kStarsTextId), {stars}));
    }
    // Both amounts come from the one count read above, so the labels agree with each other: 37
    // stars show 370 here and 2370 in the total.
    setLabelNumber(findPart(findPart(m_root, "right"), "num"), starGold(stars));
    setLabelNumber(findPart(m_root, "total"), starBonusGold(stars));
    onTouchEnd(
        findPart(m_root, "btn_collect"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { collectTouch(sender, phase); });
}

void BonusDialog::collectTouch(engine::Widget& sender, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    // Looked up once, so the timer restart and the later gold refresh address the same map.
    MapTarget* map = runningMap();
    {
        // The gold and the time it was collected, as one.
        engine::Settings::Transaction oneCommit(engine::Settings::instance());
        // The stars are counted again instead of reusing the number shown, so the payment follows
        // the count at the tap.
        Coin::addGold(static_cast<std::uint32_t>(starBonusGold(totalStars())));
        if (map != nullptr) {
            map->setReciveTime(static_cast<int>(engine::Clock::epochSeconds()));
        }
    }
    // The button goes dead after the first completed tap. The dialog stays up for kCloseDelay, and
    // a second tap in that time would pay again.
    sender.setTouchEnabled(false);
    const engine::Size size = sender.contentSize();
    // The coins start from the button's centre, converted from its own space to the window's: a
    // 200 by 80 button gives the local point (100, 40).
    collectGoldAnimal(sender.convertToWorldSpace({size.width / 2, size.height / 2}));
    runAction(sequence({engine::actions::delay(kCloseDelay), call([this] { dialogClose(); })}));
    // On the map rather than the dialog, so that closing the dialog early loses no refresh.
    if (map != nullptr) {
        map->mapNode().runAction(
            sequence({engine::actions::delay(kCloseDelay), call([map] { map->updataGold(); })}));
    }
}

// With no running map there is no counter to fly to, so no coins appear.
void BonusDialog::collectGoldAnimal(engine::Vec2 start) {
    MapTarget* map = runningMap();
    if (map == nullptr) {
        return;
    }
    showGoldEffect(start, map->getGoldPos());
}
