#pragma once

#include <cstdint>

// The player's gold, stored under "Coin_Save" (15000 for a new player). Every call reads
// or writes the store; nothing is cached.
class Coin {
public:
    static int getGold();
    // Adds n; a sum past the largest storable value stays at that value.
    static void addGold(std::uint32_t n);
    // A balance below 0 (a damaged store) covers nothing.
    static bool hasGold(std::uint32_t n);
    // Deducts n and returns true only when the balance suffices; otherwise changes nothing.
    static bool useGold(std::uint32_t n);
};
