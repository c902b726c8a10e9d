#pragma once

#include <functional>

// Where a game's random numbers come from: non-negative numbers, like rand(). The card-play
// scene passes its generator seeded from the clock; the level lab one generator per deal.
using RandomNumbers = std::function<int()>;
