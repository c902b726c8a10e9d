/*
 * Wires the buttons of a level-opening dialog and makes sure the map's input lock is released.
 * openFor sets everything up and starts the delayed unlock; from then on a tap leads either to a
 * paid start or to the closing animation. The unlock can come from the timer or from onExit,
 * whichever is first, and m_closing keeps Play and a second close from acting once the dialog is
 * shrinking.
 */
#include "dialogs/LevelEntryDialog.h"

#include "app/AudioUtil.h"
#include "dialogs/LevelDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/ui/Widget.h"

using namespace engine::actions;
using namespace leveldialog;

void LevelEntryDialog::openFor(const char* name, int levelId, float delay,
                               const engine::Node* buttons) {
    AudioUtil::getInstance()->playSoundEffect(kDialogSound);
    setName(name);
    m_levelId = levelId;
    m_delay = delay;

    setTouchCallback(
        [this](engine::Widget& sender, engine::TouchPhase phase) { closeTouch(sender, phase); });
    if (auto* panel = dynamic_cast<engine::Widget*>(m_panel)) {
        // Touches on the panel stay off the backdrop, which would close the dialog.
        panel->setTouchEnabled(true);
    }
    onTouchEnd(
        findPart(buttons, "btn_close"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { closeTouch(sender, phase); });
    onTouchEnd(
        findPart(buttons, "btn_play"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { playTouch(sender, phase); });

    runAction(sequence({engine::actions::delay(delay), call([this] { unlockMap(); })}));
}

void LevelEntryDialog::playTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    if (isClosing()) {
        return;
    }
    startOrToast(*this, m_levelId);
}

void LevelEntryDialog::closeTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    if (m_closing) {
        return;
    }
    // Closing also ends the pop-in, and Play no longer starts anything.
    m_closing = true;
    // The pop-in must stop first, or it would go on running against the shrink.
    stopActionsByTag(kEntryActionTag);
    m_panel->stopActionsByTag(kEntryActionTag);
    m_panel->runAction(scaleTo(0.3f, 0.2f));
    // Waits the same 0.3 s as the shrink, so the two durations must change together.
    runAction(sequence({engine::actions::delay(0.3f), removeSelf()}));
}

void LevelEntryDialog::unlockMap() {
    // The timer and onExit both end here; the flag keeps the later one from clearing a lock the
    // map has set since.
    if (m_mapUnlocked) {
        return;
    }
    m_mapUnlocked = true;
    releaseMapLock();
}

void LevelEntryDialog::onExit() {
    // Closed before its delay had passed: the map must not stay locked.
    unlockMap();
    BaseDialog::onExit();
}
