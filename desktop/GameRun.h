#pragma once

#include "engine/base/Geometry.h"

#include <filesystem>
#include <optional>
#include <string>

namespace desktop {

class SimulatedHost;

struct RunSettings {
    std::filesystem::path dataDirectory;
    engine::Size frameSize{1080, 1920};
    // When true the wall clock (already set to a fixed time) moves on with game time.
    bool clockFollowsGameTime = false;
    std::optional<int> level; // opened once loading is over
};

// One run of the game in this process: from launch to the end of the program or a
// restart. Opening the run points the writable directory at the data directory, opens
// the settings store there ("settings.sqlite"; a damaged one is set aside beside it as
// "settings.sqlite.damaged-<time>" and a new one started), sets the director's frame size and
// launches the game; ending it ends every scene, drops the application object and
// closes the store, so everything is on disk. Only one run exists at a time.
class GameRun {
public:
    // Check ok() afterwards.
    GameRun(RunSettings settings, SimulatedHost& host);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    [[nodiscard]] bool ok() const { return m_error.empty(); }
    [[nodiscard]] const std::string& error() const { return m_error; }

    // One frame of dt seconds: the clock, the host's due callbacks, the director's step.
    // In the background only the clock moves on.
    void frame(float dt);
    // Game time of this run, in seconds.
    [[nodiscard]] double time() const { return m_time; }

    // Window focus: lost sends the game to the background, regained brings it back.
    void setFocused(bool focused);
    [[nodiscard]] bool focused() const { return m_focused; }

    [[nodiscard]] const RunSettings& settings() const { return m_settings; }

    static constexpr const char* kStoreFile = "settings.sqlite";

private:
    void openPendingLevel();

    RunSettings m_settings;
    SimulatedHost& m_host;
    std::string m_error;
    double m_time = 0;
    double m_clockCarryMillis = 0;
    bool m_focused = true;
    bool m_appMade = false; // the application object exists, launched or not
    bool m_launched = false;
};

} // namespace desktop
