/*
 * Keeps the top card at the vector's back, so draws and their undo shift no other card.
 */
#include "game/model/Stock.h"

#include <algorithm>

StockCard Stock::takeTop() {
    const StockCard card = m_cards.back();
    m_cards.pop_back();
    return card;
}

void Stock::putOnTop(const StockCard& card) {
    m_cards.push_back(card);
}

void Stock::add(const std::vector<StockCard>& cards) {
    m_cards.insert(m_cards.end(), cards.begin(), cards.end());
}

int Stock::awardIndex(int j, int size) {
    const int m = 2 * j - 1;
    return m < size - 1 ? m : std::max(size - 2, 0);
}

std::vector<int> Stock::insertAward(const std::vector<StockCard>& cards) {
    std::vector<int> indices;
    indices.reserve(cards.size());
    for (std::size_t j = 1; j <= cards.size(); ++j) {
        // The size is read again for each card: two awards into a stock of three go in at 1, then,
        // with size 4, at 2.
        const int at = awardIndex(static_cast<int>(j), size());
        m_cards.insert(m_cards.begin() + at, cards[j - 1]);
        indices.push_back(at);
    }
    return indices;
}
