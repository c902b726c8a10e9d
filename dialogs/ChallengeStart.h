#pragma once

#include "app/BaseDialog.h"

namespace engine {
class Widget;
enum class TouchPhase;
} // namespace engine

// The dialog the map opens for a challenge level: its number (id modulo 10000), the main
// target, the level's goals with their step pictures, and the price to play, in gold or
// free with a ticket.
//
// Play pays (a ticket first, else the level's gold) and starts the level behind the entry
// advertisement; without a ticket and enough gold it shows the not-enough-gold toast on the
// panel and stays open, having spent nothing. Close, and a tap on the backdrop outside the
// panel, shrink the panel to 0.2 over 0.3 s and remove the dialog, charging nothing.
//
// The panel pops in after `delay` (as every dialog does); the map, locked while its marker
// moved, is unlocked after `delay` seconds, or at once if the dialog goes before that.
//
// The dialog is named "ChallengeStart"; the map's back key closes it by that name.
class ChallengeStart : public BaseDialog {
public:
    // The dialog, already opening, autoreleased; nullptr when the level has no section row
    // or the layout cannot be built. The caller adds it to the running scene.
    static ChallengeStart* create(int levelId, float delay);
    // Whether the dialog, and the level it starts, can be built: the level has a section row
    // whose card layout exists, and the dialog's layout builds. The map asks before it makes
    // the level its current one.
    [[nodiscard]] static bool canOpen(int levelId);

    using BaseDialog::initDialog;
    void initDialog(int levelId, float delay);

    void playTouch(engine::Widget& sender, engine::TouchPhase phase);
    void closeTouch(engine::Widget& sender, engine::TouchPhase phase);

    [[nodiscard]] int levelId() const { return m_levelId; }

    void onExit() override;

    static constexpr const char* kName = "ChallengeStart";
    static constexpr const char* kLayout = "GameUI/ChallengeStart.csb";

protected:
    friend class BaseDialog;
    ChallengeStart() = default;
    ~ChallengeStart() override = default;

private:
    void unlockMap();

    int m_levelId = 0;
    bool m_mapUnlocked = false;
};
