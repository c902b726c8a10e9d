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
// jumping), then, when a frame was stepped, the running scene drawn by the software
// renderer at the window's size and shown; between frames the loop sleeps. Closing
// the window ends the run: every scene exits and the settings store is closed.
//
struct WindowSettings {
    double closeAfterSeconds = 0;      // > 0: the window closes by itself (real time)
    std::filesystem::path lastPicture; // not empty: the last picture shown, as a PNG
};

// Returns the program's exit code: 0, or 1 with a message on standard error when the
// window or the game could not start or the last picture could not be written.
[[nodiscard]] int playInWindow(const RunSettings& settings, SimulatedHost& host,
                               const WindowSettings& window = {});

} // namespace desktop
