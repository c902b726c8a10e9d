#pragma once

#include <functional>
#include <vector>

// The cards that the random places of a level layout receive.
//
// A place's tag 1 to 52 fixes its card (see deckNumberFace/deckNumberSuit); a tag of 0 or
// above 52 asks for a random one. The deck holds every card number that no fixed place
// uses, ascending, shuffled once; random places take its cards in order, so no card of a
// level appears twice while the deck lasts.
class CardDeck {
public:
    using Random = std::function<int()>; // non-negative numbers, like rand()

    // The deck for the tags of a layout's places, in place order.
    CardDeck(const std::vector<int>& placeTags, Random random);

    // The card number for a place with this tag: the tag itself when it is fixed, else the
    // next card of the deck. A layout with more random places than free cards gets random
    // numbers 1 to 52 for the rest (cards may then repeat); `overdrawn()` tells.
    [[nodiscard]] int cardFor(int tag);

    // The shuffled deck, and how many of its cards were handed out.
    [[nodiscard]] const std::vector<int>& cards() const { return m_cards; }
    [[nodiscard]] std::size_t dealt() const { return m_next; }
    [[nodiscard]] bool overdrawn() const { return m_overdrawn; }

    // The free card numbers of the tags, ascending (before the shuffle).
    [[nodiscard]] static std::vector<int> freeCards(const std::vector<int>& placeTags);
    // For j = 0 to n - 1: k = random mod n, and entries j and k swap when k != j.
    static void shuffle(std::vector<int>& cards, const Random& random);

private:
    std::vector<int> m_cards;
    std::size_t m_next = 0;
    bool m_overdrawn = false;
    Random m_random;
};
