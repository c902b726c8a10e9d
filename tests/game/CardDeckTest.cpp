/*
 * Checks how the tags of a layout's places turn into cards. A tag from 1 to 52 fixes its own card,
 * and a tag outside that range takes the next card of a shuffled deck made of the cards that no
 * tag has fixed. A CardDeck therefore gets the whole tag list up front, and is then asked for one
 * card per place in layout order.
 */
#include "game/CardDeck.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace {

std::vector<int> range(int from, int to) {
    // Both ends count, so range(4, 52) holds 52 - 4 + 1 = 49 numbers. A `to` more than one below
    // `from` would wrap to a huge unsigned size.
    std::vector<int> numbers(static_cast<std::size_t>(to - from + 1));
    std::iota(numbers.begin(), numbers.end(), from);
    return numbers;
}

std::vector<int> sorted(std::vector<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Deals a layout as the scene does: each place in order gets its card.
std::vector<int> deal(const std::vector<int>& tags, CardDeck& deck) {
    std::vector<int> cards;
    for (const int tag : tags) {
        cards.push_back(deck.cardFor(tag));
    }
    return cards;
}

} // namespace

TEST(CardDeckTest, TheFreeCardsOfALayout) {
    struct Case {
        const char* name;
        std::vector<int> tags;
        std::vector<int> free;
    };
    // The free cards are compared element by element, so the expected lists must ascend: the low
    // card left over goes in front, giving 1, 4, 5 and so on to 52.
    std::vector<int> withoutTwoAndThree = range(4, 52);
    withoutTwoAndThree.insert(withoutTwoAndThree.begin(), 1);
    std::vector<int> withoutOneAndThree = range(4, 52);
    withoutOneAndThree.insert(withoutOneAndThree.begin(), 2);
    const Case cases[] = {
        {"all random", std::vector<int>(30, 0), range(1, 52)},
        {"fixed 2 then 1", {0, 2, 0, 1, 0}, range(3, 52)},
        {"fixed 1 then 2", {1, 0, 2}, range(3, 52)},
        {"fixed 3 then 1", {3, 0, 1}, withoutOneAndThree},
        {"fixed 1 then 3", {0, 1, 3}, withoutOneAndThree},
        {"a tag used twice counts once", {2, 3, 2}, withoutTwoAndThree},
        {"tags above 52 and below 1 are random places", {53, 99, -4, 0}, range(1, 52)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardDeck::freeCards(c.tags), c.free);
        CardDeck deck(c.tags, std::rand);
        EXPECT_EQ(sorted(deck.cards()), c.free) << "the shuffle keeps the same cards";
    }
}

TEST(CardDeckTest, AllRandomPlacesReceiveAPermutationOfTheDeck) {
    // The seed differs from run to run; the trace prints it with a failure so that the same
    // shuffles can be repeated.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(seed);
    std::mt19937 generator(seed);
    for (int round = 0; round < 200; ++round) {
        // The generator yields 32 unsigned bits. Dropping one leaves at most 2^31 - 1, so the cast
        // to int cannot turn negative.
        CardDeck deck(std::vector<int>(52, 0), [&] { return static_cast<int>(generator() >> 1); });
        EXPECT_EQ(sorted(deal(std::vector<int>(52, 0), deck)), range(1, 52));
        EXPECT_FALSE(deck.overdrawn());
    }
}

TEST(CardDeckTest, FixedPlacesKeepTheirCardsAndRandomOnesAvoidThem) {
    const std::vector<int> tags = {0, 2, 0, 0, 1, 52, 0};
    CardDeck deck(tags, std::rand);
    const std::vector<int> cards = deal(tags, deck);
    EXPECT_EQ(cards[1], 2);
    EXPECT_EQ(cards[4], 1);
    EXPECT_EQ(cards[5], 52);
    // The tags 2, 1 and 52 take nothing from the deck: seven places use up four of its cards.
    EXPECT_EQ(deck.dealt(), 4u);
    const std::size_t randomPlaces[] = {0, 2, 3, 6};
    for (std::size_t k = 0; k < 4; ++k) {
        const int card = cards[randomPlaces[k]];
        EXPECT_GE(card, 3);
        EXPECT_LE(card, 51);
        EXPECT_EQ(card, deck.cards()[k]) << "random places take the deck in order";
    }
}

TEST(CardDeckTest, TheShuffleSwapsWithTheDrawnIndex) {
    // A generator that always says 0 swaps each entry with the first in turn.
    std::vector<int> cards = {1, 2, 3, 4};
    // The list goes from 1 2 3 4 to 2 1 3 4, then 3 1 2 4, then 4 1 2 3.
    CardDeck::shuffle(cards, [] { return 0; });
    EXPECT_EQ(cards, (std::vector<int>{4, 1, 2, 3}));
    std::vector<int> untouched = {1, 2, 3};
    int next = 0;
    CardDeck::shuffle(untouched, [&] { return next++; }); // k == j every time
    EXPECT_EQ(untouched, (std::vector<int>{1, 2, 3}));
    std::vector<int> none;
    CardDeck::shuffle(none, [] { return 7; });
    EXPECT_TRUE(none.empty());
}

TEST(CardDeckTest, MoreRandomPlacesThanFreeCardsStillGetCards) {
    std::vector<int> tags = range(1, 51); // one free card left: 52
    tags.push_back(0);
    tags.push_back(0);
    CardDeck deck(tags, std::rand);
    for (int number = 1; number <= 51; ++number) {
        ASSERT_EQ(deck.cardFor(number), number);
    }
    EXPECT_EQ(deck.cardFor(0), 52);
    EXPECT_FALSE(deck.overdrawn());
    // All 52 cards are out by now, so this one repeats a card already dealt. Which one is left
    // open; the range and the overdrawn mark are what count.
    const int extra = deck.cardFor(0);
    EXPECT_GE(extra, 1);
    EXPECT_LE(extra, 52);
    EXPECT_TRUE(deck.overdrawn());
}
