/*
 * Books a won level and then celebrates it. initDialog stores the result and pays its gold inside
 * one settings transaction, and prepares the labels, buttons and star armatures; showDialog then
 * flies the stars in and starts the coin shower. From there update steps the celebration timers,
 * which launch card bursts and fireworks. The two buttons lead to the same level again or to the
 * map, share m_left so that one departure rules out another, and stop the win sound first.
 */
#include "dialogs/WinDialog.h"

#include "app/AudioUtil.h"
#include "app/SceneFactory.h"
#include "app/UiHelpers.h"
#include "data/swCsvMgr.h"
#include "dialogs/Celebration.h"
#include "dialogs/LevelPrice.h"
#include "dialogs/PassGold.h"
#include "effects/CoinShower.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "kits/MobClickCpp.h"
#include "platform/AdvUtil.h"
#include "progress/Coin.h"
#include "progress/TaskData.h"
#include "progress/UserLevelData.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

using namespace engine::actions;

namespace {

constexpr const char* kTag = "WinDialog";
constexpr const char* kWinSound = "sound/gamewin.mp3";
constexpr const char* kCoinSound = "sound/coin.mp3";
constexpr const char* kCardSound = "sound/openpoker.mp3";
constexpr const char* kButtonSound = "sound/btntouch.mp3";

constexpr const char* kStarFile = "animation/shenglixingxingliangbai.csb";
constexpr const char* kStarArmature = "shenglixingxingliangbai";

constexpr int kStarGoldEach = 100;

void playSound(const char* path) {
    AudioUtil::getInstance()->playSoundEffect(path);
}

bool tapEnded(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Ended;
}

} // namespace

// [SECTION] creation -----------------------------------------------------------------------

WinDialog* WinDialog::create(int levelId, int finalScore, int stars, int collectedGold,
                             float delay) {
    // Written out by hand because initDialog can refuse. Until autorelease the dialog belongs to
    // this function, so a failure releases it directly. showDialog comes after initDialog, which
    // has by then made the stars visible and chosen their pictures; showDialog hides them again
    // for their entrance.
    auto* dialog = new (std::nothrow) WinDialog();
    if (dialog == nullptr) {
        return nullptr;
    }
    if (!dialog->init(kLayout, delay) ||
        !dialog->initDialog(levelId, finalScore, stars, collectedGold, delay)) {
        dialog->release();
        return nullptr;
    }
    // initDialog clamps its own copy of the count, so the raw value has to be clamped again here.
    dialog->showDialog(std::clamp(stars, 0, 3));
    dialog->autorelease();
    return dialog;
}

bool WinDialog::initDialog(int levelId, int finalScore, int stars, int collectedGold, float delay) {
    // Looked up before anything is stored, so a layout without this part fails with no win
    // recorded and no gold paid.
    m_rewardPanel = m_panel->childByName("rewardpanel");
    if (m_rewardPanel == nullptr) {
        engine::logError(kTag, std::string(kLayout) + " has no \"rewardpanel\"");
        return false;
    }
    // A star count outside 0 to 3 would store and pay stars the level does not have.
    stars = std::clamp(stars, 0, 3);
    const swCsvsection& sections = *swCsvMgr::CreateInstance()->GetCsvsection();
    // What the win stores (counters, unlocks, score, stars, their gold) lands as one: a
    // crash never keeps the stars without their gold.
    engine::Settings::Transaction oneCommit(engine::Settings::instance());

    MobClickCpp::finishLevel(sections.Getymeng(levelId));
    TaskData::getInstance()->addCompleteTimes(1);
    // Tests the clamped count, so a passed value of 5 counts as a three-star win as well.
    if (stars == 3) {
        TaskData::getInstance()->addThreeStarsTimes(1);
    }

    setName(kName);
    m_levelId = levelId;
    // The timers get the same delay as the opening and must be set before scheduleUpdate below,
    // since update steps them.
    m_timers = celebration::Timers(delay);
    m_panel->setLocalZOrder(20);

    // The return value is the number of stars to pay for, not the stars of this win; m_starGold is
    // computed from it.
    const int newStars = UserLevelData::getInstance()->recordWin(levelId, finalScore, stars);

    // The id is kept so that stopWinSound can end this sound when the player leaves.
    m_winSoundId = static_cast<int>(AudioUtil::getInstance()->playSoundEffect(kWinSound, true));

    engine::AnimationLibrary::instance().registerFile(kStarFile);
    celebration::addRepeatingArmature(
        m_rewardPanel->childByName("image"), celebration::kFantastic, delay,
        [this](engine::Armature* armature, engine::MovementEventType type,
               const std::string& movement) { FantisticEnd(armature, type, movement); });

    // The drawn amount is kept in m_passGold, so the sum paid and the sum shown come from the same
    // draw.
    m_passGold = drawPassGold(sections.Getpassgold(levelId));
    Coin::addGold(static_cast<std::uint32_t>(m_passGold));
    // Two new stars pay 200; a replay that recordWin reports as 0 new stars pays nothing here.
    m_starGold = newStars * kStarGoldEach;
    Coin::addGold(static_cast<std::uint32_t>(m_starGold));

    auto* num1 = dynamic_cast<engine::TextAtlas*>(m_rewardPanel->childByName("num1"));
    auto* num2 = dynamic_cast<engine::TextAtlas*>(m_rewardPanel->childByName("num2"));
    auto* num3 = dynamic_cast<engine::TextAtlas*>(m_rewardPanel->childByName("num3"));
    auto* num4 = dynamic_cast<engine::TextAtlas*>(m_rewardPanel->childByName("num4"));
    // Plain copies for the delayed callback, so it shows the amounts as they were paid.
    // collectedGold goes into the labels but is not added to the balance in this method.
    const int passGold = m_passGold;
    const int starGold = m_starGold;
    // The labels start half a second after the delay. The fourth is the sum of the other three:
    // 150 collected, 300 for the pass and 200 for stars show 650. A label absent from the layout
    // is skipped and the others still run.
    runAction(sequence({engine::actions::delay(delay + 0.5f), call([=] {
                            playSound(kCoinSound);
                            for (auto [label, target] :
                                 {std::pair{num1, collectedGold}, std::pair{num2, passGold},
                                  std::pair{num3, starGold},
                                  std::pair{num4, collectedGold + passGold + starGold}}) {
                                if (label != nullptr) {
                                    showGoldEffectFun(label, target);
                                }
                            }
                        })}));

    engine::Node* replay = m_panel->childByName("btn_replay");
    if (auto* button = dynamic_cast<engine::Widget*>(replay)) {
        button->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
            replayTouch(sender, phase);
        });
    }
    showLevelPrice(replay, levelId);
    if (auto* button = dynamic_cast<engine::Widget*>(m_panel->childByName("btn_next"))) {
        button->setTouchCallback(
            [this](engine::Widget& sender, engine::TouchPhase phase) { nextTouch(sender, phase); });
    }

    for (int k = 1; k <= 3; ++k) {
        engine::Node* star = m_panel->childByName("star" + std::to_string(k));
        if (star == nullptr) {
            continue;
        }
        star->setVisible(true);
        auto* picture = dynamic_cast<engine::ImageView*>(star);
        // Unearned stars get the dark picture and no armature; with 2 stars, star3 ends here.
        if (k > stars) {
            if (picture != nullptr) {
                picture->loadTexture("xingxing_2.png");
            }
            continue;
        }
        if (picture != nullptr) {
            picture->loadTexture("xingxing_1.png");
        }
        celebration::addRepeatingArmature(
            star, kStarArmature, delay,
            [this](engine::Armature* armature, engine::MovementEventType type,
                   const std::string& movement) { starAnimationEnd(armature, type, movement); });
    }

    // Nothing calls update before this, so the timed effects begin only once the setup above has
    // succeeded.
    scheduleUpdate();
    return true;
}

// [SECTION] opening ------------------------------------------------------------------------

void WinDialog::showDialog(int stars) {
    BaseDialog::showDialog();
    // The coin shower follows the backdrop's darkening.
    runAction(sequence(
        {engine::actions::delay(m_delay + 0.2f), call([this] { coinshower::inNode(this); })}));

    // All three stars fly in, earned or not; only the earned ones play their sound, which is
    // numbered by star. Their starts are 0.5 s apart: with no delay, at 0.1, 0.6 and 1.1 s.
    for (int i = 0; i < 3; ++i) {
        engine::Node* star = m_panel->childByName("star" + std::to_string(i + 1));
        if (star == nullptr) {
            continue;
        }
        // Read before the star is moved 500 down, because the flight has to end at the layout's
        // own place.
        const engine::Vec2 place = star->position();
        star->setVisible(false);
        star->setRotation(90);
        star->setPosition(place.x, place.y - 500);
        star->setTag(i + 1);
        const bool earned = i < stars;
        const int number = i + 1;
        // The star stays hidden through its wait, then turns upright in 0.2 s while it rises for
        // 0.4 s with a slight overshoot.
        star->runAction(sequence(
            {engine::actions::delay(0.5f * static_cast<float>(i) + m_delay + 0.1f), show(),
             call([earned, number] {
                 if (earned) {
                     playSound(("sound/win_star" + std::to_string(number) + ".mp3").c_str());
                 }
             }),
             together({rotateTo(0.2f, 0), ease(moveTo(0.4f, place), engine::Easing::backOut())})}));
    }
}

// [SECTION] effects ------------------------------------------------------------------------

void WinDialog::update(float dt) {
    // Both effects can fall due in the same step, so they are tested separately.
    const celebration::Timers::Due due = m_timers.step(dt);
    if (due.cards) {
        playSound(kCardSound);
        celebration::launchCardBurst(m_panel);
    }
    if (due.firework) {
        firework();
    }
}

// A firework still found under its name is removed before the next starts, so it does not linger
// beside the new one. One that plays to its end is removed by AnimationEnd.
void WinDialog::firework() {
    if (engine::Node* old = childByName(kFireworkName)) {
        old->removeFromParent();
    }
    celebration::launchFirework(
        m_panel, [this](engine::Armature* target, engine::MovementEventType type,
                        const std::string& movement) { AnimationEnd(target, type, movement); });
}

// Shares its repeat with the stars through repeatAfterPause, which gets the event type along with
// the armature.
void WinDialog::FantisticEnd(engine::Armature* armature, engine::MovementEventType type,
                             const std::string&) {
    celebration::repeatAfterPause(armature, type);
}

void WinDialog::starAnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                                 const std::string&) {
    celebration::repeatAfterPause(armature, type);
}

// Unlike the two handlers above, this one ends its armature for good, since each firework is a new
// one. Events other than Complete must leave it in place.
void WinDialog::AnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                             const std::string&) {
    if (type == engine::MovementEventType::Complete) {
        armature->removeFromParent();
    }
}

// [SECTION] buttons ------------------------------------------------------------------------

void WinDialog::stopWinSound() {
    if (m_winSoundId != 0) {
        AudioUtil::getInstance()->stopSoundEffect(static_cast<unsigned>(m_winSoundId));
        m_winSoundId = 0;
    }
}

void WinDialog::replayTouch(engine::Widget&, engine::TouchPhase phase) {
    // The dialog stays on screen behind the advertisement: a second tap must not pay again.
    if (!tapEnded(phase) || m_left) {
        return;
    }
    stopWinSound();
    playSound(kButtonSound);
    // The kind of payment is kept because a refund has to give back what was taken. None means the
    // player could not pay: a message appears and the dialog stays usable.
    const LevelPayment payment = payForLevel(m_levelId);
    if (payment == LevelPayment::None) {
        toastLayer(m_panel, getLanguageString(1));
        return;
    }
    engine::Scene* next = SceneFactory::createLevel(m_levelId);
    if (next == nullptr) {
        engine::logError(kTag, "level " + std::to_string(m_levelId) + " cannot be built again");
        // m_left is still false here, so after the refund the player can tap again or go to the
        // map.
        refundLevel(m_levelId, payment);
        return;
    }
    // Set only when a scene is ready to show, so failed attempts never lock the buttons.
    m_left = true;
    AdvUtil::pushScene(next);
    AdvUtil::showEnterfullAdv(engine::Director::instance().runningScene());
}

void WinDialog::nextTouch(engine::Widget&, engine::TouchPhase phase) {
    if (!tapEnded(phase) || m_left) {
        return;
    }
    stopWinSound();
    playSound(kButtonSound);
    // The map is built before anything is changed; if that fails, nextSection and m_left keep
    // their values and the button works again.
    engine::Scene* map = SceneFactory::createMap();
    if (map == nullptr) {
        engine::logError(kTag, "the map cannot be built");
        return;
    }
    const int next = m_levelId + 1;
    // The next level is announced only if the table has a row with that id. After the last level,
    // say 60 of 60, looking up 61 does not return 61 and nextSection stays as it was.
    if (swCsvMgr::CreateInstance()->GetCsvsection()->Getid(next) == next) {
        UserLevelData::getInstance()->nextSection = next;
    }
    m_left = true;
    engine::Director::instance().replaceSceneWithFade(map, 0.5f);
}

// Covers departures that do not go through the buttons, so the win sound does not outlast the
// dialog.
void WinDialog::onExit() {
    stopWinSound();
    BaseDialog::onExit();
}
