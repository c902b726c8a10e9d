#pragma once

#include "app/BaseDialog.h"
#include "engine/animation/ArmatureAnimation.h"

#include <string>

namespace engine {
class Armature;
class Widget;
enum class TouchPhase;
} // namespace engine

// The dialog over the card-play scene when the player ends a normal level without winning
// it. It stores no progress: it shows the gold collected in the lost game (already paid by
// the card-play scene), counting up 1 s after it is set up, and offers Retry and To map.
//
// Retry pays the level again (a ticket first, else its gold price) and restarts it through a
// 0.5 s fade, without an advertisement; To map returns to a new map the same way. Each leaves
// once: later taps on either button do nothing.
class FailDialog : public BaseDialog {
public:
    // The dialog named "FailDialog", or nullptr when its layout cannot be built. delay is the
    // opening delay in whole seconds. The caller adds the dialog to the running scene.
    static FailDialog* create(int levelId, int collectedGold, int delay);

    // False when a node the dialog needs is missing from the layout.
    using BaseDialog::initDialog;
    bool initDialog(int levelId, int collectedGold);

    void retryTouch(engine::Widget& sender, engine::TouchPhase phase);
    void toMapTouch(engine::Widget& sender, engine::TouchPhase phase);
    // The picture animation repeats 2 s after each run.
    void AnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                      const std::string& movement);

    // -- what tests look at -----------------------------------------------------------
    [[nodiscard]] int levelId() const { return m_levelId; }
    [[nodiscard]] bool hasLeft() const { return m_left; }

    static constexpr const char* kName = "FailDialog";
    static constexpr const char* kLayout = "GameUI/FailDialog.csb";

protected:
    friend class BaseDialog;
    FailDialog() = default;
    ~FailDialog() override = default;

private:
    int m_levelId = 0;
    bool m_left = false;
};
