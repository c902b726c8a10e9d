#pragma once

#include "game/model/WasteCard.h"

#include <vector>

// The waste pile: the current waste card on top of the earlier ones, which an undo brings
// back newest first. Empty until the start card is drawn.
class Waste {
public:
    [[nodiscard]] bool empty() const { return m_cards.empty(); }
    [[nodiscard]] const WasteCard& top() const { return m_cards.back(); }
    // The current waste card's face; 0 before the start card.
    [[nodiscard]] int face() const { return m_cards.empty() ? 0 : m_cards.back().face; }
    [[nodiscard]] bool wild() const { return face() == Wild; }
    // Cards below the current one.
    [[nodiscard]] int history() const {
        return m_cards.empty() ? 0 : static_cast<int>(m_cards.size()) - 1;
    }

    void push(const WasteCard& card) { m_cards.push_back(card); }
    // Undo: the current card leaves and the one below it is the waste card again.
    WasteCard pop();

private:
    std::vector<WasteCard> m_cards; // oldest first
};
