#pragma once

#include "game/model/StockCard.h"

// A card on the waste: a collected layout card, a drawn stock card, or a placed wild card.
struct WasteCard {
    enum Source { Layout, Stock, PlacedWild };

    Source source = Stock;
    int face = 0;
    int suit = 0;
    int layoutIndex = -1; // Layout: the card's index in layout order
    StockCard stockCard;  // Stock: the card as it was drawn (an undo puts it back so)
};
