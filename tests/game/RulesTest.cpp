/*
 * Pins down the small rule functions of the card table: which card may be collected, what a deck
 * number or a card's name says, where stock cards lie, when a card opens and in which order a
 * layout is dealt. The functions are called directly, without a scene or a running game, mostly
 * from tables of cases whose trace tells which row failed. No state passes between the tests. The
 * wrap between ace and king counts for collecting, for neighbour ranks and for judging a drawn
 * card, so a change to it shows in several tests.
 */
#include "game/CardRelation.h"
#include "game/DealOrder.h"
#include "game/MoveRule.h"
#include "game/PokerFace.h"
#include "game/StockPlaces.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

TEST(MoveRuleTest, WhichCardsMayBeCollected) {
    struct Case {
        const char* name;
        int card;
        int waste;
        bool collected;
    };
    // The ranks form a ring, so a card goes onto either neighbour and onto a wild card. A queen is
    // two steps from an ace across the wrap and is refused, as is a two on a king.
    const Case cases[] = {
        {"an ace onto a king", Ace, King, true},
        {"a king onto an ace", King, Ace, true},
        {"one higher", Six, Five, true},
        {"one lower", Four, Five, true},
        {"equal ranks", Five, Five, false},
        {"two apart", Seven, Five, false},
        {"a queen onto an ace", Queen, Ace, false},
        {"a two onto a king", Two, King, false},
        {"any card onto a wild card", Five, Wild, true},
        {"a king onto a wild card", King, Wild, true},
        {"an ace onto a wild card", Ace, Wild, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canCollect(c.card, c.waste), c.collected);
    }
}

TEST(MoveRuleTest, NeighbourRanksWrapAroundBetweenAceAndKing) {
    EXPECT_EQ(lowerNeighbour(Ace), King);
    EXPECT_EQ(upperNeighbour(King), Ace);
    EXPECT_EQ(lowerNeighbour(Seven), Six);
    EXPECT_EQ(upperNeighbour(Seven), Eight);
    // Duplicates stay: two sevens offer six and eight twice, so they weigh double.
    EXPECT_EQ(neighbourFaces({Seven, Ace, Seven}),
              (std::vector<int>{Six, Eight, King, Two, Six, Eight}));
    EXPECT_TRUE(neighbourFaces({}).empty());
}

TEST(MoveRuleTest, WhatADrawnCardOffers) {
    // With no faces to play, a wild card still counts as a move and a ranked card does not.
    EXPECT_TRUE(offersMove(Wild, {}));
    EXPECT_FALSE(offersMove(Five, {}));
    EXPECT_TRUE(offersMove(King, {Three, Ace}));
    // Equal rank, two above and two below all fail for a five. The next check swaps the three for
    // a four, and that one neighbour is enough.
    EXPECT_FALSE(offersMove(Five, {Five, Seven, Three}));
    EXPECT_TRUE(offersMove(Five, {Five, Seven, Four}));
}

TEST(DeckNumberTest, NumbersMapToRankAndSuit) {
    struct Case {
        int number;
        Face face;
        Suit suit;
    };
    // Thirteen numbers make a suit, counted from 1, so the rank follows from (number - 1) % 13 and
    // the suit from (number - 1) / 13. For 26 that gives 12 and 1: the king of the second suit.
    // Pairs such as 13 and 14 sit on a suit border, where an off-by-one would show.
    const Case cases[] = {{1, Ace, Suit1},   {13, King, Suit1}, {14, Ace, Suit2},
                          {26, King, Suit2}, {27, Ace, Suit3},  {40, Ace, Suit4},
                          {52, King, Suit4}, {12, Queen, Suit1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(deckNumberFace(c.number), c.face);
        EXPECT_EQ(deckNumberSuit(c.number), c.suit);
    }
    EXPECT_TRUE(isBlackSuit(Suit1));
    EXPECT_FALSE(isBlackSuit(Suit2));
    EXPECT_TRUE(isBlackSuit(Suit3));
    EXPECT_FALSE(isBlackSuit(Suit4));
}

TEST(StockPlacesTest, TwelveCardsFromTheBottom) {
    // Index 0 is the bottom card, and the top card lies at 0. Cards below it shift left by 15 a
    // step, up to 8 steps: index 4 is 7 below the top, at -105, and indices 0 to 3 share -120.
    const float expected[] = {-120, -120, -120, -120, -105, -90, -75, -60, -45, -30, -15, 0};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(stockPlaceX(i, 12), expected[i]);
    }
    EXPECT_FLOAT_EQ(stockPlaceX(0, 1), 0);
    EXPECT_FLOAT_EQ(stockPlaceX(0, 2), -15);
    // Index 0 of ten is nine below the top, so 9 * 15 = 135 is cut to 120; index 1 reaches 120
    // exactly.
    EXPECT_FLOAT_EQ(stockPlaceX(0, 10), -120) << "ten below the top share the last place";
    EXPECT_FLOAT_EQ(stockPlaceX(1, 10), -120);
}

TEST(CardRelationTest, TheNameGivesIdAndCovers) {
    struct Case {
        const char* name;
        bool parsed;
        int id;
        std::vector<int> covers;
    };
    // The number before the first underscore is the id and the rest are covers, repeats kept. A
    // part that is empty or not a number reads as 0 and the name still parses.
    const Case cases[] = {
        {"7_3_4", true, 7, {3, 4}}, {"12", true, 12, {}},  {"5_5_5", true, 5, {5, 5}},
        {"9__2", true, 9, {0, 2}},  {"x_3", true, 0, {3}}, {"", false, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The id starts at -1, which no parsed row yields, so the row with the empty name shows
        // that a failed parse leaves it alone.
        CardRelation relation{-1, {}};
        EXPECT_EQ(parseCardRelation(c.name, relation), c.parsed);
        EXPECT_EQ(relation.id, c.id);
        EXPECT_EQ(relation.covers, c.covers);
    }
}

TEST(CardRelationTest, RemovingACover) {
    struct Case {
        const char* name;
        std::vector<int> covers;
        bool faceUp;
        int removed;
        std::vector<int> left;
        bool lostCover;
        bool opens;
    };
    // lostCover says that an id was taken from the list, opens that a face-down card has no covers
    // left. Neither implies the other: a free card opens with nothing removed, and {7, 9} loses 7
    // without opening.
    const Case cases[] = {
        {"a repeated cover goes once and the card stays closed",
         {5, 5},
         false,
         5,
         {5},
         true,
         false},
        {"the last cover goes and the card opens", {7}, false, 7, {}, true, true},
        {"another cover remains", {7, 9}, false, 7, {9}, true, false},
        {"an unrelated removal leaves a covered card", {9}, false, 7, {9}, false, false},
        {"an unrelated removal opens a free card", {}, false, 7, {}, false, true},
        {"no removal (0) opens a free card", {}, false, 0, {}, false, true},
        {"no removal leaves a covered card", {3}, false, 0, {3}, false, false},
        {"a face-up card is left alone", {7}, true, 7, {7}, false, false},
        {"a negative id is no removal", {-1}, false, -1, {-1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // removeCover edits the list it is given, so it gets a copy and the table stays as
        // written.
        std::vector<int> covers = c.covers;
        const CoverUpdate update = removeCover(covers, c.faceUp, c.removed);
        EXPECT_EQ(covers, c.left);
        EXPECT_EQ(update.lostCover, c.lostCover);
        EXPECT_EQ(update.opens, c.opens);
    }
}

TEST(DealOrderTest, LowerZFirstThenBottomRowsThenLeftToRight) {
    struct Case {
        const char* name;
        DealPlace a;
        DealPlace b;
        bool aFirst;
    };
    // Heights count as different when more than 10 apart; otherwise x decides. {300, 100} and
    // {200, 110} are one row, so the card at x 200 goes first. Equal places must give false, as a
    // sort's comparison requires.
    const Case cases[] = {
        {"lower z-order first, whatever the position", {0, {500, 900}}, {1, {0, 0}}, true},
        {"higher z-order later", {2, {0, 0}}, {1, {500, 900}}, false},
        {"more than 10 below comes first", {0, {500, 100}}, {0, {0, 111}}, true},
        {"more than 10 above comes later", {0, {0, 111}}, {0, {500, 100}}, false},
        {"within 10 in height: the left one first", {0, {100, 110}}, {0, {200, 100}}, true},
        {"within 10 in height: the right one later", {0, {200, 100}}, {0, {100, 110}}, false},
        {"exactly 10 apart counts as one row", {0, {300, 100}}, {0, {200, 110}}, false},
        {"the same place comes before neither", {0, {100, 100}}, {0, {100, 100}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dealsBefore(c.a, c.b), c.aFirst);
    }
}

TEST(DealOrderTest, OrdersALayoutAndSurvivesTheRowTolerance) {
    const std::vector<DealPlace> layout = {
        {1, {100, 500}}, {0, {300, 300}}, {0, {100, 305}}, {0, {200, 100}}, {1, {50, 500}}};
    // The result lists indices into the layout. At z 0, card 3 is lowest, then 2 and 1 share a
    // row, 5 apart, and go by x. The z 1 cards follow, 4 being left of 0.
    EXPECT_EQ(dealOrder(layout), (std::vector<int>{3, 2, 1, 4, 0}));

    // Each is within 10 in height of the next, but the first and the last are 16 apart: the
    // comparison runs in a circle. The order must still hold every card exactly once.
    std::vector<DealPlace> circle;
    // Heights cycle through 0, 8 and 16. Cards 3 at (21, 0), 1 at (7, 8) and 23 at (1, 16) make a
    // circle: 23 goes before 1 and 1 before 3 by x, but 3 before 23 by height.
    for (int i = 0; i < 40; ++i) {
        circle.push_back({0, {static_cast<float>(i * 7 % 40), static_cast<float>(i % 3) * 8}});
    }
    std::vector<int> order = dealOrder(circle);
    // No single order is right for a circle, so the check sorts the indices and compares them with
    // 0 to 39, which exposes a lost or repeated card.
    std::sort(order.begin(), order.end());
    std::vector<int> all(circle.size());
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(order, all);
}
