#pragma once

#include <cstdint>

// Ranks of a card. Play compares these numbers (neighbours differ by 1, ace and king by
// 12), so the values are fixed.
enum Face : std::int32_t {
    Ace = 1,
    Two = 2,
    Three = 3,
    Four = 4,
    Five = 5,
    Six = 6,
    Seven = 7,
    Eight = 8,
    Nine = 9,
    Ten = 10,
    Jack = 11,
    Queen = 12,
    King = 13,
    Wild = 14, // the wild card: any card may be collected onto it
};

// Suits 1 to 4. Odd suits are black, even suits red; the pip each one shows is whatever
// its picture "A_type1_<suit>.png" holds.
enum Suit : std::int32_t {
    Suit1 = 1,
    Suit2 = 2,
    Suit3 = 3,
    Suit4 = 4,
};

// True for the ranks Ace to King (not for the wild card).
[[nodiscard]] constexpr bool isRankFace(int face) {
    return face >= Ace && face <= King;
}

[[nodiscard]] constexpr bool isBlackSuit(int suit) {
    return suit % 2 == 1;
}

// A card of the 52-card deck as one number 1 to 52 (the tags of the level layouts):
// thirteen ranks per suit, suit 1 first.
[[nodiscard]] constexpr bool isDeckNumber(int number) {
    return number >= 1 && number <= 52;
}
[[nodiscard]] constexpr Face deckNumberFace(int number) {
    const int rank = number % 13;
    return static_cast<Face>(rank == 0 ? 13 : rank);
}
[[nodiscard]] constexpr Suit deckNumberSuit(int number) {
    return static_cast<Suit>((number - 1) / 13 + 1);
}
