/*
 * Draws integers from one generator shared by the whole process, so every draw, whoever makes it,
 * shifts the numbers that later callers get.
 */
#include "engine/platform/Random.h"

#include "engine/base/Log.h"

#include <string>

namespace engine {

std::mt19937& randomGenerator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void seedRandom(std::uint32_t seed) {
    randomGenerator().seed(seed);
}

int randomInt(int lo, int hi) {
    // std::uniform_int_distribution requires lo <= hi; a reversed range would be undefined
    // behaviour.
    if (lo > hi) {
        log(LogLevel::Error, "Random",
            "randomInt(" + std::to_string(lo) + ", " + std::to_string(hi) +
                "): empty range, returning the lower bound");
        return lo;
    }
    return std::uniform_int_distribution<int>{lo, hi}(randomGenerator());
}

} // namespace engine
