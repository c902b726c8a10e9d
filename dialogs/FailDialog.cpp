/*
 * Tells the player the level is lost and offers two ways on: pay and play it again, or return to
 * the map. initDialog sets up the picture, the gold numbers and the two buttons. retryTouch and
 * toMapTouch each build the next scene before fading to it. m_left, shared by both, is set once
 * that scene exists, so a failed attempt leaves both buttons usable and a successful one blocks
 * them.
 */
#include "dialogs/FailDialog.h"

#include "app/AudioUtil.h"
#include "app/SceneFactory.h"
#include "app/UiHelpers.h"
#include "data/swCsvMgr.h"
#include "dialogs/LevelPrice.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "kits/MobClickCpp.h"

#include <string>

using namespace engine::actions;

namespace {

constexpr const char* kTag = "FailDialog";
constexpr const char* kFailSound = "sound/gameover.mp3";
constexpr const char* kCoinSound = "sound/coin.mp3";
constexpr const char* kButtonSound = "sound/btntouch.mp3";
constexpr const char* kPictureFile = "animation/trydonghua/trydonghua.csb";
constexpr const char* kPictureArmature = "trydonghua";
constexpr const char* kMovement = "Animation1";
constexpr float kCountDelay = 1.0f;
constexpr float kRepeatPause = 2.0f;
constexpr float kFade = 0.5f;

void playSound(const char* path) {
    AudioUtil::getInstance()->playSoundEffect(path);
}

} // namespace

FailDialog* FailDialog::create(int levelId, int collectedGold, int delay) {
    return createDialog<FailDialog>(kLayout, static_cast<float>(delay),
                                    [levelId, collectedGold](FailDialog& dialog) {
                                        return dialog.initDialog(levelId, collectedGold);
                                    });
}

// Returns false, before anything is reported or played, if the layout lacks "rewardpanel", since
// the picture and both number labels are looked up in it.
bool FailDialog::initDialog(int levelId, int collectedGold) {
    engine::Node* rewards = m_panel->childByName("rewardpanel");
    if (rewards == nullptr) {
        engine::logError(kTag, std::string(kLayout) + " has no \"rewardpanel\"");
        return false;
    }
    MobClickCpp::failLevel(swCsvMgr::CreateInstance()->GetCsvsection()->Getymeng(levelId));

    setName(kName);
    m_levelId = levelId;
    playSound(kFailSound);

    if (engine::Node* image = rewards->childByName("image")) {
        engine::AnimationLibrary::instance().registerFile(kPictureFile);
        if (engine::Armature* armature = engine::Armature::create(kPictureArmature)) {
            const engine::Size size = image->contentSize();
            armature->setPosition(size.width / 2, size.height / 2);
            // The movement is played without looping, and AnimationEnd starts each further run.
            // The handler holds this dialog's pointer, so the armature must not outlive the
            // dialog; it sits inside the dialog's own panel.
            armature->animation().setMovementEventHandler(
                [this](engine::Armature* target, engine::MovementEventType type,
                       const std::string& movement) { AnimationEnd(target, type, movement); });
            image->addChild(armature, 2);
            // The first run waits out the dialog's own delay, so it is not spent before the panel
            // comes in.
            armature->runAction(sequence({engine::actions::delay(m_delay), call([armature] {
                                              armature->animation().play(kMovement, std::nullopt,
                                                                         false);
                                          })}));
        }
    }

    auto* num1 = dynamic_cast<engine::TextAtlas*>(rewards->childByName("num1"));
    auto* num4 = dynamic_cast<engine::TextAtlas*>(rewards->childByName("num4"));
    // Both labels get the same amount, and either may be missing. The wait is a fixed 1 s and does
    // not grow with m_delay.
    runAction(sequence({engine::actions::delay(kCountDelay), call([num1, num4, collectedGold] {
                            playSound(kCoinSound);
                            for (engine::TextAtlas* label : {num1, num4}) {
                                if (label != nullptr) {
                                    showGoldEffectFun(label, collectedGold);
                                }
                            }
                        })}));

    if (auto* button = dynamic_cast<engine::Widget*>(m_panel->childByName("btn_tomap"))) {
        button->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
            toMapTouch(sender, phase);
        });
    }
    engine::Node* retry = m_panel->childByName("btn_retry");
    if (auto* button = dynamic_cast<engine::Widget*>(retry)) {
        button->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
            retryTouch(sender, phase);
        });
    }
    // The price is shown for the same level id that retryTouch will charge.
    showLevelPrice(retry, levelId);
    return true;
}

void FailDialog::AnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                              const std::string&) {
    if (type != engine::MovementEventType::Complete) {
        return;
    }
    // Hidden for the 2 s pause; show has to come before the replay, or the next run would be
    // invisible. The sequence runs on the armature itself, so it goes when the armature goes.
    armature->setVisible(false);
    armature->runAction(sequence({engine::actions::delay(kRepeatPause), show(), call([armature] {
                                      armature->animation().play(kMovement, std::nullopt, false);
                                  })}));
}

void FailDialog::retryTouch(engine::Widget&, engine::TouchPhase phase) {
    // Two taps in one frame would otherwise both pay before the fade starts.
    if (phase != engine::TouchPhase::Ended || m_left) {
        return;
    }
    playSound(kButtonSound);
    // Payment comes before the level is built, and its result is kept because refundLevel has to
    // be told what was taken.
    const LevelPayment payment = payForLevel(m_levelId);
    // Nothing was taken in this case: the dialog stays, m_left is still false and the player can
    // tap again.
    if (payment == LevelPayment::None) {
        toastLayer(m_panel, getLanguageString(1));
        return;
    }
    engine::Scene* level = SceneFactory::createLevel(m_levelId);
    if (level == nullptr) {
        engine::logError(kTag, "level " + std::to_string(m_levelId) + " cannot be built again");
        // Hands back the payment just made; returning before m_left is set lets the player try
        // again or leave for the map.
        refundLevel(m_levelId, payment);
        return;
    }
    m_left = true;
    engine::Director::instance().replaceSceneWithFade(level, kFade);
}

void FailDialog::toMapTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended || m_left) {
        return;
    }
    playSound(kButtonSound);
    engine::Scene* map = SceneFactory::createMap();
    if (map == nullptr) {
        engine::logError(kTag, "the map cannot be built");
        return;
    }
    // Set only once the map exists; from here it also stops a tap on retry from paying during the
    // fade.
    m_left = true;
    engine::Director::instance().replaceSceneWithFade(map, kFade);
}
