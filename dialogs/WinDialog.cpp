#include "dialogs/WinDialog.h"

#include "app/AudioUtil.h"
#include "app/UiHelpers.h"
#include "data/swCsvMgr.h"
#include "dialogs/LevelPrice.h"
#include "dialogs/PassGold.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "game/GameScene.h"
#include "game/Poker.h"
#include "kits/MobClickCpp.h"
#include "map/SectionScene.h"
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

constexpr const char* kTitleFile = "animation/fantisticdonghua/fantisticdonghua.csb";
constexpr const char* kStarFile = "animation/shenglixingxingliangbai.csb";
constexpr const char* kFireworkFile = "animation/yanhuabaozha.csb";
constexpr const char* kTitleArmature = "fantisticdonghua";
constexpr const char* kStarArmature = "shenglixingxingliangbai";
constexpr const char* kFireworkArmature = "yanhuabaozha";
constexpr const char* kMovement = "Animation1";

constexpr int kStarGoldEach = 100;
constexpr float kRepeatPause = 2.0f;
constexpr float kCardInterval = 1.0f;
constexpr float kFireworkInterval = 0.7f;
constexpr int kCopiesPerBurst = 10;

void playSound(const char* path) {
    AudioUtil::getInstance()->playSoundEffect(path);
}

bool tapEnded(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Ended;
}

engine::Size windowSize() {
    return engine::Director::instance().visibleSize();
}

// A looping decoration centred on `node`: it plays once `delay` seconds from now; its
// handler hides it and replays it 2 s later.
engine::Armature* addRepeatingArmature(engine::Node* node, const char* name, float delay,
                                       engine::MovementEventHandler handler) {
    if (node == nullptr) {
        return nullptr;
    }
    engine::Armature* armature = engine::Armature::create(name);
    if (armature == nullptr) {
        return nullptr;
    }
    const engine::Size size = node->contentSize();
    armature->setPosition(size.width / 2, size.height / 2);
    armature->animation().setMovementEventHandler(std::move(handler));
    node->addChild(armature, 2);
    armature->runAction(sequence({engine::actions::delay(delay), call([armature] {
                                      armature->animation().play(kMovement, std::nullopt, false);
                                  })}));
    return armature;
}

// After a run: hide, and 2 s later show and play again from the first frame.
void repeatLater(engine::Armature* armature, engine::MovementEventType type) {
    if (type != engine::MovementEventType::Complete) {
        return;
    }
    armature->setVisible(false);
    armature->runAction(sequence({engine::actions::delay(kRepeatPause), show(), call([armature] {
                                      armature->animation().play(kMovement, std::nullopt, false);
                                  })}));
}

} // namespace

// [SECTION] creation -----------------------------------------------------------------------

WinDialog* WinDialog::create(int levelId, int finalScore, int stars, int collectedGold,
                             float delay) {
    auto* dialog = new (std::nothrow) WinDialog();
    if (dialog == nullptr) {
        return nullptr;
    }
    if (!dialog->init(kLayout, delay) ||
        !dialog->initDialog(levelId, finalScore, stars, collectedGold, delay)) {
        dialog->release();
        return nullptr;
    }
    dialog->showDialog(std::clamp(stars, 0, 3));
    dialog->autorelease();
    return dialog;
}

bool WinDialog::initDialog(int levelId, int finalScore, int stars, int collectedGold, float delay) {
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
    if (stars == 3) {
        TaskData::getInstance()->addThreeStarsTimes(1);
    }

    setName(kName);
    m_levelId = levelId;
    m_cardTimer = -delay;
    m_fireworkTimer = -delay;
    m_panel->setLocalZOrder(20);

    UserLevelData& levels = *UserLevelData::getInstance();
    levels.setLevelUnlock(levelId + 1, 0, 0, 0);
    if (const int extra = sections.Getunlocklevel(levelId); extra != 0) {
        levels.setLevelUnlock(extra, 0, 0, 0);
    }

    m_winSoundId = static_cast<int>(AudioUtil::getInstance()->playSoundEffect(kWinSound, true));

    if (levels.getLevelPlayData(levelId, 0) < finalScore) {
        levels.setLevelPlayData(levelId, 0, finalScore);
    }
    int newStars = 0;
    if (const int stored = levels.getLevelPlayData(levelId, 1); stored < stars) {
        newStars = stars - stored;
        levels.setLevelPlayData(levelId, 1, stars);
    }

    engine::AnimationLibrary& animations = engine::AnimationLibrary::instance();
    for (const char* file : {kTitleFile, kStarFile, kFireworkFile}) {
        animations.registerFile(file);
    }
    addRepeatingArmature(
        m_rewardPanel->childByName("image"), kTitleArmature, delay,
        [this](engine::Armature* armature, engine::MovementEventType type,
               const std::string& movement) { FantisticEnd(armature, type, movement); });

    m_passGold = drawPassGold(sections.Getpassgold(levelId));
    Coin::addGold(static_cast<std::uint32_t>(m_passGold));
    m_starGold = newStars * kStarGoldEach;
    Coin::addGold(static_cast<std::uint32_t>(m_starGold));

    auto* num1 = dynamic_cast<engine::TextAtlas*>(m_rewardPanel->childByName("num1"));
    auto* num2 = dynamic_cast<engine::TextAtlas*>(m_rewardPanel->childByName("num2"));
    auto* num3 = dynamic_cast<engine::TextAtlas*>(m_rewardPanel->childByName("num3"));
    auto* num4 = dynamic_cast<engine::TextAtlas*>(m_rewardPanel->childByName("num4"));
    const int passGold = m_passGold;
    const int starGold = m_starGold;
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
        if (k > stars) {
            if (picture != nullptr) {
                picture->loadTexture("xingxing_2.png");
            }
            continue;
        }
        if (picture != nullptr) {
            picture->loadTexture("xingxing_1.png");
        }
        addRepeatingArmature(
            star, kStarArmature, delay,
            [this](engine::Armature* armature, engine::MovementEventType type,
                   const std::string& movement) { starAnimationEnd(armature, type, movement); });
    }

    unlockChapter();
    scheduleUpdate();
    return true;
}

void WinDialog::unlockChapter() {
    UserLevelData::getInstance()->unlockChaptersForWin(m_levelId);
}

// [SECTION] opening ------------------------------------------------------------------------

void WinDialog::showDialog(int stars) {
    BaseDialog::showDialog();
    // The coin shower follows the backdrop's darkening.
    runAction(sequence({engine::actions::delay(m_delay + 0.2f), call([this] {
                            UserLevelData::getInstance()->ShowCoinAnimationWin(this);
                        })}));

    for (int i = 0; i < 3; ++i) {
        engine::Node* star = m_panel->childByName("star" + std::to_string(i + 1));
        if (star == nullptr) {
            continue;
        }
        const engine::Vec2 place = star->position();
        star->setVisible(false);
        star->setRotation(90);
        star->setPosition(place.x, place.y - 500);
        star->setTag(i + 1);
        const bool earned = i < stars;
        const int number = i + 1;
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
    m_cardTimer += dt;
    if (m_cardTimer > kCardInterval) {
        m_cardTimer = 0;
        playSound(kCardSound);
        cardBurst();
    }
    if (m_fireworkTimer + dt > kFireworkInterval) {
        m_fireworkTimer = 0;
        firework();
    } else {
        m_fireworkTimer += dt;
    }
}

void WinDialog::cardBurst() {
    const engine::Size window = windowSize();
    const int z = engine::randomInt(-200, 200);
    const engine::Vec2 start = m_panel->convertToNodeSpace(
        {window.width / 2 + static_cast<float>(z), window.height / 2 + 315});
    const int dx = z < 0 ? engine::randomInt(-500, -350) : engine::randomInt(350, 500);
    const int dy = engine::randomInt(-1240, -940);
    const int face = engine::randomInt(1, 13);
    const int suit = engine::randomInt(1, 4);

    for (int i = 1; i <= kCopiesPerBurst; ++i) {
        Poker* card = Poker::create(face, suit, true);
        if (card == nullptr) {
            return;
        }
        m_panel->addChild(card, 90 - i);
        card->setPosition(start);
        card->setPokerOpacity(
            static_cast<unsigned char>((1.1f - 0.1f * static_cast<float>(i)) * 255));
        const engine::Vec2 offset{static_cast<float>(dx), static_cast<float>(dy)};
        card->runAction(sequence({engine::actions::delay(0.03f * static_cast<float>(i)),
                                  together({ease(moveBy(3.0f, offset), engine::Easing::sineIn()),
                                            jumpBy(3.0f, {0, 0}, 300, 2)}),
                                  removeSelf()}));
        card->runAction(
            sequence({engine::actions::delay(1.0f), call([card] { card->setLocalZOrder(101); })}));
    }
}

void WinDialog::firework() {
    if (engine::Node* old = childByName(kFireworkName)) {
        old->removeFromParent();
    }
    engine::Armature* armature = engine::Armature::create(kFireworkArmature);
    if (armature == nullptr) {
        return;
    }
    const engine::Size window = windowSize();
    const int x = engine::randomInt(100, static_cast<int>(window.width - 100));
    const int y = engine::randomInt(static_cast<int>(window.height - 400),
                                    static_cast<int>(window.height - 100));
    armature->setPosition(
        m_panel->convertToNodeSpace({static_cast<float>(x), static_cast<float>(y)}));
    m_panel->addChild(armature, 21);
    armature->animation().setMovementEventHandler(
        [this](engine::Armature* target, engine::MovementEventType type,
               const std::string& movement) { AnimationEnd(target, type, movement); });
    const char* colour = "qingse";
    switch (engine::randomInt(1, 5)) {
    case 2:
        colour = "honse";
        break;
    case 3:
        colour = "huangse";
        break;
    case 4:
        colour = "lvse";
        break;
    case 5:
        colour = "zise";
        break;
    default:
        break;
    }
    armature->animation().play(colour, std::nullopt, false);
}

void WinDialog::FantisticEnd(engine::Armature* armature, engine::MovementEventType type,
                             const std::string&) {
    repeatLater(armature, type);
}

void WinDialog::starAnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                                 const std::string&) {
    repeatLater(armature, type);
}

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
    const LevelPayment payment = payForLevel(m_levelId);
    if (payment == LevelPayment::None) {
        toastLayer(m_panel, getLanguageString(1));
        return;
    }
    engine::Scene* next = GameScene::scene(m_levelId);
    if (next == nullptr) {
        engine::logError(kTag, "level " + std::to_string(m_levelId) + " cannot be built again");
        refundLevel(m_levelId, payment);
        return;
    }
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
    engine::Scene* map = SectionScene::scene();
    if (map == nullptr) {
        engine::logError(kTag, "the map cannot be built");
        return;
    }
    const int next = m_levelId + 1;
    if (swCsvMgr::CreateInstance()->GetCsvsection()->Getid(next) == next) {
        UserLevelData::getInstance()->nextSection = next;
    }
    m_left = true;
    engine::Director::instance().replaceSceneWithFade(map, 0.5f);
}

void WinDialog::onExit() {
    stopWinSound();
    BaseDialog::onExit();
}
