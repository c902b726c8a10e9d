#pragma once

#include "app/BaseDialog.h"
#include "dialogs/ChallengeGoalList.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {
class Widget;
enum class TouchPhase;
} // namespace engine

// The dialog over the card-play scene when a challenge level is lost: the player ended the
// game, or cleared the cards with a goal unmet. It shows which targets were reached (the
// main target and each goal, ticked or crossed) under a looping picture animation, stores
// no progress, and offers To map and Retry.
//
// Retry pays the level again (a ticket first, else its gold price) and restarts it behind
// the level-entry advertisement; without either it shows the not-enough-gold toast and
// stays. To map, and the back key, return to a new map through a 0.5 s fade. Each leaves
// once.
//
// The dialog is named "ChallengeEnd"; the card-play scene's back key looks for it.
class ChallengeEnd : public BaseDialog {
public:
    // The dialog, already opening, autoreleased; nullptr when the layout cannot be built.
    // mainTargetMet is true when the cards were cleared; goals are the game's trackers. The
    // caller adds the dialog to the running scene.
    static ChallengeEnd* create(float delay, int levelId, bool mainTargetMet,
                                const std::vector<challengegoals::GoalRow>& goals);

    using BaseDialog::initDialog;
    void initDialog(int levelId, bool mainTargetMet,
                    const std::vector<challengegoals::GoalRow>& goals);

    void toMapTouch(engine::Widget& sender, engine::TouchPhase phase);
    void retryTouch(engine::Widget& sender, engine::TouchPhase phase);
    void key_back() override;

    [[nodiscard]] int levelId() const { return m_levelId; }
    [[nodiscard]] bool hasLeft() const { return m_left; }

    static constexpr const char* kName = "ChallengeEnd";
    static constexpr const char* kLayout = "GameUI/FailChallenge.csb";

protected:
    friend class BaseDialog;
    ChallengeEnd() = default;
    ~ChallengeEnd() override = default;

private:
    void toMap();

    int m_levelId = 0;
    bool m_left = false;
};
