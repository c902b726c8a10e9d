#pragma once

#include "app/BaseDialog.h"

#include <string>

namespace engine {
class Armature;
class Widget;
enum class MovementEventType;
enum class TouchPhase;
} // namespace engine

// The dialog the map opens before a normal level: the level number, the stars won on it so
// far (or the challenge picture), and the price to play it, in gold or free with a ticket.
//
// Play pays (a ticket first, else the level's gold) and starts the level behind the entry
// advertisement; without a ticket and enough gold it shows the not-enough-gold toast on the
// panel and stays open, having spent nothing. Close shrinks the panel to 0.2 and removes
// the dialog; a tap on the backdrop outside the panel closes it too.
//
// Timing, from creation with `delay` seconds: the backdrop darkens after `delay`, the panel
// pops in from scale 0 after `delay` (0.3 s, back-out), and the lit stars start to sparkle
// then, each again 2 s after its sparkle ends. The map, locked while its marker moved,
// is unlocked after `delay` seconds, or at once if the dialog goes before that.
//
// The dialog is named "StartDialog"; the map's back key looks for that name.
class StartDialog : public BaseDialog {
public:
    // The dialog, already opening, autoreleased; nullptr when the layout cannot be built.
    // The caller adds it to the running scene.
    static StartDialog* create(int levelId, float delay);

    using BaseDialog::initDialog;
    void initDialog(int levelId, float delay);
    void showDialog() override;

    void playTouch(engine::Widget& sender, engine::TouchPhase phase);
    void closeTouch(engine::Widget& sender, engine::TouchPhase phase);
    // End of a star's sparkle: hidden, then shown and replayed from its first frame 2 s later.
    void AnimationEnd(engine::Armature* sparkle, engine::MovementEventType type,
                      const std::string& movement);

    [[nodiscard]] int levelId() const { return m_levelId; }

    void onExit() override;

    static constexpr const char* kLayout = "GameUI/StartDialog.csb";
    static constexpr const char* kSparkleFile = "animation/shenglixingxingliangbai.csb";
    static constexpr const char* kSparkle = "shenglixingxingliangbai";
    // Seconds between the end of a sparkle and its next start.
    static constexpr float kSparklePause = 2.0f;

protected:
    friend class BaseDialog;
    StartDialog() = default;
    ~StartDialog() override = default;

private:
    void unlockMap();
    void addSparkle(engine::Node* star);

    int m_levelId = 0;
    bool m_mapUnlocked = false;
};
