#pragma once

#include "game/PokerFace.h"
#include "game/model/CardGame.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

// Games built card by card: a layout of (id, face, suit, covers), a stock given top card
// last (its top card becomes the start card), and rules with a task table of its own.
namespace model_test {

inline LayoutCard card(int id, int face, int suit = Suit1, std::vector<int> covers = {}) {
    LayoutCard c;
    c.id = id;
    c.face = face;
    c.suit = suit;
    c.covers = std::move(covers);
    return c;
}

// Stock cards bottom first; `roll` is every card's help roll.
inline std::vector<StockCard> stock(std::initializer_list<int> faces, int roll = 0) {
    std::vector<StockCard> cards;
    for (const int face : faces) {
        cards.push_back({face, Suit2, roll, Suit4});
    }
    return cards;
}

// Task rows: 1 coins after 5, 2 two stock cards after 6, 3 one wild card after 7.
inline std::vector<TaskRow> taskRows() {
    return {{1, 5, TaskRow::Coins, 0, 50},
            {2, 6, TaskRow::StockCards, 2, 30},
            {3, 7, TaskRow::WildCards, 1, 20}};
}

inline LevelRules rules() {
    LevelRules r;
    r.section = 10;
    r.coinsPerCombo = 2;
    r.coinsPerStockLeft = 10;
    r.taskCoins = 300;
    r.helpThreshold = 3;
    r.stars = {1000, 2000, 4000};
    r.undoPrices = {10, 20, 40, 80};
    r.tasks = taskRows();
    return r;
}

// A counting generator: 0, 1, 2, ... (each task draw then picks row 1 until 50).
struct Counter {
    int next = 0;
    int operator()() { return next++; }
};

inline CardGame game(std::vector<LayoutCard> layout, std::vector<StockCard> stockCards,
                     LevelRules r = rules(), int firstTask = 0) {
    Deal deal;
    deal.layout = std::move(layout);
    deal.stock = std::move(stockCards);
    deal.firstTask = firstTask;
    r.stockCount = static_cast<int>(deal.stock.size());
    CardGame g(std::move(r), std::move(deal), Counter{});
    g.start();
    return g;
}

// The layout index of the card with this id.
inline int at(const CardGame& g, int id) {
    for (std::size_t i = 0; i < g.layout().size(); ++i) {
        if (g.layout().card(i).id == id) {
            return static_cast<int>(i);
        }
    }
    ADD_FAILURE() << "no card " << id;
    return -1;
}

inline bool faceUp(const CardGame& g, int id) {
    return g.layout().card(static_cast<std::size_t>(at(g, id))).faceUp;
}

} // namespace model_test
