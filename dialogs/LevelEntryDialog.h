#pragma once

#include "app/BaseDialog.h"

namespace engine {
class Node;
class Widget;
enum class TouchPhase;
} // namespace engine

// What the two dialogs that open a level from the map share: Play, Close and the map's
// input lock.
//
// Play pays (a ticket first, else the level's gold) and starts the level behind the entry
// advertisement; without a ticket and enough gold it shows the not-enough-gold toast on the
// panel and stays open, having spent nothing. Close, and a tap on the backdrop outside the
// panel, shrink the panel to 0.2 over 0.3 s and remove the dialog, charging nothing; after
// that Play starts nothing. The map, locked while its marker moved to the level, is
// unlocked `delay` seconds after the dialog is filled, or at once if it goes before that.
class LevelEntryDialog : public BaseDialog {
public:
    void playTouch(engine::Widget& sender, engine::TouchPhase phase);
    void closeTouch(engine::Widget& sender, engine::TouchPhase phase);

    [[nodiscard]] int levelId() const { return m_levelId; }

    void onExit() override;

protected:
    LevelEntryDialog() = default;
    ~LevelEntryDialog() override = default;

    // The first step of filling the dialog: its sound and name, the level and delay, the
    // backdrop, "btn_close" and "btn_play" found below `buttons`, and the map's unlock.
    void openFor(const char* name, int levelId, float delay, const engine::Node* buttons);

private:
    void unlockMap();

    int m_levelId = 0;
    bool m_mapUnlocked = false;
};
