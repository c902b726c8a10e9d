/*
 * Opens on the seven-day cell matching the player's sign-in day and pays that day's reward from
 * the sign-in table at most once. initDialog works out the day into m_today and draws the cells;
 * receiveTouch later reads the same m_today for the cell and the table row. The saved sign-reward
 * flag decides whether the day still pays, and it is cleared together with the payment. The gold
 * flight, the delay after other rewards and the close button all end in leave(), which runs its
 * work once.
 */
#include "dialogs/SignInDialog.h"

#include "app/AudioUtil.h"
#include "app/SceneNodes.h"
#include "app/UiHelpers.h"
#include "data/swCsvMgr.h"
#include "dialogs/LevelDialogParts.h"
#include "dialogs/MapTarget.h"
#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "progress/Coin.h"
#include "progress/EveryDay.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"

#include <cstdint>

using namespace engine::actions;
using namespace leveldialog;

namespace {

constexpr int kDays = 7;
constexpr std::int64_t kSecondsPerDay = 86400;

void refreshDaily() {
    if (MapTarget* map = runningMap()) {
        map->initDaily();
    }
}

// A null node or one that is not a button is left alone, so a layout without the part does no harm
// here.
void setButtonOn(engine::Node* node, bool on) {
    if (auto* button = dynamic_cast<engine::Button*>(node)) {
        button->setBright(on);
        button->setTouchEnabled(on);
    }
}

// A day already taken: its reward shown as passed.
void showTaken(engine::Node* cell) {
    setNodeVisible(findPart(cell, "reward"), true);
    setNodeVisible(findPart(cell, "tick"), false);
    setNodeVisible(findPart(cell, "Image_28"), true);
}

} // namespace

SignInDialog* SignInDialog::create() {
    return createDialog<SignInDialog>(kLayout, 0.0f,
                                      [](SignInDialog& dialog) { dialog.initDialog(); });
}

// Null without a panel, and findPart is then handed that null by the callers.
engine::Node* SignInDialog::dayCell(int day) const {
    return m_panel == nullptr ? nullptr : m_panel->childByTag(day);
}

void SignInDialog::initDialog() {
    AudioUtil::getInstance()->playSoundEffect(kDialogSound);
    setName("SignInDialog");
    onTouchEnd(
        findPart(m_root, "btn_close"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { closeTouch(sender, phase); });
    engine::Node* signIn = findPart(m_root, "btn_signin");
    onTouchEnd(signIn, [this](engine::Widget& sender, engine::TouchPhase phase) {
        receiveTouch(sender, phase);
    });

    // The cycle repeats every seven days, and a remainder of 0 stands for the last cell: day 7
    // gives 0 and so 7, day 8 gives 1, day 13 gives 6.
    const int day = EveryDay::getSignInDay() % kDays;
    m_today = day == 0 ? kDays : day;
    // The flag is read once for the whole drawing, so today's cell and the button always agree.
    const bool due = UserData::getInstance()->getSignReward();
    for (int i = 1; i <= kDays; ++i) {
        engine::Node* cell = dayCell(i);
        if (i < m_today) {
            showTaken(cell);
        } else if (i == m_today) {
            // The highlight marks today whether or not the reward is taken; the light is added
            // just while it is still due.
            setNodeVisible(findPart(cell, "highlight"), true);
            if (due) {
                setNodeVisible(findPart(cell, "light"), true);
                setNodeVisible(findPart(cell, "Image_28"), false);
            } else {
                showTaken(cell);
            }
            setButtonOn(signIn, due);
        } else {
            // Days to come have their four state marks hidden but keep their reward part as the
            // layout has it.
            for (const char* part : {"tick", "highlight", "light", "Image_28"}) {
                setNodeVisible(findPart(cell, part), false);
            }
        }
    }
}

void SignInDialog::getReward(int kind, int amount) {
    // Checked before the cast below, where -1 would become 4294967295 and be paid as such.
    if (amount < 0) {
        return;
    }
    const auto n = static_cast<std::uint32_t>(amount);
    switch (kind) {
    case 1:
        Coin::addGold(n);
        break;
    case 2:
        UserData::getInstance()->addWildPoker(n);
        break;
    case 3:
        UserData::getInstance()->addTicket(n);
        break;
    case 4:
        // The stored value is an end time, not a length: an amount of 2 ends 172800 seconds from
        // now. It replaces the earlier value rather than adding to it. The product is 64-bit
        // because kSecondsPerDay is.
        UserData::getInstance()->setReduceTime(
            static_cast<int>(engine::Clock::epochSeconds() + amount * kSecondsPerDay));
        break;
    default:
        break;
    }
}

void SignInDialog::collectGoldAnimal(engine::Vec2 from) {
    MapTarget* map = runningMap();
    // With no map running the coins start and end at the same point, so the flight still happens
    // and its callback can still remove the dialog.
    const engine::Vec2 to = map != nullptr ? map->getGoldPos() : from;
    // The flight holds the dialog: it may be dropped unrun when the scene goes.
    showGoldEffectCallFun(from, to, [self = engine::Ref<SignInDialog>(this)] {
        // The map is looked up again on landing, since the one seen at take-off may be gone by
        // then.
        if (MapTarget* arrived = runningMap()) {
            arrived->updataGold();
        }
        self->leave();
    });
}

// Several endings can overlap, for example a tap on close while coins are in the air, or several
// coins landing. The first call sets m_leaving, and later ones return before asking the map again.
void SignInDialog::leave() {
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    refreshDaily();
    removeFromParent();
}

void SignInDialog::receiveTouch(engine::Widget& sender, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    setButtonOn(&sender, false);
    // The button is off from here, but a reward already taken today is never paid again.
    if (!UserData::getInstance()->getSignReward()) {
        return;
    }
    engine::Node* cell = dayCell(m_today);
    showTaken(cell);
    // showTaken does not touch the light, so it is put out here.
    setNodeVisible(findPart(cell, "light"), false);

    // The table is keyed by the day of the cycle, 1 to 7. Without a row the kind is 0: nothing is
    // paid, the day still counts as taken, and the dialog goes after the usual delay.
    const swCsvsigninRecord* row = swCsvMgr::CreateInstance()->GetCsvsignin()->GetByID(m_today);
    const int kind = row != nullptr ? row->reward_type : 0;
    {
        // Paid and marked as one: a crash in between would pay the day twice.
        engine::Settings::Transaction oneCommit(engine::Settings::instance());
        if (row != nullptr) {
            getReward(kind, row->reward_num);
        }
        UserData::getInstance()->setSignReward(false);
    }
    engine::Node* reward = findPart(cell, "reward");
    // Gold needs the reward part as the starting point of the flight. If the part is absent the
    // gold is already paid, and the dialog leaves by the delay instead.
    if (kind == 1 && reward != nullptr) {
        const engine::Size size = reward->contentSize();
        collectGoldAnimal(reward->convertToWindowSpace({size.width / 2, size.height / 2}));
    } else {
        runAction(sequence({engine::actions::delay(kLeaveDelay), call([this] { leave(); })}));
    }
    // Asked after the flag is cleared, so the map sees the day as taken.
    if (MapTarget* map = runningMap()) {
        map->updataTips();
    }
}

void SignInDialog::closeTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended || m_leaving) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    // Recorded at the tap, before the closing animation, so it does not depend on that animation
    // finishing.
    UserLevelData::getInstance()->setSignClose(true);
    if (m_panel == nullptr) {
        leave();
        return;
    }
    m_panel->runAction(sequence({scaleTo(0.3f, 0.2f), call([this] { leave(); })}));
}
