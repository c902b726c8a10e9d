#pragma once

#include "desktop/GameRun.h"
#include "desktop/NativeCallbacks.h"
#include "desktop/SimulatedHost.h"
#include "engine/platform/HostValue.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
} // namespace engine

// The whole game in this process as the desktop program runs it: a run on a data directory
// (its settings store and host files), the simulated host answering every request by
// itself, the silent audio back end, and a wall clock that starts at a fixed moment and
// moves with game time, so that a session replays exactly.
class GameSession {
public:
    static constexpr std::int64_t kStartMillis = 1766491200000; // 2025-12-23 12:00 UTC

    explicit GameSession(std::filesystem::path dataDirectory,
                         std::int64_t startMillis = kStartMillis);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    [[nodiscard]] bool ok() const { return m_run != nullptr && m_run->ok(); }
    [[nodiscard]] std::string error() const;

    // Frames of `dt` seconds (1/60 by default) until `seconds` of game time have passed.
    void wait(double seconds, float dt = kFrame);
    // Frames until `done` holds (checked before each) or `seconds` have passed; true when it
    // held. Waiting happens in frames of `dt`: actions and timers take any frame length.
    bool waitUntil(const std::function<bool()>& done, double seconds, float dt = kFrame);

    // The node at the end of a path of names ("#N" for tag N) below the running scene.
    [[nodiscard]] engine::Node* find(const std::vector<std::string>& path) const;
    // For failure messages: the layers of the running scene with their z ("SectionScene 0,
    // StartDialog 0"), and the subtree of the node at the path, one line per node.
    [[nodiscard]] std::string layers() const;
    [[nodiscard]] std::string describe(const std::vector<std::string>& path) const;
    // The node is there, shown, its widget (if it is one) takes touches, and nothing laid
    // over the scene above it would take the touch first.
    [[nodiscard]] bool canTap(const engine::Node* node) const;
    // A touch down and up at the centre of the node, then one frame.
    void tap(const engine::Node& node);
    // tap() of the node at the path once canTap() holds and it has stopped moving (dialogs
    // pop in), waiting at most `seconds`.
    bool tapWhenReady(const std::vector<std::string>& path, double seconds = 10);
    // The back key pressed and released, then one frame.
    void back();
    // Delivers a native callback now, as the host would.
    bool deliver(const std::string& name, const std::vector<engine::HostValue>& arguments);

    // Ends the run (everything stored is closed) and launches again on the same data.
    void restart();
    // Moves the wall clock on (a later day) without running frames.
    void advanceClock(std::int64_t millis);

    [[nodiscard]] engine::Scene* runningScene() const;

    static constexpr float kFrame = 1.0f / 60;

private:
    void launch();

    std::filesystem::path m_dataDirectory;
    desktop::NativeCallbacks m_callbacks;
    std::unique_ptr<desktop::SimulatedHost> m_host;
    std::unique_ptr<desktop::GameRun> m_run;
};
