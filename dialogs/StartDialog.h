#pragma once

#include "dialogs/LevelEntryDialog.h"

#include <string>

namespace engine {
class Armature;
enum class MovementEventType;
} // namespace engine

// The dialog the map opens before a normal level: the level number, the stars won on it so
// far (or the challenge picture), and the price to play it, in gold or free with a ticket.
// Play and Close as LevelEntryDialog says.
//
// Timing, from creation with `delay` seconds: the backdrop darkens after `delay`, the panel
// pops in from scale 0 after `delay` (0.3 s, back-out), and the lit stars start to sparkle
// then, each again 2 s after its sparkle ends.
//
// The dialog is named "StartDialog"; the map's back key looks for that name.
class StartDialog : public LevelEntryDialog {
public:
    // The dialog, already opening, autoreleased; nullptr when the layout cannot be built.
    // The caller adds it to the running scene.
    static StartDialog* create(int levelId, float delay);

    using BaseDialog::initDialog;
    void initDialog(int levelId, float delay);
    void showDialog() override;

    // End of a star's sparkle: hidden, then shown and replayed from its first frame 2 s later.
    void AnimationEnd(engine::Armature* sparkle, engine::MovementEventType type,
                      const std::string& movement);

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
    void addSparkle(engine::Node* star);
};
