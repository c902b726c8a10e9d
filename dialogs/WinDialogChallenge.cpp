/*
 * Settles a won challenge level and then celebrates it until the player leaves. create() has to
 * run init() first, because initDialog() fills the panel that the layout provides. initDialog()
 * writes the score and pays the gold at once, while the coin count-up a second later just animates
 * labels. After that, update() launches cards and fireworks. Replay, Next and the back key share
 * m_left, which blocks a second departure, and m_winSoundId, through which they silence the win
 * sound.
 */
#include "dialogs/WinDialogChallenge.h"

#include "app/AudioUtil.h"
#include "app/SceneFactory.h"
#include "app/SceneNodes.h"
#include "app/UiHelpers.h"
#include "data/swCsvMgr.h"
#include "dialogs/LevelDialogParts.h"
#include "dialogs/LevelPrice.h"
#include "dialogs/PassGold.h"
#include "effects/CoinShower.h"
#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "kits/MobClickCpp.h"
#include "progress/Coin.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"

#include <cstdint>
#include <new>

using namespace engine::actions;
using namespace leveldialog;

namespace {

constexpr const char* kWinSound = "sound/gamewin.mp3";
constexpr const char* kCoinSound = "sound/coin.mp3";
constexpr const char* kCardSound = "sound/openpoker.mp3";
constexpr float kCountDelay = 1.0f;
constexpr float kFade = 0.5f;

void playSound(const char* path) {
    AudioUtil::getInstance()->playSoundEffect(path);
}

} // namespace

// [SECTION] creation -----------------------------------------------------------------------

WinDialogChallenge* WinDialogChallenge::create(int levelId, int score, int awardTotal,
                                               int collectedCoins, int delay) {
    auto* dialog = new (std::nothrow) WinDialogChallenge();
    if (dialog == nullptr) {
        return nullptr;
    }
    if (!dialog->init(kLayout, static_cast<float>(delay))) {
        dialog->release();
        return nullptr;
    }
    // This dialog pops in first and fills its panel afterwards.
    dialog->showDialog();
    // The creation reference is still owned here, so a failure has to release it; autorelease()
    // hands it over only after success.
    if (!dialog->initDialog(levelId, score, awardTotal, collectedCoins)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool WinDialogChallenge::initDialog(int levelId, int score, int awardTotal, int collectedCoins) {
    // Looked up before anything with a lasting effect: a layout without this panel fails here,
    // with no gold paid, no score stored and no sound started.
    engine::Node* rewards = findPart(m_panel, "rewardpanel");
    if (rewards == nullptr) {
        engine::logError(kName, std::string(kLayout) + " has no \"rewardpanel\"");
        return false;
    }
    const swCsvsection& sections = *swCsvMgr::CreateInstance()->GetCsvsection();
    MobClickCpp::finishLevel(sections.Getymeng(levelId));

    setName(kName);
    m_levelId = levelId;
    m_awardTotal = awardTotal;
    m_winSoundId = static_cast<int>(AudioUtil::getInstance()->playSoundEffect(kWinSound, true));

    UserLevelData& levels = *UserLevelData::getInstance();
    // A challenge played without having been unlocked (opened directly by its id) gets its
    // record here: without one its best score would not be kept, and every later win would
    // count as a first one.
    levels.setLevelUnlock(levelId, 0, 0, 0);
    // A stored best of 0 stands for a challenge not yet won, so this test must come before the
    // score is written. With 0 stored and a score of 500 the count rises by one and 500 is kept; a
    // later win with 300 changes neither.
    if (levels.getLevelPlayData(levelId, 0) == 0) {
        UserData::getInstance()->addChallengeNum(1);
    }
    if (levels.getLevelPlayData(levelId, 0) < score) {
        levels.setLevelPlayData(levelId, 0, score);
    }

    celebration::addRepeatingArmature(findPart(rewards, "image"), celebration::kFantastic, 0);

    // Drawn once and kept, so the amount shown, the amount paid and levelGold() agree.
    m_levelGold = drawPassGold(sections.Getpassgold(levelId));
    auto* collected = dynamic_cast<engine::TextAtlas*>(findPart(rewards, "num1"));
    auto* gold = dynamic_cast<engine::TextAtlas*>(findPart(rewards, "num2"));
    auto* total = dynamic_cast<engine::TextAtlas*>(findPart(rewards, "num4"));
    setLabelNumber(gold, m_levelGold);
    Coin::addGold(static_cast<std::uint32_t>(m_levelGold));

    const int levelGold = m_levelGold;
    // The gold is already paid, so leaving before this action fires loses nothing but the
    // animation. With 120 collected and 80 level gold the total label counts to 200.
    runAction(sequence({engine::actions::delay(kCountDelay), call([=, this] {
                            playSound(kCoinSound);
                            for (auto [label, target] :
                                 {std::pair{collected, collectedCoins}, std::pair{gold, levelGold},
                                  std::pair{total, collectedCoins + levelGold}}) {
                                // The cast gives null when the label is absent or is another kind
                                // of widget; the other labels still count.
                                if (label != nullptr) {
                                    showGoldEffectFun(label, target);
                                }
                            }
                            coinshower::inNode(this);
                        })}));

    engine::Node* replay = findPart(m_panel, "btn_replay");
    onTouchEnd(replay, [this](engine::Widget& sender, engine::TouchPhase phase) {
        replayTouch(sender, phase);
    });
    showLevelPrice(replay, levelId);
    onTouchEnd(
        findPart(m_panel, "btn_next"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { nextTouch(sender, phase); });

    scheduleUpdate();
    return true;
}

// [SECTION] celebration ----------------------------------------------------------------------

void WinDialogChallenge::update(float dt) {
    const celebration::Timers::Due due = m_timers.step(dt);
    if (due.cards) {
        playSound(kCardSound);
        celebration::launchCardBurst(m_panel);
    }
    if (due.firework) {
        celebration::launchFirework(
            m_panel, [this](engine::Armature* target, engine::MovementEventType type,
                            const std::string& movement) { AnimationEnd(target, type, movement); });
    }
}

void WinDialogChallenge::AnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                                      const std::string&) {
    if (type == engine::MovementEventType::Complete) {
        armature->removeFromParent();
    }
}

// [SECTION] buttons --------------------------------------------------------------------------

void WinDialogChallenge::stopWinSound() {
    // An id of 0 means there is no sound to stop. Clearing it makes a second call harmless, as
    // when Next stops the sound and onExit() asks again.
    if (m_winSoundId != 0) {
        AudioUtil::getInstance()->stopSoundEffect(static_cast<unsigned>(m_winSoundId));
        m_winSoundId = 0;
    }
}

void WinDialogChallenge::replayTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended || m_left) {
        return;
    }
    // Silenced before it is known whether the replay can be paid, so after a refusal the dialog
    // stays open without it.
    stopWinSound();
    playSound(kButtonSound);
    // The dialog stays on screen behind the advertisement: a second tap must not pay again.
    m_left = startOrToast(*this, m_levelId);
}

void WinDialogChallenge::nextTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended || m_left) {
        return;
    }
    stopWinSound();
    playSound(kButtonSound);
    toMap();
}

void WinDialogChallenge::key_back() {
    if (!m_left) {
        stopWinSound();
        toMap();
    }
}

void WinDialogChallenge::toMap() {
    engine::Scene* map = SceneFactory::createMap();
    // m_left is still false here, so Next or the back key can be tried again.
    if (map == nullptr) {
        engine::logError(kName, "the map cannot be built");
        return;
    }
    // Set before the fade begins, so a further tap during it cannot build another map.
    m_left = true;
    engine::Director::instance().replaceSceneWithFade(map, kFade);
}

void WinDialogChallenge::onExit() {
    // Covers a dialog that is removed in some other way than by its buttons or the back key.
    stopWinSound();
    BaseDialog::onExit();
}
