#pragma once

#include <vector>

class CardGame;

// What a player sees of a game: the face-up cards, where the face-down cards lie (what
// covers them, not what they are), the waste card, how many cards the stock holds (and
// which of them are wild cards, which lie face up), and the task's markers. Nothing else of
// the game reaches the bot, so it cannot look at face-down cards or at the stock's order.
struct PlayerView {
    struct Card {
        int index = 0; // in layout order, for the move
        bool faceUp = false;
        int face = 0;               // 0 while face down
        int suit = 0;               // 0 while face down
        std::vector<int> coveredBy; // indices of the cards in the layout that lie on it
    };
    std::vector<Card> layout; // the cards in the layout, in layout order
    int wasteFace = 0;
    int stockCount = 0;
    int wildsInStock = 0;
    int taskCombo = 0;    // cards the task wants in a row
    int taskMarkers = 0;  // markers filled
    bool canDraw = false; // the stock has a card and the waste card is not wild
};

[[nodiscard]] PlayerView viewOf(const CardGame& game);
