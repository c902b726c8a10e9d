/*
 * Turns display clock times into step lengths; its whole state is the time of the last step taken.
 */
#include "engine/android/FrameTimer.h"

#include <algorithm>

namespace engine {

std::optional<float> FrameTimer::next(std::int64_t nanos, float interval) {
    if (!m_lastStep || nanos < *m_lastStep) {
        m_lastStep = nanos;
        return interval;
    }
    const double seconds = static_cast<double>(nanos - *m_lastStep) / 1e9;
    if (seconds < 0.75 * interval) {
        return std::nullopt;
    }
    // Skipped frames leave m_lastStep alone, so their time counts towards the next step.
    m_lastStep = nanos;
    return static_cast<float>(std::min(seconds, static_cast<double>(kMostIntervals) * interval));
}

} // namespace engine
