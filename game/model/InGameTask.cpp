/*
 * Counts collected suits towards the current task row and works out the award once the count
 * reaches the row's combo. The suit list is the whole progress: its size is the count and its
 * contents decide the doubling. Completing a task empties the list but keeps the row, so the
 * caller has to call next to move on.
 */
#include "game/model/InGameTask.h"

#include "game/PokerFace.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kCombosOfFour = 4;

} // namespace

// m_rows is declared first and so is filled before the other initialisers read it; an empty table
// skips the clamp, whose upper bound would be -1.
InGameTask::InGameTask(std::vector<TaskRow> rows, bool active, int comboCoins, int currentRow)
    : m_rows(std::move(rows)), m_active(active && !m_rows.empty()), m_comboCoins(comboCoins),
      m_current(m_rows.empty() ? 0
                               : std::clamp(currentRow, 0, static_cast<int>(m_rows.size()) - 1)) {}

int InGameTask::pick(const std::vector<TaskRow>& rows, int roll) {
    if (rows.empty()) {
        return 0;
    }
    // Rows of 50, 30 and 20 with roll 165: 65 passes row 0, leaving 15, which falls in row 1.
    int r = static_cast<int>(static_cast<unsigned>(roll) % 100);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (r < rows[row].probability) {
            return static_cast<int>(row);
        }
        r -= rows[row].probability;
    }
    return static_cast<int>(rows.size()) - 1;
}

InGameTask::Step InGameTask::collect(int suit) {
    Step step;
    if (!m_active) {
        return step;
    }
    m_suits.push_back(suit);
    step.counted = true;
    step.marker = static_cast<int>(m_suits.size()) - 1;
    step.comboOfFour = m_suits.size() == kCombosOfFour;
    const TaskRow row = current();
    if (static_cast<int>(m_suits.size()) >= row.combo) {
        Award award;
        award.taskId = row.id;
        award.kind = row.award;
        // Reads the suit list, so it has to run before the clear below.
        award.doubled = oneColour();
        const int factor = award.doubled ? 2 : 1;
        if (row.award == TaskRow::Coins) {
            award.coins = m_comboCoins * factor;
        } else {
            award.cards = row.awardCards * factor;
        }
        step.award = award;
        m_suits.clear();
    }
    return step;
}

TaskRow InGameTask::current() const {
    return m_rows.empty() ? TaskRow{} : m_rows[static_cast<std::size_t>(m_current)];
}

void InGameTask::next(int roll) {
    m_current = pick(m_rows, roll);
}

void InGameTask::takeBack() {
    if (!m_suits.empty()) {
        m_suits.pop_back();
    }
}

void InGameTask::restore(const std::vector<int>& suits) {
    m_suits.insert(m_suits.end(), suits.begin(), suits.end());
}

bool InGameTask::oneColour() const {
    return std::all_of(m_suits.begin(), m_suits.end(), [this](int suit) {
        return isBlackSuit(suit) == isBlackSuit(m_suits.front());
    });
}
