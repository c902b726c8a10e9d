#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// Decides, from the display's clock at each display frame, whether the game steps and by
// how much:
//   - the first frame, and the first after restart(), steps one frame interval;
//   - a frame that comes less than 3/4 of an interval after the last step is skipped, so a
//     display faster than the game's rate (90 or 120 Hz for 60 frames per second) steps
//     the game at about its own rate;
//   - otherwise the game steps by the time since the last step, at most kMostIntervals
//     intervals: a stall (a slow frame, a debugger, a lost surface) is not caught up in
//     one burst;
//   - a clock that goes back counts as a restart.
class FrameTimer {
public:
    static constexpr int kMostIntervals = 4;

    // `nanos`: the display frame's time on a monotonic clock; `interval`: the seconds per
    // frame the game asks for. The seconds to step, or nothing for a skipped frame.
    [[nodiscard]] std::optional<float> next(std::int64_t nanos, float interval);
    void restart() { m_lastStep.reset(); }

private:
    std::optional<std::int64_t> m_lastStep;
};

} // namespace engine
