#pragma once

#include "app/BaseDialog.h"

#include <cstdint>
#include <vector>

namespace engine {
class Widget;
enum class TouchPhase;
} // namespace engine

// The dialog the card-play scene opens on a challenge level once the deal has finished: the
// level's goals once more, as centred trackers at scale 0.8 below the node "challenge".
//
// OK hands "challenge", trackers and all, to the card-play scene (GameScene::initChallenge),
// which from then on feeds them every collect, and the dialog goes at once, without its exit
// animation. The back key does the same: the goals must not be lost, or the game would have
// none to meet.
//
// The dialog is named "ChallengeStrak".
class ChallengeStrak : public BaseDialog {
public:
    // The dialog, already opening, autoreleased; nullptr when the layout cannot be built or
    // has no "challenge". goalIds are the level's goals in order. The caller adds the
    // dialog to the running scene.
    static ChallengeStrak* create(const std::vector<std::int32_t>& goalIds);

    using BaseDialog::initDialog;
    bool initDialog(const std::vector<std::int32_t>& goalIds);

    void okTouch(engine::Widget& sender, engine::TouchPhase phase);
    void key_back() override;

    // The node holding the trackers while the dialog has it; nullptr once handed over.
    [[nodiscard]] engine::Node* goalPanel() const { return m_challenge; }

    static constexpr const char* kName = "ChallengeStrak";
    static constexpr const char* kLayout = "GameUI/challengeStrak.csb";
    static constexpr float kGoalScale = 0.8f;

protected:
    friend class BaseDialog;
    ChallengeStrak() = default;
    ~ChallengeStrak() override = default;

private:
    void handOver();

    engine::Node* m_challenge = nullptr; // non-owning: in the layout until handed over
};
