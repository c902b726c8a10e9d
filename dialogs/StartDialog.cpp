/*
 * Fills the level-start dialog and runs its timed entrance. create passes the same delay to the
 * base dialog and to initDialog, which sets the price and the level number; showDialog then
 * animates the backdrop and panel and sets the stars. Each lit star gets an armature that keeps
 * itself going: AnimationEnd handles the end of one play and schedules the next. A challenge level
 * shows its picture and no stars.
 */
#include "dialogs/StartDialog.h"

#include "app/SceneNodes.h"
#include "app/UiHelpers.h"
#include "data/swCsvMgr.h"
#include "dialogs/LevelDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/ui/ImageView.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"

#include <optional>

using namespace engine::actions;
using namespace leveldialog;

namespace {

constexpr int kSparkleZ = 2;
// The sparkle's wait and replay, so a new wait replaces an old one.
constexpr int kSparkleActionTag = 0x5d1b;

// The first goal of the level's challenge list; an empty list counts as 0.
bool isChallenge(int levelId) {
    // A level counts as a challenge when the first id in its list is not 0, so {0, 5} is an
    // ordinary level and {5} is a challenge.
    const std::vector<std::int32_t> ids =
        swCsvMgr::CreateInstance()->GetCsvsection()->GetChallengeID(levelId);
    return !ids.empty() && ids.front() != 0;
}

} // namespace

StartDialog* StartDialog::create(int levelId, float delay) {
    return createDialog<StartDialog>(kLayout, delay, [levelId, delay](StartDialog& dialog) {
        dialog.initDialog(levelId, delay);
    });
}

void StartDialog::initDialog(int levelId, float delay) {
    openFor("StartDialog", levelId, delay, m_root);
    engine::Node* play = findPart(m_root, "btn_play");

    // Holding one ticket is enough to swap the four price parts for the free mark. This is display
    // only: no ticket is spent here.
    if (UserData::getInstance()->hasTicket(1)) {
        for (const char* name : {"ok", "cost", "gold", "num"}) {
            setNodeVisible(findPart(play, name), false);
        }
        setNodeVisible(findPart(play, "free"), true);
    }
    setLabelNumber(findPart(m_root, "level"), levelId);
    // Set with a ticket too, although the label is hidden then.
    setLabelNumber(findPart(play, "num"), sectionGold(levelId));

    if (isChallenge(levelId)) {
        setPicture(findPart(m_root, "image"), "challenge.png");
    }
}

void StartDialog::showDialog() {
    // Both entrance actions carry kEntryActionTag, so they can be found and stopped by tag. The
    // dialog fades its own opacity while the panel scales separately, both after the same delay.
    runAction(tagged(sequence({engine::actions::delay(m_delay), fadeTo(0.2f, kShownOpacity)}),
                     kEntryActionTag));
    engine::Node* panel = m_panel;
    // showFinish runs as the last step of the sequence, 0.3 s after the delay, when the panel has
    // reached full size.
    panel->runAction(tagged(sequence({engine::actions::delay(m_delay),
                                      ease(scaleTo(0.3f, 1.0f), engine::Easing::backOut()),
                                      call([this, panel] { showFinish(panel); })}),
                            kEntryActionTag));

    const bool challenge = isChallenge(levelId());
    // The result is compared with each star's number: 2 lights star1 and star2 and leaves star3
    // with the unlit picture.
    const int stars = UserLevelData::getInstance()->getLevelPlayData(levelId(), 1);
    for (int k = 1; k <= 3; ++k) {
        engine::Node* star = findPart(m_root, ("star" + std::to_string(k)).c_str());
        if (challenge) {
            setNodeVisible(star, false);
            continue;
        }
        setPicture(star, k <= stars ? "xingxing_1.png" : "xingxing_2.png");
        if (k <= stars) {
            addSparkle(star);
        }
    }
}

void StartDialog::addSparkle(engine::Node* star) {
    if (star == nullptr) {
        return;
    }
    // The file is registered before the armature is created from it by name. If creation gives
    // null, the star simply stays without a sparkle.
    engine::AnimationLibrary::instance().registerFile(kSparkleFile);
    engine::Armature* sparkle = engine::Armature::create(kSparkle);
    if (sparkle == nullptr) {
        return;
    }
    const engine::Size size = star->contentSize();
    // A child's position counts from its parent's corner, so half the star's size puts the sparkle
    // at its middle.
    sparkle->setPosition(size.width / 2, size.height / 2);
    star->addChild(sparkle, kSparkleZ);
    // Set before the first play, so the end of that play already reaches AnimationEnd. The sparkle
    // sits below the dialog in the node tree, which is why a plain this is enough.
    sparkle->animation().setMovementEventHandler(
        [this](engine::Armature* armature, engine::MovementEventType type,
               const std::string& movement) { AnimationEnd(armature, type, movement); });
    // Waits as long as the panel does, so the sparkle does not play before the panel starts to
    // open. The play is not looped; its Complete event drives the repeat.
    sparkle->runAction(tagged(sequence({engine::actions::delay(m_delay), call([sparkle] {
                                            sparkle->animation().play("Animation1", std::nullopt,
                                                                      false);
                                        })}),
                              kSparkleActionTag));
}

void StartDialog::AnimationEnd(engine::Armature* sparkle, engine::MovementEventType type,
                               const std::string&) {
    // Other movement events pass through here as well, and acting on them would hide the sparkle
    // in the middle of a play.
    if (type != engine::MovementEventType::Complete || sparkle == nullptr) {
        return;
    }
    sparkle->setVisible(false);
    // Drops whatever is left of the earlier wait, so one sparkle never has two replays pending.
    sparkle->stopActionsByTag(kSparkleActionTag);
    // show() comes after the pause and just before the play, so the sparkle's last frame is not
    // seen during the wait.
    sparkle->runAction(
        tagged(sequence({engine::actions::delay(kSparklePause), show(), call([sparkle] {
                             sparkle->animation().play("Animation1", std::nullopt, false);
                         })}),
               kSparkleActionTag));
}
