// The rewards the map offers around its list: the hourly bonus countdown, treasure chests
// on level buttons, the rewarded video, the app wall and the menu's red dots.
#include "app/AudioUtil.h"
#include "app/SceneNodes.h"
#include "data/swCsvMgr.h"
#include "dialogs/BonusDialog.h"
#include "effects/CoinShower.h"
#include "effects/Shake.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "map/SectionScene.h"
#include "platform/AdvUtil.h"
#include "progress/Coin.h"
#include "progress/StarGold.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

using namespace engine::actions;

namespace {

constexpr const char* kButtonSound = "sound/btntouch.mp3";
constexpr const char* kChestFile = "animation/xiangzidonghua/xiangzi.csb";
constexpr const char* kChestArmature = "xiangzi";
constexpr const char* kMovement = "Animation1";
constexpr int kPeriod = 3600;
constexpr int kReducedPeriod = 1800;
constexpr int kChestOpenTagOffset = 1000;
constexpr const char* kOpeningChest = "treasureopen";

int nowSeconds() {
    return static_cast<int>(engine::Clock::epochSeconds());
}

// The shorter period holds while the stored reduce time is still ahead of the clock. The result
// can therefore change while the map is open, which is why bonusTouch asks again.
int bonusPeriodNow() {
    return nowSeconds() - UserData::getInstance()->getReduceTime() < 0 ? kReducedPeriod : kPeriod;
}

// Seconds on the clock since the stored collection, or nothing when none was ever stored.
// The clock, not the frames, so that time spent in the background counts too. A damaged
// stored time counts as at most about 30 years away, so the seconds fit an int.
std::optional<float> secondsSinceCollection() {
    constexpr double kFarthest = 1e9;
    const int collected = UserData::getInstance()->getBonusReciveTime();
    if (collected == 0) {
        return std::nullopt;
    }
    // The product is taken in 64 bits: a present-day time such as 1700000000 seconds, times 1000,
    // does not fit a 32-bit int.
    const std::int64_t millis =
        engine::Clock::epochMillis() - static_cast<std::int64_t>(collected) * 1000;
    return static_cast<float>(
        std::clamp(static_cast<double>(millis) / 1000.0, -kFarthest, kFarthest));
}

// The number on the button and the gold paid in videoComplete both come from here, so they follow
// the same star total.
int videoGold() {
    return starBonusGold(UserLevelData::getInstance()->getTotalStar());
}

std::string formatted(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Passes a null parent through, so lookups can be chained and a missing node anywhere in the chain
// ends as null.
engine::Node* child(const engine::Node* node, const char* name) {
    return node == nullptr ? nullptr : node->childByName(name);
}

bool tapEnded(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Ended;
}

} // namespace

// [SECTION] hourly bonus -------------------------------------------------------------------

void SectionScene::initBonusButtons() {
    engine::Node* head = m_layout->childByName("head");
    // Set before initBonusState runs, because that compares the elapsed time with this period;
    // init() therefore calls initHead first.
    m_bonusPeriod = bonusPeriodNow();
    if (auto* bonus = dynamic_cast<engine::Widget*>(child(head, "btn_bonus"))) {
        bonus->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
            bonusTouch(sender, phase);
        });
    }
    if (auto* video = dynamic_cast<engine::Widget*>(child(head, "btn_video"))) {
        video->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
            videoTouch(sender, phase);
        });
        video->setVisible(AdvUtil::isRewardVideoLoad());
    }
}

void SectionScene::initBonusState() {
    // With no stored collection the whole period counts as elapsed, so a new player finds the
    // bonus ready at once.
    m_bonusElapsed = secondsSinceCollection().value_or(static_cast<float>(m_bonusPeriod));
    updataBonusTime(static_cast<int>(m_bonusElapsed));
    updateBtnBonus();
    scheduleUpdate();
}

void SectionScene::update(float dt) {
    BaseScene::update(dt);
    // Once the period is reached the clock is no longer read. The frame that reaches it has
    // already shown the ready state, and setReciveTime starts the counting again by putting the
    // elapsed time back to 0.
    if (m_bonusElapsed >= static_cast<float>(m_bonusPeriod)) {
        return;
    }
    m_bonusElapsed = secondsSinceCollection().value_or(static_cast<float>(m_bonusPeriod));
    updataBonusTime(static_cast<int>(m_bonusElapsed));
    updateBtnBonus();
}

// Switches the button between its countdown and its ready state. It needs the button with both of
// its children, and otherwise leaves everything as it is.
void SectionScene::updataBonusTime(int elapsedSeconds) {
    engine::Node* button = child(m_layout->childByName("head"), "btn_bonus");
    engine::Node* time = child(button, "time");
    engine::Node* ready = child(button, "bonus");
    if (button == nullptr || time == nullptr || ready == nullptr) {
        return;
    }
    // With a period of 3600 and 3500 seconds elapsed, 100 remain and the label reads 01:40. The
    // caller cuts off the fraction, so 3599.9 still shows 00:01 and the ready state starts at
    // 3600, in step with updateBtnBonus.
    const int remaining = m_bonusPeriod - elapsedSeconds;
    if (remaining < 1) {
        time->setVisible(false);
        ready->setVisible(true);
        // One pulse, however often the ready state is reported.
        if (button->actionByTag(kPulseTag) == nullptr) {
            button->runAction(tagged(
                repeatForever(sequence({scaleTo(1.0f, 1.2f), scaleTo(1.0f, 1.0f)})), kPulseTag));
        }
        return;
    }
    setLabelText(child(time, "min"), formatted("%02d", remaining / 60));
    setLabelText(child(time, "sec"), formatted("%02d", remaining % 60));
    time->setVisible(true);
    ready->setVisible(false);
}

void SectionScene::updateBtnBonus() {
    if (m_bonusElapsed < static_cast<float>(m_bonusPeriod)) {
        return;
    }
    if (auto* button =
            dynamic_cast<engine::Button*>(child(m_layout->childByName("head"), "btn_bonus"))) {
        button->setBright(true);
        button->setTouchEnabled(true);
    }
}

void SectionScene::bonusTouch(engine::Widget& sender, engine::TouchPhase phase) {
    if (!tapEnded(phase) || m_lock) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    // Read again at the tap, since the reduced period may have begun or ended since the map was
    // built. With 2000 seconds elapsed the bonus is ready under 1800 but not under 3600.
    m_bonusPeriod = bonusPeriodNow();
    if (m_bonusElapsed >= static_cast<float>(m_bonusPeriod)) {
        engine::Scene* running = engine::Director::instance().runningScene();
        if (BonusDialog* dialog = running != nullptr ? BonusDialog::create() : nullptr) {
            running->addChild(dialog);
        }
        // Ends the pulse, which may have been caught at any size, so the scale is set back by
        // hand.
        sender.stopAllActions();
        sender.setScale(1);
        return;
    }
    // Too early: the button shakes and its time swells briefly. Touches stay off until the shake
    // is over, so repeated taps cannot pile up shakes.
    sender.setTouchEnabled(false);
    engine::Widget* widget = &sender;
    sender.runAction(sequence({Shake::createWithStrength(0.3f, 10, 0),
                               call([widget] { widget->setTouchEnabled(true); })}));
    if (engine::Node* time = sender.childByName("time")) {
        time->runAction(sequence({scaleTo(0.05f, 1.3f), delay(0.2f), scaleTo(0.05f, 1.0f)}));
    }
}

// Restarts the countdown after a collection. The 0 lets update() past its early return; from the
// next frame on the elapsed time is derived from the stored time again.
void SectionScene::setReciveTime(int time) {
    m_bonusElapsed = 0;
    UserData::getInstance()->setBonusReciveTime(time);
}

// [SECTION] treasure chests ----------------------------------------------------------------

void SectionScene::addTreasure(engine::Button* button, int levelId) {
    const int id = swCsvMgr::CreateInstance()->GetCsvtreasure()->GetIdByUnlockLevel(levelId);
    // An id of 0 or less means that no chest belongs to this level, and a chest already paid is
    // not shown again.
    if (id <= 0 || UserData::getInstance()->getRewardedTreasure(id)) {
        return;
    }
    engine::ImageView* chest = engine::ImageView::create("bao.png");
    if (chest == nullptr) {
        return;
    }
    chest->setScale(0.3f);
    chest->setName("treasure");
    // The chest lies over the level button, so it must not take the taps meant for it.
    chest->setTouchEnabled(false);
    chest->setSwallowTouches(false);
    chest->setPosition(45, 100);
    // The tag carries the treasure id to treasureOpen, and the name lets takeButton clear the
    // chest from a reused button.
    button->addChild(chest, 0, id);
    // One round takes 2.9 seconds: 0.5 of rest, three hops of 0.3 that tilt left, right and back
    // upright, then 1.5 of rest.
    chest->runAction(repeatForever(sequence({
        delay(0.5f),
        together({rotateTo(0.3f, -25), jumpBy(0.3f, {0, 0}, 30, 1)}),
        together({rotateTo(0.3f, 25), jumpBy(0.3f, {0, 0}, 30, 1)}),
        together({rotateTo(0.3f, 0), jumpBy(0.3f, {0, 0}, 30, 1)}),
        delay(1.5f),
    })));
    if (UserLevelData::getInstance()->getLevelPlayData(levelId, 0) > 0) {
        // Makes the next marker move wait longer before the level dialog opens, so that the dialog
        // does not cover the opening chest.
        m_treasureOpened = true;
        // Opened on the next frame by the chest itself: the map reloads its list as it
        // enters, and a chest removed with its cell before then pays nothing; the one on the
        // rebuilt button opens instead.
        chest->runAction(call([this, button, chest] { treasureOpen(button, chest); }));
    }
}

// Pays a chest and then shows it opening. The payment does not depend on the show: a missing
// armature or label just shortens what is seen.
void SectionScene::treasureOpen(engine::Button* button, engine::Node* chest) {
    if (button == nullptr || chest == nullptr) {
        return;
    }
    const int id = chest->tag();
    // Paid and marked first, as one: a chest pays once even when its animation cannot be
    // shown, or the game ends in between.
    {
        engine::Settings::Transaction oneCommit(engine::Settings::instance());
        Coin::addGold(swCsvMgr::CreateInstance()->GetCsvtreasure()->Getgold(id));
        UserData::getInstance()->setRewardedTreasure(id, true);
    }
    const int gold = swCsvMgr::CreateInstance()->GetCsvtreasure()->Getgold(id);
    // Hidden rather than removed, as this call runs from the chest's own action. takeButton
    // removes the node when the button is used again.
    chest->setVisible(false);
    // The file has to be registered before an armature can be created from it by name.
    engine::AnimationLibrary::instance().registerFile(kChestFile);
    engine::Armature* armature = engine::Armature::create(kChestArmature);
    if (armature == nullptr) {
        // No animation will end and refresh the number, so the gold shown is brought up to date
        // here.
        updataGold();
        return;
    }
    armature->setScale(0.3f);
    armature->setPosition(chest->position());
    button->addChild(armature, 2, button->tag());
    // Replaces the tag given on adding. Treasure 3 gets 1003, which keeps the opening armature
    // apart from the hidden chest, whose tag is still 3.
    armature->setTag(id + kChestOpenTagOffset);
    armature->setName(kOpeningChest);
    armature->animation().setMovementEventHandler(
        [this](engine::Armature* self, engine::MovementEventType type, const std::string&) {
            if (type == engine::MovementEventType::Complete) {
                treasureEnd(self);
            }
        });
    armature->animation().play(kMovement, std::nullopt, false);

    engine::Node* award = m_layout->childByName("coinaward");
    engine::Node* label = award != nullptr ? award->clone() : nullptr;
    if (label == nullptr) {
        // The armature is already playing, so treasureEnd still removes it and updates the gold.
        return;
    }
    label->setLocalZOrder(10);
    // Lets the number inside the label fade together with it.
    label->setCascadesOpacity(true);
    // The armature is scaled to 0.3, so a scale of 2 shows the label at 0.6 of its size on the
    // button.
    label->setScale(2);
    label->setPosition(-80, 80);
    label->setOpacity(0);
    label->setVisible(true);
    setLabelText(label->childByName("num"), formatted("%d", gold));
    // As a child of the armature the label disappears with it. Its own steps last 2.2 seconds (0.5
    // + 0.1 + 0.8 + 0.8), and whichever ends first, movement or label, removes the armature.
    armature->addChild(label);
    // The label outlives a short chest movement; when it ends first, the gold shown must
    // still catch up with the gold paid.
    label->runAction(sequence(
        {delay(0.5f), fadeIn(0.1f), moveBy(0.8f, {0, 60}), fadeOut(0.8f), call([this, armature] {
             updataGold();
             armature->removeFromParent();
         })}));
}

// Runs when the chest's movement completes. The gold was paid in treasureOpen, so this is show
// only: the coin shower and the new total.
void SectionScene::treasureEnd(engine::Armature* chest) {
    if (chest != nullptr) {
        chest->removeFromParent();
    }
    coinshower::fullScreen();
    updataGold();
}

// [SECTION] rewarded video -----------------------------------------------------------------

void SectionScene::updateBtnVideo() {
    // Called on entering the map, because the amount grows with the stars won in between.
    setLabelText(child(child(m_layout->childByName("head"), "btn_video"), "num"),
                 formatted("%d", videoGold()));
}

// Starts the video but pays nothing; the gold comes with videoComplete.
void SectionScene::videoTouch(engine::Widget& sender, engine::TouchPhase phase) {
    if (!tapEnded(phase) || m_lock) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    if (AdvUtil::isRewardVideoLoad()) {
        AdvUtil::showRewardVideo();
    }
    // Hidden after a tap whether or not a video was shown. videoComplete brings the button back if
    // another video is loaded by then.
    sender.setVisible(false);
}

void SectionScene::videoComplete() {
    Coin::addGold(videoGold());
    updataGold();
    if (engine::Node* video = child(m_layout->childByName("head"), "btn_video")) {
        video->setVisible(AdvUtil::isRewardVideoLoad());
    }
    coinshower::fullScreen();
}

// [SECTION] app wall -----------------------------------------------------------------------

void SectionScene::initAppWall() {
    engine::Node* button = m_layout->childByName("btn_app");
    if (button == nullptr) {
        return;
    }
    const engine::Size size = button->contentSize();
    // Ten units in from the lower left corner of the window, above the banner. The layout is
    // centred in the window, so window positions have to be converted. addAppWallAniamtion takes
    // this place as its goal and must run later.
    button->setPosition(m_layout->convertToNodeSpace(
        {size.width / 2 + 10,
         size.height / 2 + 10 + static_cast<float>(AdvUtil::getBannerHeight())}));
}

void SectionScene::addAppWallAniamtion() {
    auto* button = dynamic_cast<engine::Widget*>(m_layout->childByName("btn_app"));
    if (button == nullptr) {
        return;
    }
    button->setVisible(true);
    button->setTouchCallback(
        [this](engine::Widget& sender, engine::TouchPhase phase) { appTouch(sender, phase); });
    // Read before the button is moved up, since this is where the drop has to end.
    const engine::Vec2 home = button->position();
    // Half the button's height above the window's top edge, which puts a button anchored at its
    // centre just out of sight.
    const float top =
        m_layout
            ->convertToNodeSpace({0, engine::Director::instance().visibleSize().height +
                                         button->contentSize().height / 2})
            .y;
    button->setPosition(home.x, top);
    button->runAction(ease(moveTo(1.5f, home), engine::Easing::bounceOut()));
    setAppNum(AdvUtil::getAppNum());
}

// Stores the count and writes the text a moment later. The text is made from m_appNum at that
// time, so of several quick calls the last count is the one shown.
void SectionScene::setAppNum(int count) {
    m_appNum = count;
    runAction(sequence({delay(0.01f), call([this] { changeAppText(); })}));
}

void SectionScene::changeAppText() {
    setLabelText(child(child(m_layout->childByName("btn_app"), "box"), "num"),
                 formatted("%d", m_appNum));
}

void SectionScene::appTouch(engine::Widget&, engine::TouchPhase phase) {
    if (!tapEnded(phase) || m_lock) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    AdvUtil::showAppWall();
}

// [SECTION] tips -----------------------------------------------------------------------------

void SectionScene::updataTips() {
    // A missing panel, button or tip comes out of the chained lookups as null and is skipped.
    engine::Node* menu = m_layout->childByName("menupanel");
    if (engine::Node* tip = child(child(menu, "btn_task"), "tip")) {
        tip->setVisible(TaskData::getTaskNeedTip());
    }
    if (engine::Node* tip = child(child(menu, "btn_signin"), "tip")) {
        tip->setVisible(UserData::getInstance()->getSignReward());
    }
}
