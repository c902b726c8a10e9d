#pragma once

#include "game/model/Deal.h"
#include "game/model/RandomNumbers.h"
#include "tools/level-lab/LabLevel.h"

#include <cstdint>

// The lab's games are seeded: deal k of a level is the same game in every run, on every
// machine, whatever the thread that plays it.

// A generator of its own (splitmix64) for one game, from the level's label and the deal
// number; it deals the game and then draws what the game draws in play.
[[nodiscard]] RandomNumbers labRandom(const std::string& level, int deal);

// Deal k of the level, dealt with labRandom(level, k), and that generator to play it with.
struct LabDeal {
    Deal deal;
    RandomNumbers random;
};
[[nodiscard]] LabDeal labDeal(const LabLevel& level, int deal);
