/*
 * Builds the level's goal trackers under one node and then gives that node away. m_challenge is
 * the state that matters: initDialog sets it, the trackers become its children, and handOver
 * clears it as it passes the node on. OK and the back key both end in handOver.
 */
#include "dialogs/ChallengeStrak.h"

#include "app/AudioUtil.h"
#include "dialogs/CardArt.h"
#include "dialogs/GameTarget.h"
#include "dialogs/LevelDialogParts.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

using namespace leveldialog;

ChallengeStrak* ChallengeStrak::create(const std::vector<std::int32_t>& goalIds) {
    return createDialog<ChallengeStrak>(
        kLayout, 0.0f, [&goalIds](ChallengeStrak& dialog) { return dialog.initDialog(goalIds); });
}

bool ChallengeStrak::initDialog(const std::vector<std::int32_t>& goalIds) {
    m_challenge = findPart(m_panel, "challenge");
    if (m_challenge == nullptr) {
        engine::logError(kName, std::string(kLayout) + " has no \"challenge\"");
        return false;
    }
    AudioUtil::getInstance()->playSoundEffect(kDialogSound);
    setName(kName);
    onTouchEnd(
        findPart(m_panel, "okbtn"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { okTouch(sender, phase); });

    const float middle = m_challenge->contentSize().width / 2;
    const bool single = goalIds.size() == 1;
    for (std::size_t i = 0; i < goalIds.size(); ++i) {
        engine::Node* goal = CardArt::createGoal(static_cast<std::uint32_t>(goalIds[i]), true);
        // A goal that cannot be built is skipped, but its place stays empty because the height
        // depends on i.
        if (goal == nullptr) {
            continue;
        }
        goal->setScale(kGoalScale);
        // A lone goal sits at -60; otherwise the heights run -40, -75, -110.
        goal->setPosition(middle, single ? -60.0f : -40.0f - 35.0f * static_cast<float>(i));
        m_challenge->addChild(goal);
    }
    return true;
}

void ChallengeStrak::okTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    handOver();
}

void ChallengeStrak::key_back() {
    handOver();
}

void ChallengeStrak::handOver() {
    if (m_challenge == nullptr) {
        return;
    }
    engine::Node* goals = m_challenge;
    // Cleared before the call, so a second tap or back key finds null and does nothing.
    m_challenge = nullptr;
    if (ChallengeGameTarget* game = runningGame()) {
        game->initChallenge(goals);
    }
    // Comes after the game has had the node, which until then is part of this dialog's layout and
    // would go with it.
    removeFromParent();
}
