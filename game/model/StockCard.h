#pragma once

#include "game/PokerFace.h"

// One card of the stock. A wild card (face 14) lies face up, every other card face down.
//
// Each card carries the two numbers the stock help would use when it turns this card into
// a playable one: the help's choice among the playable ranks and the new suit. They are
// drawn with the card, so a deal (the layout and the stock as dealt) decides the whole game
// but for the player's moves and the task's rewards.
struct StockCard {
    int face = Ace;
    int suit = Suit1;
    int helpRoll = 0; // non-negative; picks among the ranks that would offer a move
    int helpSuit = Suit1;

    [[nodiscard]] bool wild() const { return face == Wild; }
};
