#pragma once

#include "desktop/GameRun.h"
#include "desktop/Script.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class SilentAudio;
}

namespace desktop {

class NativeCallbacks;
class SimulatedHost;

// Runs the game headless through a script's steps (see Script for the words):
//
//   wait SECONDS             frames of 1/60 s of game time
//   tap NAME...              touch down and up at the centre of the node found by the path
//   touch X Y                touch down and up at a frame point (pixels, origin top-left)
//   drag X1 Y1 X2 Y2 S       touch down, move over S seconds (one move per frame), up
//   back                     the back key, pressed and released
//   host CLASS.METHOD ARGS   delivers a native callback as the host would
//   clock +SECONDS | EPOCH   moves the wall clock on, or sets it
//   restart                  ends the run and launches again on the same data directory
//   background | foreground  the app leaves the screen (only the wall clock goes on) or
//                            returns to it
//   expect present|missing NAME...   expect text NAME... = TEXT
//   expect shown|hidden NAME...      the node is there and shown (it and every parent
//                                    visible), or there and hidden
//   expect setting KEY = VALUE       expect unset KEY
//   dump tree [NAME...] | store | host | sounds     printed to the output
//   screenshot FILE          a PNG of the frame (FILE relative to the working directory;
//                            missing folders are made)
//
// Dumps begin with a line "== tree", "== store", "== host" or "== sounds".
class ScriptRunner {
public:
    enum Result { Completed = 0, ExpectationFailed = 1, BadScript = 2 };

    // The host and the callbacks must outlive the runner.
    ScriptRunner(RunSettings settings, SimulatedHost& host, const NativeCallbacks& callbacks,
                 std::ostream& out, std::ostream& err);
    ~ScriptRunner();

    // Checks what parsing cannot (the `host` steps against the game's callbacks), then
    // launches the game and runs the steps. Messages go to `err` as "line N: ...".
    [[nodiscard]] Result run(const Script& script);

    static constexpr float kFrameSeconds = 1.0f / 60;

private:
    bool check(const Script& script);
    bool start();
    bool execute(const ScriptStep& step);
    bool fail(const ScriptStep& step, const std::string& message);
    void frames(double seconds);

    RunSettings m_settings;
    SimulatedHost& m_host;
    const NativeCallbacks& m_callbacks;
    std::ostream& m_out;
    std::ostream& m_err;
    std::unique_ptr<GameRun> m_run;
    engine::SilentAudio* m_audio = nullptr;
};

} // namespace desktop
