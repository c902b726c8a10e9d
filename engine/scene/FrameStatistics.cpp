/*
 * Averages the frame rate over windows of virtual time and formats the figures as text.
 * recordFrame fills the open window; the rate stays unchanged until that window closes, while the
 * last-frame figures change on each call.
 */
#include "engine/scene/FrameStatistics.h"

#include <cstdio>

namespace engine {

namespace {

constexpr double kWindowSeconds = 0.5;
// Frame lengths are floats; a window this close to half a second counts as closed.
constexpr double kTimeTolerance = 1e-6;

} // namespace

void FrameStatistics::recordFrame(double frameSeconds, double stepSeconds) {
    m_lastFrameSeconds = frameSeconds;
    m_lastStepSeconds = stepSeconds;
    m_windowSeconds += frameSeconds;
    ++m_windowFrames;
    // With 1/60 s frames the thirtieth closes the window: 30 / 0.5 = 60. The threshold also keeps
    // the divisor well above zero.
    if (m_windowSeconds >= kWindowSeconds - kTimeTolerance) {
        m_framesPerSecond = m_windowFrames / m_windowSeconds;
        m_windowSeconds = 0;
        m_windowFrames = 0;
    }
}

void FrameStatistics::reset() {
    *this = FrameStatistics();
}

std::vector<std::string> FrameStatistics::lines(std::size_t nodeCount) const {
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.1f fps  %.1f ms/frame", m_framesPerSecond,
                  m_lastFrameSeconds * 1000);
    char step[64];
    std::snprintf(step, sizeof step, "step %.2f ms", m_lastStepSeconds * 1000);
    return {rate, step, "nodes " + std::to_string(nodeCount)};
}

} // namespace engine
