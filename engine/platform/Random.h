#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's shared 32-bit Mersenne Twister, for effects and rewards that draw uniform
// integers. It starts from a seed of the system's entropy source; tests and the script
// driver seed it to replay a run. (The card deal uses the C library's rand(), seeded by
// the game itself.) Main thread only.
[[nodiscard]] std::mt19937& randomGenerator();
void seedRandom(std::uint32_t seed);

// A uniform integer from lo to hi, both included. lo > hi is a caller's mistake: it is
// logged and lo is returned.
[[nodiscard]] int randomInt(int lo, int hi);

} // namespace engine
