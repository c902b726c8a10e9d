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

// The dialog over the card-play scene after a normal level has been won.
//
// Everything the win earns is stored while the dialog is set up, before the player can touch
// anything, so leaving by any route keeps it: the next level and the level's `unlocklevel`
// open, the best score and the stars are raised (never lowered), the chapter group the win
// opens is unlocked, and the pass gold and 100 gold per newly earned star are paid. The gold
// collected during play was paid by the card-play scene; the dialog only shows it.
//
// Timings count from the opening delay: the backdrop, the panel and the stars come in, the
// reward numbers count up 0.5 s after it, and while the dialog is open a burst of ten cards
// flies every second and a firework goes off every 0.7 s. The win sound loops until Replay or
// Next stops it.
//
// Replay pays the level again (a ticket first, else its gold price) and starts it behind the
// level-entry advertisement; Next returns to a new map, which opens the following level.
// Each leaves once: later taps on either button do nothing.
class WinDialog : public BaseDialog {
public:
    // The dialog named "WinDialog", or nullptr when its layout cannot be built. stars is
    // 0 to 3; collectedGold is shown only; delay is the opening delay in seconds. The caller
    // adds the dialog to the running scene.
    static WinDialog* create(int levelId, int finalScore, int stars, int collectedGold,
                             float delay);

    // Stores the result, pays, and fills and animates the layout; false when a node the
    // dialog needs is missing from the layout.
    using BaseDialog::initDialog;
    bool initDialog(int levelId, int finalScore, int stars, int collectedGold, float delay);
    // The entry animation, then the coin shower in the dialog and the stars flying in.
    using BaseDialog::showDialog;
    void showDialog(int stars);

    void replayTouch(engine::Widget& sender, engine::TouchPhase phase);
    void nextTouch(engine::Widget& sender, engine::TouchPhase phase);

    // Movement handlers: the title and star animations repeat 2 s after each run; a
    // firework removes itself.
    void FantisticEnd(engine::Armature* armature, engine::MovementEventType type,
                      const std::string& movement);
    void starAnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                          const std::string& movement);
    void AnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                      const std::string& movement);

    void update(float dt) override;
    void onExit() override;

    // -- what tests look at -----------------------------------------------------------
    [[nodiscard]] int levelId() const { return m_levelId; }
    // The pass gold and star gold this win paid.
    [[nodiscard]] int passGold() const { return m_passGold; }
    [[nodiscard]] int starGold() const { return m_starGold; }
    [[nodiscard]] bool hasLeft() const { return m_left; }

    // The counting numbers' action tag is kEffectActionTag (UiHelpers.h).
    static constexpr const char* kName = "WinDialog";
    static constexpr const char* kLayout = "GameUI/WinDialog.csb";
    static constexpr const char* kFireworkName = "fireworks";

protected:
    WinDialog() = default;
    ~WinDialog() override = default;

private:
    void firework();
    void stopWinSound();

    int m_levelId = 0;
    celebration::Timers m_timers;
    int m_winSoundId = 0;

    int m_passGold = 0;
    int m_starGold = 0;
    bool m_left = false;
    engine::Node* m_rewardPanel = nullptr; // non-owning: in the layout
};
