#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace engine {

// Wall-clock time for the game (days, timers, seeds), with an override for tests and the
// script driver. Frame time is separate: it is the director's virtual clock.
class Clock {
public:
    // Milliseconds and seconds since the Unix epoch.
    [[nodiscard]] static std::int64_t epochMillis();
    [[nodiscard]] static std::int64_t epochSeconds();
    // The local broken-down time of epochSeconds().
    [[nodiscard]] static std::tm localTime();

    // While set, the clock reads this fixed epoch time in milliseconds (advance it with
    // another call); nothing restores the real clock.
    static void setOverrideMillis(std::optional<std::int64_t> epochMillis);
    static void advanceOverride(std::int64_t millis);
};

} // namespace engine
