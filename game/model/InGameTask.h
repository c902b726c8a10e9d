#pragma once

#include "game/model/TaskRow.h"

#include <optional>
#include <vector>

// The in-game task: collect a row's number of cards in a row, and the row's award is paid.
// Each card collected while the task is active fills the next marker (black or red by its
// suit); a stock draw empties the markers. A completed task pays once, its markers empty
// and a new task is drawn. The award doubles when every card of the task had one colour.
//
// Inactive (the first levels of a new player) it counts nothing and pays nothing, but the
// game's task is still drawn.
class InGameTask {
public:
    InGameTask() = default;
    // `rows`: the task table's rows 1 to 3 in order; `currentRow` their index drawn for the
    // game's first task (see pick).
    InGameTask(std::vector<TaskRow> rows, bool active, int comboCoins, int currentRow);

    // The row whose probability band holds `roll` mod 100, walking the rows in order; the
    // last row when the probabilities add up to less and the roll falls beyond them.
    [[nodiscard]] static int pick(const std::vector<TaskRow>& rows, int roll);

    struct Award {
        int taskId = 0;
        int kind = TaskRow::Coins;
        bool doubled = false; // every card of the task had one colour
        int coins = 0;        // Coins: the level's task coins, doubled or not
        int cards = 0;        // StockCards, WildCards: how many, doubled or not
    };
    struct Step {
        bool counted = false;     // the task is active and took the card
        int marker = -1;          // index of the marker the card filled
        bool comboOfFour = false; // the count reached exactly four (an achievement)
        std::optional<Award> award;
    };
    // A collected card. When it completes the task, the award is returned and the markers
    // empty; the caller pays it and then draws the next task with `next`.
    Step collect(int suit);
    // The next task after a completed one, from a random roll.
    void next(int roll);
    // Undo of a collect that counted without completing: its marker empties.
    void takeBack();
    // A stock draw: every marker empties.
    void clear() { m_suits.clear(); }
    // Undo of a draw: the markers it emptied fill again with these suits.
    void restore(const std::vector<int>& suits);

    [[nodiscard]] bool active() const { return m_active; }
    // The task being played; a row of zeros when the table has none.
    [[nodiscard]] TaskRow current() const;
    // The suits of the cards counted so far, in collect order: the filled markers.
    [[nodiscard]] const std::vector<int>& suits() const { return m_suits; }
    // All counted cards have one colour (true for none).
    [[nodiscard]] bool oneColour() const;

private:
    std::vector<TaskRow> m_rows;
    bool m_active = false;
    int m_comboCoins = 0;
    int m_current = 0;
    std::vector<int> m_suits;
};
