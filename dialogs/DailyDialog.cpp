/*
 * Offers a wheel of six rewards, spins it once and pays one slot. initDialog picks the tier row,
 * fills the slots and already draws the number of steps; spinTouch merely sets the spin going, and
 * update moves the highlight until the steps are used up. spinEnd then pays, flies the won slot to
 * the middle of the screen and closes. Both ways to a payment, spinEnd and onExit, go through pay,
 * where m_paid lets just one succeed.
 */
#include "dialogs/DailyDialog.h"

#include "app/AudioUtil.h"
#include "app/SceneNodes.h"
#include "app/UiHelpers.h"
#include "data/TextFill.h"
#include "data/swCsvMgr.h"
#include "dialogs/DailyWheel.h"
#include "dialogs/LevelDialogParts.h"
#include "dialogs/MapTarget.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "progress/Coin.h"
#include "progress/UserData.h"

#include <cstdio>
#include <optional>
#include <string>

using namespace engine::actions;
using namespace leveldialog;

namespace {

constexpr const char* kTitleArmature = "bailydonghua";
constexpr const char* kTitleFile = "animation/bailydonghua/bailydonghua.csb";
constexpr const char* kLightArmature = "zhuanpan";
constexpr const char* kLightFile = "animation/zhuanpan.csb";
constexpr int kTitleActionTag = 0x5d1c;
constexpr std::int64_t kSecondsPerDay = 86400;
// Language texts filled with a count: the completed challenges, the challenges still to go.
constexpr int kCompletedTextId = 301;
constexpr int kToNextTierTextId = 302;

// The pattern must take exactly one int; text beyond 95 characters is cut off.
std::string format(const char* pattern, int value) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

const char* slotPicture(int type) {
    switch (type) {
    case 1:
        return "bonus.png";
    case 2:
        return "jinbidui.png";
    case 3:
        return "wildcard.png";
    case 4:
        return "rounds.png";
    default:
        return "";
    }
}

// A row with fewer than six entries reads as 0 beyond its end, which gives an empty picture name
// and pays nothing. The index must not be negative.
int at(const std::vector<std::int32_t>& values, int index) {
    return index < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(index)] : 0;
}

engine::Vec2 windowCentre() {
    const engine::Size size = engine::Director::instance().visibleSize();
    return {size.width / 2, size.height / 2};
}

} // namespace

DailyDialog* DailyDialog::create(int delay) {
    return createDialog<DailyDialog>(
        kLayout, static_cast<float>(delay),
        [delay](DailyDialog& dialog) { return dialog.initDialog(delay); });
}

bool DailyDialog::initDialog(int delay) {
    AudioUtil::getInstance()->playSoundEffect(kDialogSound);
    setName("DailyDialog");
    const int challenges = UserData::getInstance()->getChallengeNum();
    const dailywheel::Tier tier =
        dailywheel::chooseTier(*swCsvMgr::CreateInstance()->GetCsvreward(), challenges);
    // Set-up has to stop here, because fillSlots and showTierMarks read m_row without a check.
    if (tier.row == nullptr) {
        engine::logError("DailyDialog", "no reward tier for " + std::to_string(challenges) +
                                            " completed challenges; the wheel is not offered");
        return false;
    }
    m_row = tier.row;
    m_turntable = findPart(m_root, "turntable");

    startTitle(delay);
    setLabelText(findPart(m_root, "des"),
                 textfill::fill(getLanguageString(kCompletedTextId), {challenges}));
    engine::Node* more = findPart(m_root, "des1");
    if (tier.nextThreshold != 0) {
        // The next threshold is above the player's count, so the difference is at least 1: 30
        // against 12 shows 18.
        setLabelText(more, textfill::fill(getLanguageString(kToNextTierTextId),
                                          {tier.nextThreshold - challenges}));
    }
    setNodeVisible(more, tier.nextThreshold != 0);
    onTouchEnd(
        findPart(m_turntable, "btn_spin"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { spinTouch(sender, phase); });
    fillSlots();
    showTierMarks();
    // Drawing before any tap lets onExit pay the result even if the wheel never comes to rest. The
    // highlight starts on slot 0, so the steps modulo 6 give the stop: 62 steps end on slot 2.
    m_stepsLeft = dailywheel::stepsForDraw(engine::randomInt(1, 100));
    m_drawn = m_stepsLeft % dailywheel::kSlots;
    scheduleUpdate();
    return true;
}

void DailyDialog::startTitle(int delay) {
    engine::Node* title = findPart(m_root, "title");
    if (title == nullptr) {
        return;
    }
    engine::AnimationLibrary::instance().registerFile(kTitleFile);
    engine::Armature* animation = engine::Armature::create(kTitleArmature);
    if (animation == nullptr) {
        return;
    }
    const engine::Size size = title->contentSize();
    animation->setPosition(size.width / 2, size.height / 2);
    title->addChild(animation, 2);
    // Each run plays once and the next is started from here: hide, wait 2 s, show, play. A looping
    // movement would leave no such pause. The sequence runs on the armature itself, so it ends
    // with the armature whose pointer it holds.
    animation->animation().setMovementEventHandler(
        [](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
            if (type != engine::MovementEventType::Complete || armature == nullptr) {
                return;
            }
            armature->setVisible(false);
            armature->runAction(
                tagged(sequence({engine::actions::delay(2.0f), show(), call([armature] {
                                     armature->animation().playByIndex(0, std::nullopt, false);
                                 })}),
                       kTitleActionTag));
        });
    animation->runAction(
        tagged(sequence({engine::actions::delay(static_cast<float>(delay)), call([animation] {
                             animation->animation().play("Animation1", std::nullopt, false);
                         })}),
               kTitleActionTag));
}

void DailyDialog::fillSlots() {
    for (int n = 1; n <= dailywheel::kSlots; ++n) {
        engine::Node* slot = findPart(m_turntable, format("reward%d", n).c_str());
        // The Ref keeps the slot alive when the win animation later takes it out of the wheel.
        m_slots[static_cast<std::size_t>(n - 1)] = engine::Ref<engine::Node>(slot);
        if (slot == nullptr) {
            continue;
        }
        setPicture(slot, slotPicture(at(m_row->rewardtype, n - 1)));
        engine::Node* num = slot->childByName("num");
        if (auto* label = dynamic_cast<engine::TextAtlas*>(num)) {
            label->setText(format("/%d", at(m_row->rewardnum, n - 1)));
            const float width = label->contentSize().width;
            if (width > kLabelWidth) {
                // Shrinks a wide number to fit 100: a width of 125 gets scale 0.8.
                label->setScale(kLabelWidth / width);
            }
        }
    }
}

// The row's id doubles as the tier number. With id 2 the wheel takes turntable2.png, sel2 and
// text2 appear, lock3 and lock4 appear with their texts hidden, and tier 1 stays as the layout has
// it.
void DailyDialog::showTierMarks() {
    engine::Node* tags = findPart(m_root, "tag");
    const int k = m_row->id;
    for (int i = 1; i <= 4; ++i) {
        if (i == k) {
            if (auto* wheel = dynamic_cast<engine::ImageView*>(m_turntable)) {
                wheel->loadTexture(format("turntable/turntable%d.png", k),
                                   engine::PictureKind::File);
            }
            setNodeVisible(findPart(tags, format("sel%d", k).c_str()), true);
            setNodeVisible(findPart(tags, format("text%d", k).c_str()), true);
        } else if (i > k) {
            setNodeVisible(findPart(tags, format("lock%d", i).c_str()), true);
            setNodeVisible(findPart(tags, format("text%d", i).c_str()), false);
        }
    }
}

void DailyDialog::spinTouch(engine::Widget& sender, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended || m_spinning || m_paid) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    m_spinning = true;
    // Stays true after the wheel stops, unlike m_spinning, so onExit also pays if the dialog goes
    // in the 0.4 s before spinEnd.
    m_spun = true;
    UserData::getInstance()->setFirstLoginToday(false);
    // Needed beside the flags: between the stop and spinEnd both m_spinning and m_paid are false,
    // and a tap would start a second spin.
    sender.setTouchEnabled(false);
    if (auto* button = dynamic_cast<engine::Button*>(&sender)) {
        button->setBright(false);
    }
    engine::AnimationLibrary::instance().registerFile(kLightFile);
    if (m_turntable == nullptr) {
        return;
    }
    if (engine::Armature* light = engine::Armature::create(kLightArmature)) {
        const engine::Size size = m_turntable->contentSize();
        light->setPosition(size.width / 2, size.height / 2);
        light->setName("light_animation");
        m_turntable->addChild(light, 2);
        light->animation().play("Animation1");
    }
}

void DailyDialog::update(float dt) {
    if (!m_spinning) {
        return;
    }
    m_stepTimer += dt;
    // The wait is 0.05 s while m_slowDown is 0. That count grows when 5, 4, 3, 2 and 1 steps are
    // left, so the last five waits are 0.15, 0.25, 0.35, 0.45 and 0.55 s.
    if (m_stepTimer < 0.1f * static_cast<float>(m_slowDown) + 0.05f) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect("sound/spin.mp3");
    setNodeVisible(findPart(slot(m_selected), "select"), false);
    m_selected = (m_selected + 1) % dailywheel::kSlots;
    setNodeVisible(findPart(slot(m_selected), "select"), true);
    --m_stepsLeft;
    // Reset to zero rather than reduced, so a long frame makes one step and its surplus time is
    // dropped.
    m_stepTimer = 0;
    if (m_stepsLeft > 5) {
        return;
    }
    if (m_stepsLeft == 0) {
        m_spinning = false;
        runAction(sequence({engine::actions::delay(0.4f), call([this] { spinEnd(); })}));
        return;
    }
    ++m_slowDown;
}

void DailyDialog::grantReward(int type, int amount) {
    if (amount < 0) {
        return;
    }
    // Negative amounts have returned above; as unsigned numbers they would become huge.
    const auto n = static_cast<std::uint32_t>(amount);
    switch (type) {
    case 1:
        // An amount of 3 adds 259200 s to the present time. The product is 64-bit because
        // kSecondsPerDay is.
        UserData::getInstance()->setReduceTime(
            static_cast<int>(engine::Clock::epochSeconds() + amount * kSecondsPerDay));
        break;
    case 2: {
        Coin::addGold(n);
        if (MapTarget* map = runningMap()) {
            map->updataGold();
        }
        break;
    }
    case 3:
        UserData::getInstance()->addWildPoker(n);
        break;
    case 4:
        UserData::getInstance()->addTicket(n);
        break;
    default:
        break;
    }
}

void DailyDialog::spinEnd() {
    if (m_paid) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect("sound/getreward.mp3");
    // The flight is 0.7 s of waiting and 1 s of movement, so the reward rests in the middle for
    // about 1 s before it is cleared and the dialog closes.
    runAction(sequence({engine::actions::delay(2.7f), call([this] {
                            removeShownReward();
                            dialogClose();
                        })}));
    pay(m_selected);
    if (m_turntable != nullptr) {
        if (auto* light =
                dynamic_cast<engine::Armature*>(m_turntable->childByName("light_animation"))) {
            light->animation().stop();
        }
    }
    engine::Node* won = slot(m_selected);
    if (won != nullptr && m_turntable != nullptr) {
        flyShine(won);
        flySlot(won);
    }
}

void DailyDialog::pay(int slotIndex) {
    if (m_paid || m_row == nullptr) {
        return;
    }
    // Locked before the reward is granted, so no later call can pay again.
    m_paid = true;
    grantReward(at(m_row->rewardtype, slotIndex), at(m_row->rewardnum, slotIndex));
}

void DailyDialog::onExit() {
    // After a normal end pay returns at once. Otherwise m_drawn is the slot to pay, because
    // m_selected may still be in mid-spin.
    if (m_spun) {
        pay(m_drawn);
    }
    removeShownReward();
    BaseDialog::onExit();
}

void DailyDialog::moveToRunningScene(engine::Node* node, int tag, float drop) {
    engine::Scene* running = engine::Director::instance().runningScene();
    engine::Node* parent = node->parent();
    if (running == nullptr || parent == nullptr) {
        return;
    }
    // The world position has to be read while the node still has a parent to convert from.
    const engine::Vec2 world = parent->convertToWorldSpace(node->position());
    // Removing the node gives up the parent's hold on it; this reference keeps it alive until the
    // running scene takes it.
    engine::Ref<engine::Node> keep(node);
    node->removeFromParent();
    node->setPosition(world.x, world.y - drop);
    node->setTag(tag);
    running->addChild(node);
    m_shownReward.push_back(keep);
}

void DailyDialog::removeShownReward() {
    for (const engine::Ref<engine::Node>& node : m_shownReward) {
        node->removeFromParent();
    }
    // Emptied so that the second call, from onExit after a normal close, finds nothing to remove.
    m_shownReward.clear();
}

void DailyDialog::flyShine(engine::Node* won) {
    engine::Sprite* shine = engine::Sprite::createWithFile("turntable/shan.png");
    if (shine == nullptr) {
        return;
    }
    const engine::Vec2 at = won->position();
    shine->setPosition(at.x, at.y - 30);
    shine->setScale(0.5f);
    // Starts at depth -1, 30 below the won slot's position, and rises to 99 just before the move,
    // one under the slot's 100.
    m_turntable->addChild(shine, -1);
    shine->runAction(repeatForever(rotateBy(6.0f, 360.0f)));
    engine::Node* wheel = m_turntable;
    shine->runAction(
        sequence({engine::actions::delay(0.7f), call([shine] { shine->setLocalZOrder(99); }),
                  moveTo(1.0f, wheel->convertToNodeSpace(windowCentre())),
                  call([this, shine] { moveToRunningScene(shine, kShineTag, 30); })}));
}

void DailyDialog::flySlot(engine::Node* won) {
    engine::Node* wheel = m_turntable;
    // The slot leaves for the running scene at the end of its move, because m_root, which holds
    // the wheel, is hidden straight after and would hide the slot with it. The move itself runs in
    // the wheel's space, hence the converted screen centre.
    won->runAction(sequence(
        {engine::actions::delay(0.7f), call([won] {
             setNodeVisible(won->childByName("select"), false);
             won->setLocalZOrder(100);
         }),
         together({moveTo(1.0f, wheel->convertToNodeSpace(windowCentre())), scaleTo(1.0f, 1.4f)}),
         call([this, won] {
             moveToRunningScene(won, kSlotTag, 0);
             if (m_root != nullptr) {
                 m_root->setVisible(false);
             }
         })}));
}
