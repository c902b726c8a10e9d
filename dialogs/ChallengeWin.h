#pragma once

#include "app/BaseDialog.h"
#include "dialogs/ChallengeGoalList.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {
class Widget;
enum class TouchPhase;
} // namespace engine

// The dialog over the card-play scene when a challenge level's cards are cleared with every
// goal met: the main target and each goal with its tick, a looping title animation and a
// shower of gold. It stores and pays nothing; Next (and the back key) lead on to the reward
// dialog through the card-play scene (GameScene::showGameWin) and close this one.
//
// Timing: the backdrop and panel come in after `delay` (the card-play scene lets the run of
// the stock cards left end first); the title plays then, and again 2 s after each run; the
// gold falls at once and again after the delay.
//
// The dialog is named "ChallengeWin".
class ChallengeWin : public BaseDialog {
public:
    // The dialog, already opening, autoreleased; nullptr when the layout cannot be built.
    // levelId is kept for the caller's logs only; mainTargetMet ticks "targe1"; goals are
    // the game's goal rows (Challenge::goalRows). The caller adds the dialog to the running scene.
    static ChallengeWin* create(float delay, int levelId, bool mainTargetMet,
                                const std::vector<challengegoals::GoalRow>& goals);

    using BaseDialog::initDialog;
    void initDialog(int levelId, bool mainTargetMet,
                    const std::vector<challengegoals::GoalRow>& goals);

    void nextTouch(engine::Widget& sender, engine::TouchPhase phase);
    void key_back() override;

    static constexpr const char* kName = "ChallengeWin";
    static constexpr const char* kLayout = "GameUI/WinChallenge.csb";

protected:
    friend class BaseDialog;
    ChallengeWin() = default;
    ~ChallengeWin() override = default;

private:
    void next();

    bool m_left = false;
};
