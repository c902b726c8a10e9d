/*
 * Seeds a private generator from a level's label and deal number, then deals with it and hands it
 * on for play.
 */
#include "tools/level-lab/LabDeals.h"

#include <functional>
#include <memory>

namespace {

std::uint64_t splitmix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t seedOf(const std::string& level, int deal) {
    // FNV-1a of the label, then the deal number: stable across platforms and runs.
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : level) {
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return h ^ (static_cast<std::uint64_t>(deal) * 0xD1B54A32D192ED03ULL);
}

} // namespace

RandomNumbers labRandom(const std::string& level, int deal) {
    // Copies of the returned callable share this state, so play continues the sequence after the
    // deal instead of repeating it.
    auto state = std::make_shared<std::uint64_t>(seedOf(level, deal));
    // Keeps the top 31 bits, so the int is never negative.
    return [state] { return static_cast<int>(splitmix(*state) >> 33); };
}

LabDeal labDeal(const LabLevel& level, int deal) {
    LabDeal out;
    out.random = labRandom(level.label, deal);
    out.deal = dealLevel(level.rules, level.places, out.random);
    return out;
}
