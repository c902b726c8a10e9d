/*
 * Tracks which layout cards are still in play, which are face up and which cards lie on them.
 * Collected cards keep their slot and are only flagged, so indices stay valid for the whole game
 * and an undo can find them. Removing a card updates the cover lists of the others, and putting it
 * back reverses this from the ids that the removal reported.
 */
#include "game/model/LayoutCards.h"

#include "game/CardRelation.h"

#include <algorithm>
#include <utility>

LayoutCards::LayoutCards(std::vector<LayoutCard> cards) : m_cards(std::move(cards)) {
    m_remaining = static_cast<int>(std::count_if(m_cards.begin(), m_cards.end(),
                                                 [](const LayoutCard& c) { return c.inLayout; }));
}

std::vector<int> LayoutCards::openFree() {
    std::vector<int> opened;
    for (LayoutCard& card : m_cards) {
        if (card.inLayout && removeCover(card.covers, card.faceUp, 0).opens) {
            card.faceUp = true;
            opened.push_back(card.id);
        }
    }
    return opened;
}

LayoutCards::Removal LayoutCards::remove(std::size_t index) {
    Removal removal;
    LayoutCard& taken = m_cards[index];
    if (!taken.inLayout) {
        return removal;
    }
    // Flagged before the loop so that the card skips itself; cards collected earlier are skipped
    // too and keep their cover lists for their own undo.
    taken.inLayout = false;
    --m_remaining;
    for (LayoutCard& card : m_cards) {
        if (!card.inLayout) {
            continue;
        }
        const CoverUpdate update = removeCover(card.covers, card.faceUp, taken.id);
        if (update.lostCover) {
            removal.lostCover.push_back(card.id);
        }
        if (update.opens) {
            card.faceUp = true;
            removal.opened.push_back(card.id);
        }
    }
    return removal;
}

void LayoutCards::putBack(std::size_t index, const std::vector<int>& lostCover) {
    LayoutCard& card = m_cards[index];
    // Flag and count change together, so a card already in the layout is not counted twice.
    if (!card.inLayout) {
        card.inLayout = true;
        ++m_remaining;
    }
    // Ids are looked up among cards in the layout only, so undo has to run newest first: a card
    // collected later must be back before the one that lay on it, or it misses its cover.
    for (const int id : lostCover) {
        const int below = indexOf(id);
        if (below >= 0) {
            LayoutCard& under = m_cards[static_cast<std::size_t>(below)];
            under.faceUp = false;
            under.covers.push_back(card.id);
        }
    }
}

int LayoutCards::indexOf(int id) const {
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i].inLayout && m_cards[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<int> LayoutCards::faceUpFaces() const {
    std::vector<int> faces;
    for (const LayoutCard& card : m_cards) {
        if (card.inLayout && card.faceUp) {
            faces.push_back(card.face);
        }
    }
    return faces;
}

std::vector<int> LayoutCards::faceUpIndices() const {
    std::vector<int> indices;
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i].inLayout && m_cards[i].faceUp) {
            indices.push_back(static_cast<int>(i));
        }
    }
    return indices;
}
