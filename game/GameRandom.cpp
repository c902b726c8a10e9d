#include "game/GameRandom.h"

#include <cstdlib>

void seedGameRandom(std::int64_t epochMillis) {
    std::srand(static_cast<unsigned>(epochMillis));
}

int gameRandom() {
    return std::rand();
}

int randomRank() {
    return gameRandom() % 13 + 1;
}

int randomSuit() {
    return gameRandom() % 4 + 1;
}
