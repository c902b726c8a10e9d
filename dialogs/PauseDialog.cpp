/*
 * Runs the pause menu over a level in play. initDialog fills the labels and binds each button to
 * its handler; replay and leave share m_leaving, so whichever succeeds first shuts out both, while
 * a failed attempt leaves it false and the buttons usable. The sound button works on the stored
 * music switch, which also decides the icon shown at the start.
 */
#include "dialogs/PauseDialog.h"

#include "app/AudioUtil.h"
#include "app/SceneFactory.h"
#include "app/SceneNodes.h"
#include "dialogs/LevelDialogParts.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/AdvUtil.h"
#include "progress/UserData.h"

using namespace leveldialog;

namespace {

bool ended(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Ended;
}

} // namespace

PauseDialog* PauseDialog::create(int levelId) {
    return createDialog<PauseDialog>(
        kLayout, 0.0f, [levelId](PauseDialog& dialog) { dialog.initDialog(levelId); });
}

void PauseDialog::initDialog(int levelId) {
    AudioUtil::getInstance()->playSoundEffect(kDialogSound);
    setName("PauseDialog");
    m_levelId = levelId;

    // Kept because the price parts are searched below it; if the button is missing, those searches
    // give nullptr as well.
    engine::Node* replay = findPart(m_root, "replaybtn");
    onTouchEnd(replay, [this](engine::Widget& sender, engine::TouchPhase phase) {
        replaybtnEvent(sender, phase);
    });
    // The same ticket test that startOrToast makes, so the button announces what a tap will take.
    if (UserData::getInstance()->hasTicket(1)) {
        setNodeVisible(findPart(replay, "Image_12"), false);
        setNodeVisible(findPart(replay, "number"), false);
        setNodeVisible(findPart(replay, "free"), true);
    }
    setLabelNumber(findPart(replay, "number"), sectionGold(levelId));

    onTouchEnd(
        findPart(m_root, "exitgame"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { exitGameEvent(sender, phase); });
    onTouchEnd(
        findPart(m_root, "closebtn"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { closeEvent(sender, phase); });
    onTouchEnd(
        findPart(m_root, "musicbtn"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { soundEvent(sender, phase); });
    showMusicIcon(AudioUtil::getInstance()->getMusicSwitch());
}

void PauseDialog::showMusicIcon(bool on) {
    setPicture(findPart(findPart(m_root, "musicbtn"), "icon"),
               on ? "shengying_2.png" : "shengying_1.png");
}

void PauseDialog::replaybtnEvent(engine::Widget&, engine::TouchPhase phase) {
    if (!ended(phase)) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    if (m_leaving) {
        return;
    }
    // A refused start stores false, so the player can tap replay again after the toast.
    m_leaving = startOrToast(*this, m_levelId);
}

void PauseDialog::exitGameEvent(engine::Widget&, engine::TouchPhase phase) {
    if (!ended(phase)) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    if (m_leaving) {
        return;
    }
    // The map is built before anything is changed, so when it fails m_leaving is still false and a
    // later tap can try again.
    engine::Scene* map = SceneFactory::createMap();
    engine::Scene* running = engine::Director::instance().runningScene();
    if (map == nullptr || running == nullptr) {
        // Fading the screen with nothing to follow would leave it dark for good.
        engine::logError("PauseDialog", "the map cannot be shown; the game goes on");
        return;
    }
    m_leaving = true;
    AdvUtil::pushScene(map);
    AdvUtil::showEnterfullAdv(running);
}

void PauseDialog::closeEvent(engine::Widget&, engine::TouchPhase phase) {
    if (ended(phase)) {
        dialogClose();
    }
}

void PauseDialog::soundEvent(engine::Widget&, engine::TouchPhase phase) {
    if (!ended(phase)) {
        return;
    }
    AudioUtil* audio = AudioUtil::getInstance();
    audio->playSoundEffect(kButtonSound);
    // The new state is worked out once and drives all three: with music on, it becomes false, the
    // switch is stored, the icon turns to shengying_1.png and the music stops.
    const bool on = !audio->getMusicSwitch();
    audio->setMusicSwitch(on);
    showMusicIcon(on);
    if (on) {
        audio->playSoundBackground(kMusic, true);
    } else {
        audio->stopSoundBackground();
    }
}
