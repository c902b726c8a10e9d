#pragma once

#include <string>
#include <vector>

// One card place of a level layout, in the layout area's space (design units, y up).
struct CardPlace {
    float x = 0;
    float y = 0;
    float rotation = 0;      // degrees, clockwise
    int z = 0;               // local z-order; higher lies above
    int tag = 0;             // 1 to 52 a fixed card, 0 a random one
    int id = 0;              // 1-based, in child order
    std::vector<int> covers; // ids of the places that overlap this one and lie above it
};

// The card size every layout is made for (the pictures of the card's front and back).
inline constexpr float kCardWidth = 78;
inline constexpr float kCardHeight = 108;
