#pragma once

#include "dialogs/LevelEntryDialog.h"

// The dialog the map opens for a challenge level: its number (id modulo 10000), the main
// target, the level's goals with their step pictures, and the price to play, in gold or
// free with a ticket. Play and Close as LevelEntryDialog says; the panel pops in after
// `delay`, as every dialog does.
//
// The dialog is named "ChallengeStart"; the map's back key closes it by that name.
class ChallengeStart : public LevelEntryDialog {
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

    static constexpr const char* kName = "ChallengeStart";
    static constexpr const char* kLayout = "GameUI/ChallengeStart.csb";

protected:
    friend class BaseDialog;
    ChallengeStart() = default;
    ~ChallengeStart() override = default;
};
