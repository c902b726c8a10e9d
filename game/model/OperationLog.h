#pragma once

#include "game/model/StockCard.h"

#include <utility>
#include <variant>
#include <vector>

// What one collect changed, so that its undo takes back exactly that.
struct CollectEntry {
    int layoutIndex = 0;
    int cardId = 0;
    std::vector<int> lostCover;    // ids of the layout cards it lay on
    int points = 0;                // points it scored
    int coins = 0;                 // coins it paid (they stay with the player on undo)
    bool taskCounted = false;      // it filled a task marker that is still filled
    std::vector<int> goalProgress; // every goal's progress before it
    bool goalsComplete = false;    // whether the goals were complete before it
};

// What one stock draw changed.
struct DrawEntry {
    StockCard card;                // the card as it went onto the waste
    std::vector<int> taskSuits;    // the task markers it emptied
    std::vector<int> goalProgress; // every goal's progress before it
};

using Operation = std::variant<CollectEntry, DrawEntry>;

// The undoable operations of a game, oldest first. Wild cards and the start card are not
// logged: they cannot be undone.
class OperationLog {
public:
    void push(Operation operation) { m_entries.push_back(std::move(operation)); }
    // Removes and returns the newest entry (the log must not be empty).
    Operation pop();
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    [[nodiscard]] int size() const { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] const Operation& newest() const { return m_entries.back(); }

private:
    std::vector<Operation> m_entries;
};
