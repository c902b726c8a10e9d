/*
 * Works out how many chapters the map lists and how far to scroll it.
 */
#include "map/MapGeometry.h"

#include <algorithm>

int mapCellCount(int unlockedChapters, int chapterRows) {
    const int wanted = std::max(unlockedChapters, 0) + 1;
    int cells = 15;
    // With 5 chapters unlocked 6 are wanted, so 7 cells; from 13 wanted upwards it stays at 15.
    for (int odd = 3; odd < 15; odd += 2) {
        if (wanted <= odd) {
            cells = odd;
            break;
        }
    }
    return std::min(cells, std::max(chapterRows, 0));
}

float centredScrollDistance(float heightInList, float viewHeight, float maxDistance) {
    const float distance = heightInList - viewHeight / 2;
    return std::clamp(distance, 0.0f, std::max(maxDistance, 0.0f));
}
