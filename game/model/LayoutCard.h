#pragma once

#include <vector>

// One card of a level's layout as play sees it.
struct LayoutCard {
    int id = 0;              // from the layout place's name
    int face = 0;            // 1 to 13
    int suit = 0;            // 1 to 4
    std::vector<int> covers; // ids of the layout cards still lying on it
    bool faceUp = false;
    bool inLayout = true; // false once collected (until an undo puts it back)
};
