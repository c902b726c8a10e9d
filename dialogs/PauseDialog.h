#pragma once

#include "app/BaseDialog.h"

namespace engine {
class Widget;
enum class TouchPhase;
} // namespace engine

// The dialog over a level being played: continue, replay the level from the start at its
// normal price, leave to the map, and the sound switch.
//
// - Continue closes the dialog (without the button sound).
// - Replay pays (a ticket first, else the level's gold) and starts the level anew behind the
//   entry advertisement; without a ticket and enough gold it shows the not-enough-gold toast
//   on the panel and the game goes on, nothing spent.
// - Leave hands a new map to the advertisement bridge, charging nothing and asking nothing;
//   the game is dropped without a result.
// - The sound button flips the switch: on starts "sound/background.mp3" looping, off stops
//   the music.
// Once replay or leave has begun to change the scene, further taps on either do nothing, so
// a late tap cannot charge a level that will not be played or drop a paid one.
//
// The dialog is named "PauseDialog"; the card-play scene's back key looks for that name.
class PauseDialog : public BaseDialog {
public:
    // The dialog, already opening, autoreleased; nullptr when the layout cannot be built.
    // The caller adds it to the running scene.
    static PauseDialog* create(int levelId);

    using BaseDialog::initDialog;
    void initDialog(int levelId);

    void replaybtnEvent(engine::Widget& sender, engine::TouchPhase phase);
    void exitGameEvent(engine::Widget& sender, engine::TouchPhase phase);
    void closeEvent(engine::Widget& sender, engine::TouchPhase phase);
    void soundEvent(engine::Widget& sender, engine::TouchPhase phase);

    [[nodiscard]] int levelId() const { return m_levelId; }
    // True once replay or leave has handed a scene to the advertisement bridge.
    [[nodiscard]] bool isLeaving() const { return m_leaving; }

    static constexpr const char* kLayout = "GameUI/pausedialog.csb";
    static constexpr const char* kMusic = "sound/background.mp3";

protected:
    friend class BaseDialog;
    PauseDialog() = default;
    ~PauseDialog() override = default;

private:
    void showMusicIcon(bool on);

    int m_levelId = 0;
    bool m_leaving = false;
};
