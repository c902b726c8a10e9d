#pragma once

#include "game/model/LayoutCard.h"

#include <cstddef>
#include <vector>

// The cards of a level's layout in layout order (the order of the places in the level's
// file, which is also the order every rule walks them in), with their cover lists by id.
// A face-down card opens when the last card on it leaves; cards are addressed by their
// index in layout order.
class LayoutCards {
public:
    LayoutCards() = default;
    explicit LayoutCards(std::vector<LayoutCard> cards);

    // The end of the deal: every face-down card with nothing on it opens. Their ids.
    std::vector<int> openFree();

    struct Removal {
        std::vector<int> lostCover; // ids of the cards the removed card lay on
        std::vector<int> opened;    // ids of the cards that turned face up
    };
    // Takes a card out of the layout (it was collected). Every card in the layout loses it
    // as a cover; cards with nothing left on them open.
    Removal remove(std::size_t index);
    // Undo of a collect: the card comes back face up, and each card of `lostCover` (the
    // first in the layout with that id) gets it back as a cover and turns face down.
    void putBack(std::size_t index, const std::vector<int>& lostCover);

    [[nodiscard]] const std::vector<LayoutCard>& cards() const { return m_cards; }
    [[nodiscard]] const LayoutCard& card(std::size_t index) const { return m_cards[index]; }
    [[nodiscard]] std::size_t size() const { return m_cards.size(); }
    // Cards still in the layout.
    [[nodiscard]] int remaining() const { return m_remaining; }
    [[nodiscard]] bool empty() const { return m_remaining == 0; }
    // The first card in the layout with this id, or -1.
    [[nodiscard]] int indexOf(int id) const;
    // The faces of the face-up cards in the layout, in layout order.
    [[nodiscard]] std::vector<int> faceUpFaces() const;
    // Indices of the face-up cards in the layout, in layout order.
    [[nodiscard]] std::vector<int> faceUpIndices() const;

private:
    std::vector<LayoutCard> m_cards;
    int m_remaining = 0;
};
