/*
 * Shows the result of a lost challenge level and leads the player either back to the map or into
 * another try. initDialog() reports the failure to the statistics, then fills the panel and
 * connects the two buttons. Both buttons and the back key check m_left, which is set once a
 * departure has succeeded, so later input cannot start a second scene change. A failed attempt
 * leaves it false and the dialog usable.
 */
#include "dialogs/ChallengeEnd.h"

#include "app/AudioUtil.h"
#include "app/SceneFactory.h"
#include "data/swCsvMgr.h"
#include "dialogs/Celebration.h"
#include "dialogs/ChallengeGoalList.h"
#include "dialogs/LevelDialogParts.h"
#include "dialogs/LevelPrice.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "kits/MobClickCpp.h"

using namespace leveldialog;

namespace {

constexpr challengegoals::RowPlaces kRows{209, 50, 279};
constexpr float kFade = 0.5f;

} // namespace

ChallengeEnd* ChallengeEnd::create(float delay, int levelId, bool mainTargetMet,
                                   const std::vector<challengegoals::GoalRow>& goals) {
    // `goals` is captured by reference, so the callback must run before create() returns and must
    // not be kept.
    return createDialog<ChallengeEnd>(kLayout, delay,
                                      [levelId, mainTargetMet, &goals](ChallengeEnd& dialog) {
                                          dialog.initDialog(levelId, mainTargetMet, goals);
                                      });
}

void ChallengeEnd::initDialog(int levelId, bool mainTargetMet,
                              const std::vector<challengegoals::GoalRow>& goals) {
    MobClickCpp::failLevel(swCsvMgr::CreateInstance()->GetCsvsection()->Getymeng(levelId));
    setName(kName);
    m_levelId = levelId;

    celebration::addRepeatingArmature(findPart(m_panel, "image"), celebration::kTry, m_delay);

    onTouchEnd(
        findPart(m_panel, "btn_tomap"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { toMapTouch(sender, phase); });
    // The same node takes the touch handler and the price of another try.
    engine::Node* retry = findPart(m_panel, "btn_retry");
    onTouchEnd(retry, [this](engine::Widget& sender, engine::TouchPhase phase) {
        retryTouch(sender, phase);
    });
    showLevelPrice(retry, levelId);

    challengegoals::listGoals(m_panel, goals, kRows, challengegoals::tickFrame(mainTargetMet));
}

void ChallengeEnd::toMapTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended || m_left) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    toMap();
}

void ChallengeEnd::retryTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended || m_left) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    // The result decides whether the dialog is finished: when the level does not start, m_left
    // stays false and the player can tap again or go to the map.
    m_left = startOrToast(*this, m_levelId);
}

void ChallengeEnd::key_back() {
    if (!m_left) {
        toMap();
    }
}

void ChallengeEnd::toMap() {
    engine::Scene* map = SceneFactory::createMap();
    if (map == nullptr) {
        engine::logError(kName, "the map cannot be built");
        return;
    }
    // Set only once the map exists. Setting it before the null check would leave both buttons and
    // the back key dead after a failed build.
    m_left = true;
    engine::Director::instance().replaceSceneWithFade(map, kFade);
}
