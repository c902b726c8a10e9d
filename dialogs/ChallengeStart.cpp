/*
 * Checks that a challenge level can be offered, then fills the dialog that offers it. canOpen is
 * the full check, asked beforehand; create repeats just the section-row test. The level's data
 * comes from the section table through sections(), and set-up ends by handing the goal ids to
 * challengegoals.
 */
#include "dialogs/ChallengeStart.h"

#include "app/SceneNodes.h"
#include "data/swCsvMgr.h"
#include "dialogs/ChallengeGoalList.h"
#include "dialogs/LevelDialogParts.h"
#include "dialogs/LevelPrice.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Files.h"
#include "progress/UserData.h"

using namespace leveldialog;

namespace {

constexpr const char* kBullet = "sanjiao.png";
// Rows sit at heights 179, 249, 319 and so on; with a single goal the main target moves to 279.
constexpr challengegoals::RowPlaces kRows{179, 70, 279};

const swCsvsection& sections() {
    return *swCsvMgr::CreateInstance()->GetCsvsection();
}

} // namespace

ChallengeStart* ChallengeStart::create(int levelId, float delay) {
    if (sections().GetByID(levelId) == nullptr) {
        engine::logError(kName, "there is no challenge level " + std::to_string(levelId));
        return nullptr;
    }
    return createDialog<ChallengeStart>(kLayout, delay, [levelId, delay](ChallengeStart& dialog) {
        dialog.initDialog(levelId, delay);
    });
}

bool ChallengeStart::canOpen(int levelId) {
    if (sections().GetByID(levelId) == nullptr) {
        engine::logError(kName, "there is no challenge level " + std::to_string(levelId));
        return false;
    }
    const std::string cards = sections().Getleveldata(levelId);
    if (cards.empty() || !engine::Files::instance().exists(cards)) {
        engine::logError(kName, "challenge level " + std::to_string(levelId) +
                                    " has no card layout " + cards);
        return false;
    }
    // A trial build that serves this check alone; create builds from the same path again.
    engine::Node* layout = engine::LayoutReader::instance().build(kLayout);
    if (layout == nullptr || layout->childByName("bg") == nullptr) {
        engine::logError(kName, std::string(kLayout) + " cannot be built or has no \"bg\"");
        return false;
    }
    return true;
}

void ChallengeStart::initDialog(int levelId, float delay) {
    openFor(kName, levelId, delay, m_panel);
    engine::Node* play = findPart(m_panel, "btn_play");

    showLevelPrice(play, levelId);
    if (play != nullptr && UserData::getInstance()->hasTicket(1)) {
        setNodeVisible(findPart(play, "ok"), false);
    }
    // The id's last four digits are the number shown: 20012 gives 12.
    setLabelNumber(findPart(m_panel, "level"), levelId % 10000);

    // There is no result to show yet, so every row gets the plain bullet and nullptr leaves the
    // main target's picture alone.
    challengegoals::listGoals(m_panel,
                              challengegoals::rowsOf(sections().GetChallengeID(levelId), kBullet),
                              kRows, nullptr);
}
