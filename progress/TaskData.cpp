/*
 * Tracks the day's task progress in the settings store and decides when the tip mark goes up.
 * Counters and flags go to the store on every call, while the rewarded task ids live in memory and
 * are written back whole after a change. The add methods go through their setters, so a change of
 * progress passes raiseMarkIf. init() must load the rewarded ids before progress is set, or a task
 * already rewarded would raise the mark again.
 */
#include "progress/TaskData.h"

#include "data/StringConvert.h"
#include "engine/storage/Settings.h"
#include "progress/IdList.h"
#include "progress/SaturatingAdd.h"

#include <algorithm>
#include <new>

namespace {

constexpr const char* kCompleteTimesKey = "save_complete_times";
constexpr const char* kThreeStarsTimesKey = "save_three_stars_times";
constexpr const char* kFourCombosTimesKey = "save_4combos_times";
constexpr const char* kBuyPokerKey = "save_buy_poker";
constexpr const char* kUseWildpokerKey = "save_use_wildpoker";
constexpr const char* kTaskNeedTipKey = "save_task_needtip";
constexpr const char* kRewardedTaskKey = "save_rewarded_task_list";

constexpr int kWinTask = 1;
constexpr int kThreeStarsTask = 2;
constexpr int kFourCombosTask = 3;
constexpr int kBuyPokerTask = 4;
constexpr int kUseWildTask = 5;
constexpr int kWinsToComplete = 3;

engine::Settings& store() {
    return engine::Settings::instance();
}

} // namespace

TaskData* TaskData::inst = nullptr;

// Creates the object without loading it, and returns null when the allocation fails.
TaskData* TaskData::getInstance() {
    if (inst == nullptr) {
        inst = new (std::nothrow) TaskData();
    }
    return inst;
}

bool TaskData::init() {
    readRewardedTaskList();
    return true;
}

// Runs on every progress setter call, so a completed task raises the mark again with each later
// change until its reward is recorded.
void TaskData::raiseMarkIf(bool completed, int taskId) {
    if (completed && !getRewardedTask(taskId)) {
        setTaskNeedTip(true);
    }
}

int TaskData::getCompleteTimes() {
    return store().getInt(kCompleteTimesKey, 0);
}
void TaskData::setCompleteTimes(int n) {
    store().setInt(kCompleteTimesKey, n);
    raiseMarkIf(n >= kWinsToComplete, kWinTask);
}
void TaskData::addCompleteTimes(std::uint32_t n) {
    // With 2 wins stored, adding 1 stores 3 and reaches the threshold in the setter.
    setCompleteTimes(saturatingAdd(getCompleteTimes(), n));
}

int TaskData::getThreeStarsTimes() {
    return store().getInt(kThreeStarsTimesKey, 0);
}
void TaskData::setThreeStarsTimes(int n) {
    store().setInt(kThreeStarsTimesKey, n);
    raiseMarkIf(n >= 1, kThreeStarsTask);
}
void TaskData::addThreeStarsTimes(std::uint32_t n) {
    setThreeStarsTimes(saturatingAdd(getThreeStarsTimes(), n));
}

int TaskData::get4CombosTimes() {
    return store().getInt(kFourCombosTimesKey, 0);
}
void TaskData::set4CombosTimes(int n) {
    store().setInt(kFourCombosTimesKey, n);
    raiseMarkIf(n >= 1, kFourCombosTask);
}
void TaskData::add4CombosTimes(std::uint32_t n) {
    set4CombosTimes(saturatingAdd(get4CombosTimes(), n));
}

bool TaskData::getBuyPoker() {
    return store().getBool(kBuyPokerKey, false);
}
void TaskData::setBuyPoker(bool flag) {
    store().setBool(kBuyPokerKey, flag);
    raiseMarkIf(flag, kBuyPokerTask);
}

bool TaskData::getUseWildpoker() {
    return store().getBool(kUseWildpokerKey, false);
}
void TaskData::setUseWildpoker(bool flag) {
    store().setBool(kUseWildpokerKey, flag);
    raiseMarkIf(flag, kUseWildTask);
}

bool TaskData::getTaskNeedTip() {
    return store().getBool(kTaskNeedTipKey, false);
}
void TaskData::setTaskNeedTip(bool flag) {
    store().setBool(kTaskNeedTipKey, flag);
}

void TaskData::readRewardedTaskList() {
    // Cleared first, since an empty stored text skips the parsing and would leave old ids in
    // place.
    m_rewardedTasks.clear();
    std::string text = store().getString(kRewardedTaskKey, "");
    if (!text.empty()) {
        StringToIntVec(text, '|', m_rewardedTasks);
    }
}

void TaskData::saveRewardedTaskList() const {
    store().setString(kRewardedTaskKey, joinIds(m_rewardedTasks));
}

// Saves even when the list did not change. The mark stays as it is; lowering it is up to the
// caller.
void TaskData::setRewardedTask(int id, bool rewarded) {
    setIdInList(m_rewardedTasks, id, rewarded);
    saveRewardedTaskList();
}

bool TaskData::getRewardedTask(int id) const {
    return std::find(m_rewardedTasks.begin(), m_rewardedTasks.end(), id) != m_rewardedTasks.end();
}

// Zero and false complete no task, so these setters cannot raise the mark although the old
// rewarded ids are cleared last.
void TaskData::resetAllTasks() {
    setCompleteTimes(0);
    setThreeStarsTimes(0);
    set4CombosTimes(0);
    setBuyPoker(false);
    setUseWildpoker(false);
    setTaskNeedTip(false);
    m_rewardedTasks.clear();
    saveRewardedTaskList();
}
