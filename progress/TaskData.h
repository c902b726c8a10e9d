#pragma once

#include <cstdint>
#include <vector>

// The counters that the day's achievement tasks watch, the tasks whose reward was taken
// today, and the mark that makes the map show its task button's tip.
//
// Task ids: 1 levels won (complete at 3), 2 won with three stars (1), 3 combos of four (1),
// 4 extra stock cards bought, 5 a wild card used, 6 the other five. A setter stores its
// value first and then raises the mark when the value completes its task and that task's
// reward was not taken yet; it never lowers the mark.
class TaskData {
public:
    static TaskData* inst;
    static TaskData* getInstance();

    bool init();

    static int getCompleteTimes();
    void setCompleteTimes(int n);
    void addCompleteTimes(std::uint32_t n);
    static int getThreeStarsTimes();
    void setThreeStarsTimes(int n);
    void addThreeStarsTimes(std::uint32_t n);
    static int get4CombosTimes();
    void set4CombosTimes(int n);
    void add4CombosTimes(std::uint32_t n);
    static bool getBuyPoker();
    void setBuyPoker(bool flag);
    static bool getUseWildpoker();
    void setUseWildpoker(bool flag);
    static bool getTaskNeedTip();
    void setTaskNeedTip(bool flag);

    void readRewardedTaskList();
    void saveRewardedTaskList() const;
    void setRewardedTask(int id, bool rewarded);
    [[nodiscard]] bool getRewardedTask(int id) const;

    // A new day: counts to 0, flags and the mark off, no task rewarded.
    void resetAllTasks();

private:
    TaskData() = default;
    void raiseMarkIf(bool completed, int taskId);

    std::vector<int> m_rewardedTasks;
};
