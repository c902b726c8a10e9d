/*
 * Shows the finished level's target and goal rows with their results, then leads on once.
 * initDialog starts the title animation, the coins and the goal list. The Next button and the back
 * key both reach next, where m_left lets the first call through and stops later ones.
 */
#include "dialogs/ChallengeWin.h"

#include "app/AudioUtil.h"
#include "dialogs/Celebration.h"
#include "dialogs/ChallengeGoalList.h"
#include "dialogs/GameTarget.h"
#include "dialogs/LevelDialogParts.h"
#include "effects/CoinShower.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "progress/UserLevelData.h"

using namespace engine::actions;
using namespace leveldialog;

namespace {

// Rows sit at heights 169, 239, 309 and so on; a single goal sends the main target to 269.
constexpr challengegoals::RowPlaces kRows{169, 70, 269};

} // namespace

ChallengeWin* ChallengeWin::create(float delay, int levelId, bool mainTargetMet,
                                   const std::vector<challengegoals::GoalRow>& goals) {
    return createDialog<ChallengeWin>(kLayout, delay,
                                      [levelId, mainTargetMet, &goals](ChallengeWin& dialog) {
                                          dialog.initDialog(levelId, mainTargetMet, goals);
                                      });
}

void ChallengeWin::initDialog(int /*levelId*/, bool mainTargetMet,
                              const std::vector<challengegoals::GoalRow>& goals) {
    setName(kName);
    celebration::addRepeatingArmature(findPart(m_panel, "image"), celebration::kFantastic, m_delay);
    // The later of two coin showers: it waits for m_delay, while the one at the end of set-up does
    // not wait.
    runAction(
        sequence({engine::actions::delay(m_delay), call([this] { coinshower::inNode(this); })}));
    onTouchEnd(
        findPart(m_panel, "btn_next"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { nextTouch(sender, phase); });
    // The goal rows arrive with their pictures already chosen; the main target's is picked here.
    challengegoals::listGoals(m_panel, goals, kRows, challengegoals::tickFrame(mainTargetMet));
    coinshower::inNode(this);
}

void ChallengeWin::nextTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    next();
}

void ChallengeWin::key_back() {
    next();
}

void ChallengeWin::next() {
    // The reward dialog opens once, whatever is tapped while this one shrinks.
    if (m_left) {
        return;
    }
    // Set before the game is called, so a call that leads back here cannot open the reward twice.
    m_left = true;
    if (ChallengeGameTarget* game = runningGame()) {
        game->showGameWin();
    }
    dialogClose();
}
