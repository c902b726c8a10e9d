#pragma once

#include <cstdint>

// The card-play scene's random numbers: the C library generator, seeded once per level
// from the clock, so that a level replays exactly from a fixed clock. Every draw of the
// deal (and so of the stock help), the task and the animations comes from here.

// Seeds the generator with epoch milliseconds (truncated to the generator's seed type).
void seedGameRandom(std::int64_t epochMillis);

// The next number, 0 to RAND_MAX.
[[nodiscard]] int gameRandom();
