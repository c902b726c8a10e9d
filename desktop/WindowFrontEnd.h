#pragma once

#include "desktop/GameRun.h"

namespace desktop {

class SimulatedHost;

// `velloran play`: the game in a window, in real time at the game's frame interval
// (1/60 s).
//
// Each loop: window events (mouse as touch, Escape as the back key, focus to the
// background/foreground path), one game frame per frame interval of real time that passed
// (at most a few when the machine falls behind, so the game slows down instead of
// jumping), then, when a frame was stepped, the running scene recorded and, only when it
// draws differently from the picture shown (or the window was uncovered or resized),
// drawn at the window's size and shown; between frames the loop sleeps. So a still
// screen costs the game's step and one walk of the tree per frame, no drawing. Closing
// the window ends the run: every scene exits and the settings store is closed.
//
// The window draws through OpenGL ES 2 unless the software renderer is asked for; when no
// GL context can be made it says so in one log line and draws with the software renderer.
struct WindowSettings {
    double closeAfterSeconds = 0;      // > 0: the window closes by itself (real time)
    int closeAfterFrames = 0;          // > 0: it closes once it has shown this many pictures
    std::filesystem::path lastPicture; // not empty: the last picture shown, as a PNG
    bool openGl = true;                // false: the software renderer
};

// Returns the program's exit code: 0, or 1 with a message on standard error when the
// window or the game could not start or the last picture could not be written.
[[nodiscard]] int playInWindow(const RunSettings& settings, SimulatedHost& host,
                               const WindowSettings& window = {});

} // namespace desktop
