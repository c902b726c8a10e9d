/*
 * Fixed tags pass straight through cardFor and leave the deck alone; only random places advance
 * m_next, so the order of the calls decides which place gets which card.
 */
#include "game/CardDeck.h"

#include "game/PokerFace.h"

#include <array>
#include <utility>

CardDeck::CardDeck(const std::vector<int>& placeTags, Random random)
    : m_cards(freeCards(placeTags)), m_random(std::move(random)) {
    shuffle(m_cards, m_random);
}

int CardDeck::cardFor(int tag) {
    if (isDeckNumber(tag)) {
        return tag;
    }
    if (m_next < m_cards.size()) {
        return m_cards[m_next++];
    }
    m_overdrawn = true;
    return m_random() % 52 + 1;
}

std::vector<int> CardDeck::freeCards(const std::vector<int>& placeTags) {
    // Slot 0 stays unused so that a tag is its own index; a repeated tag sets the same flag again.
    std::array<bool, 53> used{};
    for (const int tag : placeTags) {
        if (isDeckNumber(tag)) {
            used[static_cast<std::size_t>(tag)] = true;
        }
    }
    std::vector<int> cards;
    for (int number = 1; number <= 52; ++number) {
        if (!used[static_cast<std::size_t>(number)]) {
            cards.push_back(number);
        }
    }
    return cards;
}

void CardDeck::shuffle(std::vector<int>& cards, const Random& random) {
    const std::size_t n = cards.size();
    for (std::size_t j = 0; j < n; ++j) {
        // One number is drawn per entry even when nothing moves; with n = 5, a draw of 13 gives k
        // = 3.
        const auto k = static_cast<std::size_t>(random()) % n;
        if (k != j) {
            std::swap(cards[j], cards[k]);
        }
    }
}
