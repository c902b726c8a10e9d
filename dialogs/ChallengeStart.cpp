#include "dialogs/ChallengeStart.h"

#include "app/AudioUtil.h"
#include "app/SceneNodes.h"
#include "data/swCsvMgr.h"
#include "dialogs/ChallengeGoalList.h"
#include "dialogs/LevelDialogParts.h"
#include "dialogs/LevelPrice.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Files.h"
#include "engine/ui/Widget.h"
#include "progress/UserData.h"

using namespace engine::actions;
using namespace leveldialog;

namespace {

constexpr const char* kBullet = "sanjiao.png";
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
    engine::Node* layout = engine::LayoutReader::instance().build(kLayout);
    if (layout == nullptr || layout->childByName("bg") == nullptr) {
        engine::logError(kName, std::string(kLayout) + " cannot be built or has no \"bg\"");
        return false;
    }
    return true;
}

void ChallengeStart::initDialog(int levelId, float delay) {
    AudioUtil::getInstance()->playSoundEffect(kDialogSound);
    setName(kName);
    m_levelId = levelId;
    m_delay = delay;

    setTouchCallback(
        [this](engine::Widget& sender, engine::TouchPhase phase) { closeTouch(sender, phase); });
    if (auto* panel = dynamic_cast<engine::Widget*>(m_panel)) {
        // Touches on the panel stay off the backdrop, which would close the dialog.
        panel->setTouchEnabled(true);
    }
    onTouchEnd(
        findPart(m_panel, "btn_close"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { closeTouch(sender, phase); });
    engine::Node* play = findPart(m_panel, "btn_play");
    onTouchEnd(play, [this](engine::Widget& sender, engine::TouchPhase phase) {
        playTouch(sender, phase);
    });

    showLevelPrice(play, levelId);
    if (play != nullptr && UserData::getInstance()->hasTicket(1)) {
        setNodeVisible(findPart(play, "ok"), false);
    }
    setLabelNumber(findPart(m_panel, "level"), levelId % 10000);

    challengegoals::listGoals(m_panel,
                              challengegoals::rowsOf(sections().GetChallengeID(levelId), kBullet),
                              kRows, nullptr);

    runAction(sequence({engine::actions::delay(delay), call([this] { unlockMap(); })}));
}

void ChallengeStart::playTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    if (isClosing()) {
        return;
    }
    startOrToast(*this, m_levelId);
}

void ChallengeStart::closeTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    if (m_closing) {
        return;
    }
    // Closing also ends the pop-in, and Play no longer starts anything.
    m_closing = true;
    stopActionsByTag(kEntryActionTag);
    m_panel->stopActionsByTag(kEntryActionTag);
    m_panel->runAction(scaleTo(0.3f, 0.2f));
    runAction(sequence({engine::actions::delay(0.3f), removeSelf()}));
}

void ChallengeStart::unlockMap() {
    if (!m_mapUnlocked) {
        m_mapUnlocked = true;
        releaseMapLock();
    }
}

void ChallengeStart::onExit() {
    // Closed before its delay had passed: the map must not stay locked.
    unlockMap();
    BaseDialog::onExit();
}
