#pragma once

#include "app/BaseDialog.h"

#include <cstdint>
#include <vector>

namespace engine {
class ListView;
class Widget;
enum class TouchPhase;
} // namespace engine

// The day's achievement tasks over the map: one list item per row of the daily task table,
// with its description and progress, its reward and its state. An item is in progress
// (untouchable), complete (touchable, "completed" shown, looping glow tagged kGlowTag) or
// taken ("received" and "tick" shown, "reward" hidden, untouchable). Tapping a complete item
// pays its reward once, marks it taken and recomputes the map's task mark; gold flies as
// coins to the map's counter, which is refreshed 2 s later.
//
// The dialog shows the counters as they are when it opens; it does not watch them.
// The dialog is named "TaskDialog".
class TaskDialog : public BaseDialog {
public:
    // The dialog, already opening, autoreleased; nullptr when the layout cannot be built.
    static TaskDialog* create();

    void initDialog() override;

    // Progress of task id from its row's target type and number (see the cpp); 0 for an
    // unknown id or type.
    [[nodiscard]] int getTaskProgress(int id) const;
    // Complete tasks among ids 1 to task count - 1 (the last task counts the others).
    [[nodiscard]] int countTasksCompletedNum() const;
    // Refreshes the item of task id from the counters and the taken list.
    void updateTaskItem(int id);
    // 1 gold, 2 wild cards; any other kind, or a negative amount, grants nothing.
    static void getReward(int kind, int amount);
    // Five coins from window point `from` to the map's gold counter.
    void collectGoldAnimal(engine::Vec2 from);

    void taskReceiveTouch(engine::Widget& sender, engine::TouchPhase phase);
    void closeTouch(engine::Widget& sender, engine::TouchPhase phase);

    [[nodiscard]] engine::ListView* list() const { return m_list; }
    [[nodiscard]] int taskCount() const { return m_taskCount; }
    [[nodiscard]] bool isCompleted(int id) const;

    static constexpr const char* kLayout = "GameUI/TaskDialog.csb";
    static constexpr const char* kItemLayout = "GameUI/TaskItem.csb";
    static constexpr int kGlowTag = 111;
    // Wait after a gold reward before the map's counter shows the new balance.
    static constexpr float kGoldRefreshDelay = 2.0f;

protected:
    friend class BaseDialog;
    TaskDialog();
    ~TaskDialog() override = default;

private:
    void setCompleted(int id);
    static void recomputeTaskTip(const TaskDialog& dialog);

    engine::ListView* m_list = nullptr; // non-owning: in the panel
    int m_taskCount = 0;
    // One flag per task id, sized to the largest id in the table, so no id is out of room.
    std::vector<std::uint8_t> m_completed;
    bool m_closing = false;
};
