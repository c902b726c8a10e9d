#pragma once

#include "game/model/StockCard.h"

#include <utility>
#include <vector>

// The stock: bottom card first, the last is the top card, the one a draw takes.
class Stock {
public:
    Stock() = default;
    explicit Stock(std::vector<StockCard> cards) : m_cards(std::move(cards)) {}

    [[nodiscard]] bool empty() const { return m_cards.empty(); }
    [[nodiscard]] int size() const { return static_cast<int>(m_cards.size()); }
    [[nodiscard]] const std::vector<StockCard>& cards() const { return m_cards; }
    [[nodiscard]] const StockCard& top() const { return m_cards.back(); }

    // Takes the top card off (the stock must not be empty).
    StockCard takeTop();
    // Undo of a draw: the card goes back on top.
    void putOnTop(const StockCard& card);
    // Adds cards on top, in order (the extra cards bought for an empty stock).
    void add(const std::vector<StockCard>& cards);
    // A task's award: the j-th new card (j from 1) goes in at index 2j - 1 when that lies
    // below the top card, else at the larger of size - 2 and 0, size being the stock's size
    // before that card goes in. So the new cards mix in near the bottom, never on top of a
    // stock of two or more. Returns each card's index as it went in, in order.
    std::vector<int> insertAward(const std::vector<StockCard>& cards);

    // Where the j-th awarded card (j from 1) goes into a stock of `size` cards.
    [[nodiscard]] static int awardIndex(int j, int size);

private:
    std::vector<StockCard> m_cards;
};
