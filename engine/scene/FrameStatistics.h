#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// What the director shows in the corner of the screen when frame statistics are on:
// the frame rate over virtual time, the length of the last frame, and the wall-clock time
// the last step took on this machine.
//
// The frame rate is measured over windows of at least half a second of virtual time, so a
// test stepping 1/60 s frames reads 60 (to float precision) once the first window has
// closed (0 before).
// The step time is the only figure that depends on the machine; nothing but the display
// reads it.
class FrameStatistics {
public:
    // One stepped frame: its virtual length and the seconds the step took.
    void recordFrame(double frameSeconds, double stepSeconds);
    void reset();

    [[nodiscard]] double framesPerSecond() const { return m_framesPerSecond; }
    [[nodiscard]] double lastFrameSeconds() const { return m_lastFrameSeconds; }
    [[nodiscard]] double lastStepSeconds() const { return m_lastStepSeconds; }

    // The text lines of the display, top line first, e.g. "60.0 fps  16.7 ms/frame",
    // "step 0.52 ms", "nodes 120".
    [[nodiscard]] std::vector<std::string> lines(std::size_t nodeCount) const;

private:
    double m_windowSeconds = 0;
    unsigned m_windowFrames = 0;
    double m_framesPerSecond = 0;
    double m_lastFrameSeconds = 0;
    double m_lastStepSeconds = 0;
};

} // namespace engine
