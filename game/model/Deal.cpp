/*
 * Turns a level's rules and places into a dealt game, drawing from one random source in a fixed
 * order: task, layout deck, stock, then the start card. Moving a draw would change every later
 * card for the same sequence of numbers.
 */
#include "game/model/Deal.h"

#include "game/CardDeck.h"
#include "game/model/InGameTask.h"

#include <algorithm>
#include <utility>

Deal dealLevel(const LevelRules& rules, const std::vector<LayoutPlace>& places,
               const RandomNumbers& random) {
    Deal deal;
    deal.firstTask = InGameTask::pick(rules.tasks, random());

    std::vector<int> tags;
    tags.reserve(places.size());
    for (const LayoutPlace& place : places) {
        tags.push_back(place.tag);
    }
    CardDeck deck(tags, random);
    deal.layout.reserve(places.size());
    for (const LayoutPlace& place : places) {
        const int number = deck.cardFor(place.tag);
        LayoutCard card;
        card.id = place.relation.id;
        card.face = deckNumberFace(number);
        card.suit = deckNumberSuit(number);
        card.covers = place.relation.covers;
        deal.layout.push_back(std::move(card));
    }

    // A negative count would turn into a huge size in the cast, so it is held at 0.
    deal.stock.reserve(static_cast<std::size_t>(std::max(rules.stockCount, 0)));
    for (int i = 0; i < rules.stockCount; ++i) {
        deal.stock.push_back(dealStockCard(random));
    }
    if (!deal.stock.empty()) {
        // The top card was dealt like the others and keeps its help numbers; only rank and suit
        // are replaced.
        StockCard& start = deal.stock.back();
        start.face = rules.startFace != 0 ? rules.startFace : random() % 13 + 1;
        start.suit = random() % 4 + 1;
    }
    return deal;
}

StockCard dealStockCard(const RandomNumbers& random, int face) {
    StockCard card;
    card.face = face != 0 ? face : random() % 13 + 1;
    card.suit = random() % 4 + 1;
    card.helpRoll = random();
    card.helpSuit = random() % 4 + 1;
    return card;
}
