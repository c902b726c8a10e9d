/*
 * Wraps the C library's global generator; seeding again restarts its sequence.
 */
#include "game/GameRandom.h"

#include <cstdlib>

void seedGameRandom(std::int64_t epochMillis) {
    std::srand(static_cast<unsigned>(epochMillis));
}

int gameRandom() {
    return std::rand();
}
