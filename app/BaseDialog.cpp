/*
 * Builds a dialog over the whole window, animates it in and out, and can pay for and start a
 * level. During creation init() calls intCurDialog() to build the layout, and showDialog() then
 * starts the entry actions. Those actions share one tag, which lets dialogClose() cancel them
 * before it starts the exit. The closing flag set there also stops gotoLevel() from charging
 * again.
 */
#include "app/BaseDialog.h"

#include "app/SceneFactory.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "platform/AdvUtil.h"
#include "progress/LevelPayment.h"

#include <string>

BaseDialog* BaseDialog::create() {
    // The empty path makes a dialog without a panel, so only the backdrop is animated.
    return createDialog<BaseDialog>("", 0.0f, [](BaseDialog& dialog) { dialog.initDialog(); });
}

bool BaseDialog::init(const std::string& layoutPath, float delay) {
    if (!engine::Panel::init()) {
        return false;
    }
    m_delay = delay;
    intCurDialog(layoutPath, delay);
    // A missing panel is an error only if a layout was asked for; createDialog() releases the
    // dialog when this returns false.
    if (!layoutPath.empty() && m_panel == nullptr) {
        engine::logError("BaseDialog", "the dialog layout " + layoutPath +
                                           " could not be built or has no node \"bg\"");
        return false;
    }
    return true;
}

void BaseDialog::intCurDialog(const std::string& layoutPath, float) {
    const engine::Size window = engine::Director::instance().visibleSize();
    setContentSize(window);
    setBackgroundColor(engine::Color3::black());
    setBackgroundOpacity(255);
    setOpacity(0);
    // Only the backdrop fades; the layout above it stays opaque.
    setCascadesOpacity(false);
    setTouchEnabled(true);
    if (layoutPath.empty()) {
        return;
    }
    engine::Node* root = engine::LayoutReader::instance().build(layoutPath);
    if (root == nullptr) {
        return;
    }
    addChild(root);
    m_root = root;
    m_panel = root->childByName("bg");
    if (m_panel != nullptr) {
        m_panel->setPosition(window.width * 0.5f, window.height * 0.5f);
        // The panel stays invisible until an entry animation scales it up, so an override of
        // showDialog() has to do that too.
        m_panel->setScale(0);
    }
}

void BaseDialog::initDialog() {}

void BaseDialog::showDialog() {
    using namespace engine::actions;
    runAction(tagged(sequence({engine::actions::delay(m_delay), fadeTo(0.2f, kShownOpacity)}),
                     kEntryActionTag));
    if (m_panel == nullptr) {
        return;
    }
    engine::Node* panel = m_panel;
    // The panel starts 0.1 s after the backdrop. With a delay of 0.5 the backdrop fades from 0.5
    // to 0.7 s and the panel grows from 0.6 to 0.9 s.
    const double panelDelay = static_cast<double>(m_delay) + 0.1;
    panel->runAction(tagged(sequence({engine::actions::delay(static_cast<float>(panelDelay)),
                                      ease(scaleTo(0.3f, 1.0f), engine::Easing::backOut()),
                                      call([this, panel] { showFinish(panel); })}),
                            kEntryActionTag));
}

void BaseDialog::key_back() {
    dialogClose();
}

void BaseDialog::showFinish(engine::Node*) {}

void BaseDialog::dialogClose() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    using namespace engine::actions;
    // An entry still under way would work against the exit, pulling opacity and scale back up.
    // Stopping the panel's sequence also means showFinish() does not run after an early close.
    stopActionsByTag(kEntryActionTag);
    if (m_panel != nullptr) {
        m_panel->stopActionsByTag(kEntryActionTag);
        m_panel->runAction(ease(scaleTo(0.3f, 0.0f), engine::Easing::backIn()));
    }
    // The fade lasts as long as the panel's shrinking, 0.3 s, so the dialog is removed once the
    // panel is gone.
    runAction(sequence({fadeTo(0.3f, kClosingOpacity), removeSelf()}));
}

bool BaseDialog::gotoLevel(int level) {
    // Its buttons still take taps while the panel shrinks: a second Play must not pay again.
    if (m_closing) {
        return m_startedLevel;
    }
    // Without a way to build the level nothing may be charged.
    if (!SceneFactory::hasLevelFactory()) {
        engine::logError("BaseDialog", "no card-play scene is registered; level " +
                                           std::to_string(level) + " cannot start");
        return false;
    }
    // The result records how the level was paid for, and refundLevel() needs it to give back the
    // same thing.
    const LevelPayment payment = payForLevel(level);
    if (payment == LevelPayment::None) {
        return false;
    }

    engine::Scene* next = SceneFactory::createLevel(level);
    if (next == nullptr) {
        // The level cannot be played: give the payment back.
        refundLevel(level, payment);
        return false;
    }

    // dialogClose() sets m_closing, so a repeated call from here on stops at the first check and
    // returns this flag, true.
    m_startedLevel = true;
    dialogClose();
    // The new scene is handed over first; the advertisement is then requested over the scene that
    // is running.
    AdvUtil::pushScene(next);
    AdvUtil::showEnterfullAdv(engine::Director::instance().runningScene());
    return true;
}
