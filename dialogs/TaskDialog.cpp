/*
 * Builds one list item for each row of the daily task table and lets the player claim finished
 * tasks. The table gives targets and rewards, TaskData holds the counters and the taken marks, and
 * m_completed remembers which tasks this dialog has found complete. updateTaskItem ties them
 * together: it reads the progress, sets the flag and redraws the item, both on opening and after a
 * claim. The order of ids matters, because the task that counts the others reads flags set by
 * earlier updates.
 */
#include "dialogs/TaskDialog.h"

#include "app/AudioUtil.h"
#include "app/SceneNodes.h"
#include "app/UiHelpers.h"
#include "data/swCsvMgr.h"
#include "dialogs/LevelDialogParts.h"
#include "dialogs/MapTarget.h"
#include "dialogs/TaskText.h"
#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "progress/Coin.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include <algorithm>

using namespace engine::actions;
using namespace leveldialog;

namespace {

constexpr const char* kClaimSound = "sound/ev_button_click.mp3";
constexpr const char* kGlowArmature = "danqianlinqu_coco";
constexpr const char* kWildPicture = "wildcard_1.png";
constexpr float kItemMargin = 9.0f;
constexpr float kWildShift = 60.0f;

const swCsvdailytask& tasks() {
    return *swCsvMgr::CreateInstance()->GetCsvdailytask();
}

// Nodes that are not widgets, and null, are ignored.
void setTouchable(engine::Node* node, bool on) {
    if (auto* widget = dynamic_cast<engine::Widget*>(node)) {
        widget->setTouchEnabled(on);
    }
}

} // namespace

// Flags are indexed by task id, hence the extra slot: six rows with ids 1 to 6 give seven slots, 0
// to 6. If the ids have gaps, say 1, 2 and 9, the largest id decides and there are ten. Taking the
// row count into account as well keeps loops up to m_taskCount in range.
TaskDialog::TaskDialog() : m_taskCount(static_cast<int>(tasks().size())) {
    const auto& records = tasks().records();
    const int largest = records.empty() ? 0 : std::max(records.rbegin()->first, 0);
    m_completed.assign(static_cast<std::size_t>(std::max(largest, m_taskCount)) + 1, 0);
}

TaskDialog* TaskDialog::create() {
    return createDialog<TaskDialog>(kLayout, 0.0f, [](TaskDialog& dialog) { dialog.initDialog(); });
}

// An id out of range, including a negative one, counts as not complete.
bool TaskDialog::isCompleted(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < m_completed.size() &&
           m_completed[static_cast<std::size_t>(id)] != 0;
}

// Flags are set and never cleared during the dialog's life, so a task found complete stays so
// until the dialog is gone.
void TaskDialog::setCompleted(int id) {
    if (id >= 0 && static_cast<std::size_t>(id) < m_completed.size()) {
        m_completed[static_cast<std::size_t>(id)] = 1;
    }
}

void TaskDialog::initDialog() {
    AudioUtil::getInstance()->playSoundEffect(kDialogSound);
    setName("TaskDialog");
    m_list = dynamic_cast<engine::ListView*>(findPart(m_panel, "list"));
    if (m_list != nullptr) {
        m_list->setItemMargin(kItemMargin);
        m_list->setScrollBarEnabled(false);
    }
    // The item layout's tree is only a source of clones; it is dropped at the end.
    engine::Ref<engine::Node> itemLayout(engine::LayoutReader::instance().build(kItemLayout));
    // Without the list or the template no items are made, but the close button below is still
    // connected, so the dialog can be left.
    engine::Node* itemTemplate = itemLayout ? itemLayout->childByName("bg") : nullptr;
    if (m_list != nullptr && itemTemplate != nullptr) {
        // Records are walked from the smallest id up, so when the task that counts the others is
        // updated, the flags of the lower ids are already set.
        for (const auto& [id, row] : tasks().records()) {
            engine::Node* item = itemTemplate->clone();
            // The tag is the link between item and task: updateTaskItem finds the item by it, and
            // taskReceiveTouch reads the id back from it.
            item->setTag(id);
            onTouchEnd(item, [this](engine::Widget& sender, engine::TouchPhase phase) {
                taskReceiveTouch(sender, phase);
            });
            engine::Node* reward = findPart(item, "reward");
            engine::Node* num = findPart(reward, "num");
            // Wild cards change the picture, shift it to the right and hide the amount; for other
            // kinds the layout's reward part stays as it is.
            if (row.reward_type == 2 && reward != nullptr) {
                setPicture(reward, kWildPicture);
                reward->setPosition(reward->position().x + kWildShift, reward->position().y);
                setNodeVisible(num, false);
            }
            setLabelNumber(num, row.reward_num);
            m_list->pushBackItem(item);
            // Must follow pushBackItem, since updateTaskItem looks the item up in the list and
            // returns without effect if it is not there.
            updateTaskItem(id);
        }
    }
    onTouchEnd(
        findPart(m_panel, "btn_close"),
        [this](engine::Widget& sender, engine::TouchPhase phase) { closeTouch(sender, phase); });
}

// Counted targets are capped at the target number, so a target of 3 with 5 wins gives 3.
// updateTaskItem relies on this, because it tests for equality. The yes-or-no targets give 1 or 0,
// and the count of other tasks is returned uncapped.
int TaskDialog::getTaskProgress(int id) const {
    const swCsvdailytaskRecord* row = tasks().GetByID(id);
    if (row == nullptr) {
        return 0;
    }
    switch (row->target_type) {
    case 1:
        return std::min(row->target_num, TaskData::getCompleteTimes());
    case 2:
        return std::min(row->target_num, TaskData::getThreeStarsTimes());
    case 3:
        return std::min(row->target_num, TaskData::get4CombosTimes());
    case 4:
        return TaskData::getBuyPoker() ? 1 : 0;
    case 5:
        return TaskData::getUseWildpoker() ? 1 : 0;
    case 6:
        return countTasksCompletedNum();
    default:
        return 0;
    }
}

int TaskDialog::countTasksCompletedNum() const {
    int done = 0;
    // Stops one short of the task count, which leaves out the last task, the one that does the
    // counting: with six tasks, ids 1 to 5 are looked at.
    for (int id = 1; id < m_taskCount; ++id) {
        done += isCompleted(id) ? 1 : 0;
    }
    return done;
}

void TaskDialog::updateTaskItem(int id) {
    const swCsvdailytaskRecord* row = tasks().GetByID(id);
    engine::Node* item = m_list != nullptr ? m_list->itemByTag(id) : nullptr;
    if (row == nullptr || item == nullptr) {
        return;
    }
    // Untouchable is the starting state; the item is switched on again below only if it is
    // complete and not yet taken.
    setTouchable(item, false);
    const int progress = getTaskProgress(id);
    // Equality is enough for counted targets because getTaskProgress caps them: 5 of 3 arrives
    // here as 3.
    if (progress == row->target_num) {
        setCompleted(id);
    }
    const std::string pattern = getLanguageString(row->des);
    // Task 6 fills two numbers, the tasks done and the tasks to do, such as 4 and 5 when there are
    // six tasks. The others fill three: a target of 3 with 2 done gives 3, 2, 3.
    const std::string text =
        id == 6 ? tasktext::fill(pattern, {progress, m_taskCount - 1})
                : tasktext::fill(pattern, {row->target_num, progress, row->target_num});
    if (auto* des = dynamic_cast<engine::Text*>(findPart(item, "des"))) {
        des->setText(text);
    }

    const bool taken = TaskData::getInstance()->getRewardedTask(id);
    if (isCompleted(id) && !taken) {
        setTouchable(item, true);
        setNodeVisible(findPart(item, "completed"), true);
        // The method may run again for the same item, so a glow already present is kept instead of
        // a second one being laid over it.
        if (item->childByTag(kGlowTag) == nullptr) {
            if (engine::Armature* glow = engine::Armature::create(kGlowArmature)) {
                const engine::Size size = item->contentSize();
                glow->setPosition(size.width / 2, size.height / 2);
                glow->setTag(kGlowTag);
                item->addChild(glow, 2);
                glow->animation().play("Animation1", std::nullopt, true);
            }
        }
    }
    // Runs after the block above and has the last word on a taken item: it undoes the touch, the
    // completed mark and the glow that an earlier update may have set.
    if (taken) {
        setTouchable(item, false);
        setNodeVisible(findPart(item, "completed"), false);
        setNodeVisible(findPart(item, "received"), true);
        setNodeVisible(findPart(item, "reward"), false);
        setNodeVisible(findPart(item, "tick"), true);
        if (engine::Node* glow = item->childByTag(kGlowTag)) {
            glow->removeFromParent();
        }
    }
}

void TaskDialog::getReward(int kind, int amount) {
    // A negative amount cast to unsigned would become a huge reward, so it stops here.
    if (amount < 0) {
        return;
    }
    const auto n = static_cast<std::uint32_t>(amount);
    if (kind == 1) {
        Coin::addGold(n);
    } else if (kind == 2) {
        UserData::getInstance()->addWildPoker(n);
    }
}

void TaskDialog::collectGoldAnimal(engine::Vec2 from) {
    MapTarget* map = runningMap();
    // Without a running map the coins have nowhere to fly and end where they began. This is
    // display only; the gold itself is added in getReward.
    showGoldEffect(from, map != nullptr ? map->getGoldPos() : from);
}

// Starts from no tip and sets it at the first task that is complete and not taken. Unlike
// countTasksCompletedNum it includes the last task, which can be claimed too.
void TaskDialog::recomputeTaskTip(const TaskDialog& dialog) {
    TaskData* data = TaskData::getInstance();
    data->setTaskNeedTip(false);
    for (int id = 1; id <= dialog.m_taskCount; ++id) {
        if (dialog.isCompleted(id) && !data->getRewardedTask(id)) {
            data->setTaskNeedTip(true);
            return;
        }
    }
}

void TaskDialog::taskReceiveTouch(engine::Widget& sender, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect(kClaimSound);
    const int id = sender.tag();
    const swCsvdailytaskRecord* row = tasks().GetByID(id);
    TaskData* data = TaskData::getInstance();
    // Only a complete task not yet taken pays, whatever reaches this handler.
    if (row == nullptr || !isCompleted(id) || data->getRewardedTask(id)) {
        return;
    }
    {
        // The reward, its mark and the map's task mark, as one.
        engine::Settings::Transaction oneCommit(engine::Settings::instance());
        // The order inside the transaction counts: updateTaskItem must see the taken mark to
        // redraw the item as received, and recomputeTaskTip must see it so as not to count this
        // task again.
        getReward(row->reward_type, row->reward_num);
        data->setRewardedTask(id, true);
        updateTaskItem(id);
        recomputeTaskTip(*this);
    }
    MapTarget* map = runningMap();
    // Called after the transaction's block has closed, when the new tip is already in place.
    if (map != nullptr) {
        map->updataTips();
    }

    if (row->reward_type == 1) {
        // The reward part has just been hidden by updateTaskItem, but it is still in the tree, so
        // its window position can still be used as the start of the flight.
        if (engine::Node* reward = findPart(&sender, "reward")) {
            collectGoldAnimal(reward->convertToWindowSpace({27, 27}));
        }
        // On the map rather than the dialog, so closing the dialog early loses no refresh.
        if (map != nullptr) {
            // The callback captures nothing and looks for the running map again when the delay
            // ends, so it holds no pointer to the dialog or to an old map.
            map->mapNode().runAction(sequence({engine::actions::delay(kGoldRefreshDelay), call([] {
                                                   if (MapTarget* shown = runningMap()) {
                                                       shown->updataGold();
                                                   }
                                               })}));
        }
    }
}

void TaskDialog::closeTouch(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended || m_closing) {
        return;
    }
    // Set at the first tap, so further taps during the 0.3 s shrink neither play the sound nor
    // start a second removal.
    m_closing = true;
    AudioUtil::getInstance()->playSoundEffect(kButtonSound);
    if (m_panel == nullptr) {
        removeFromParent();
        return;
    }
    m_panel->runAction(sequence({scaleTo(0.3f, 0.2f), call([this] { removeFromParent(); })}));
}
