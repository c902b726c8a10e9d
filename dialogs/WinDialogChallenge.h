#pragma once

#include "app/BaseDialog.h"
#include "dialogs/Celebration.h"
#include "engine/animation/ArmatureAnimation.h"

#include <string>

namespace engine {
class Armature;
class Widget;
enum class TouchPhase;
} // namespace engine

// The reward dialog of a won challenge level, after ChallengeWin.
//
// Everything the win earns is stored while the dialog is set up, before the player can touch
// anything, so leaving by any route keeps it: the first win of the level counts as a
// completed challenge (the daily wheel's tiers follow that count), the best score rises
// (never falls), and the level's pass gold is paid. The gold collected during play was paid
// by the card-play scene; the dialog only shows it.
//
// Timing from creation (the opening delay is whole seconds, 0 from the card-play scene): the
// title animation plays at once and again 2 s after each run; after 1 s the coins count up
// and gold falls; while the dialog is open a burst of ten cards flies every second and a
// firework goes off every 0.7 s. The win sound loops until Replay or Next stops it.
//
// Replay pays the level again (a ticket first, else its gold price) and starts it behind the
// level-entry advertisement; without either it shows the not-enough-gold toast and stays.
// Next, and the back key, return to a new map through a 0.5 s fade. Each leaves once.
//
// The dialog is named "WinDialogChallenge"; the card-play scene's back key looks for it.
class WinDialogChallenge : public BaseDialog {
public:
    // The dialog, or nullptr when the layout cannot be built or has no "rewardpanel".
    // score is the game's final score; awardTotal the goals' award sum, which this dialog
    // neither shows nor pays; collectedCoins is shown only. The caller adds the dialog to
    // the running scene.
    static WinDialogChallenge* create(int levelId, int score, int awardTotal, int collectedCoins,
                                      int delay);

    // Stores the result, pays, and fills and animates the layout; false when a node the
    // dialog needs is missing.
    using BaseDialog::initDialog;
    bool initDialog(int levelId, int score, int awardTotal, int collectedCoins);

    void replayTouch(engine::Widget& sender, engine::TouchPhase phase);
    void nextTouch(engine::Widget& sender, engine::TouchPhase phase);
    void key_back() override;
    // A firework removes itself when it has gone off.
    void AnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                      const std::string& movement);

    void update(float dt) override;
    void onExit() override;

    // -- what tests look at -----------------------------------------------------------
    [[nodiscard]] int levelId() const { return m_levelId; }
    // The pass gold this win paid.
    [[nodiscard]] int levelGold() const { return m_levelGold; }
    [[nodiscard]] int awardTotal() const { return m_awardTotal; }
    [[nodiscard]] bool hasLeft() const { return m_left; }

    static constexpr const char* kName = "WinDialogChallenge";
    static constexpr const char* kLayout = "GameUI/WinChallengeGold.csb";

protected:
    friend class BaseDialog;
    WinDialogChallenge() = default;
    ~WinDialogChallenge() override = default;

private:
    void stopWinSound();
    void toMap();

    int m_levelId = 0;
    celebration::Timers m_timers;
    int m_winSoundId = 0;

    int m_levelGold = 0;
    int m_awardTotal = 0;
    bool m_left = false;
};
