#pragma once

#include "desktop/GameRun.h"
#include "engine/platform/Device.h"

#include <filesystem>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace desktop {

class SimulatedHost;
struct SheetShot;

// A language the sheet is drawn in: the device language and the country the host reports.
struct SheetLanguage {
    std::string name; // the folder of its pictures: "en", "zh_CN", "zh_TW"
    engine::Language language;
    std::string country;
};

// English, simplified Chinese (China) and traditional Chinese (Taiwan).
[[nodiscard]] const std::vector<SheetLanguage>& sheetLanguages();

// What a shot's steps may do with the running game.
class SheetStage {
public:
    explicit SheetStage(GameRun& run) : m_run(run) {}

    // Lets game time pass in frames of 1/60 s.
    void wait(double seconds);
    // Touches the centre of the node found by the path (as the script's `tap`); false with
    // a message in error() when it is not found or hidden.
    bool tap(std::initializer_list<std::string> path);
    // Presses at `from`, moves to `to` over `seconds` (one move per frame) and releases; frame
    // points in pixels, origin top-left.
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds);
    [[nodiscard]] engine::Scene* scene() const;

    // Records why a step failed; returns false for `return stage.fail(...)`.
    bool fail(std::string message);
    [[nodiscard]] const std::string& error() const { return m_error; }

private:
    GameRun& m_run;
    std::string m_error;
};

// One shot brought up in a game of its own: a new temporary data directory, the shot's
// language, a fixed clock and seed. The caller takes its picture (or compares renderers)
// while the object lives; the game ends and the directory goes with it.
class SheetRun {
public:
    SheetRun(const SheetLanguage& language, SimulatedHost& host, engine::Size frameSize);
    ~SheetRun();
    SheetRun(const SheetRun&) = delete;
    SheetRun& operator=(const SheetRun&) = delete;

    // Launches the game, prepares and shows the shot. False with `error` set on failure.
    [[nodiscard]] bool bringUp(const SheetShot& shot, std::string& error);

    static constexpr std::int64_t kStartEpochSeconds = 1717243200; // 2024-06-01 12:00 UTC
    static constexpr std::uint32_t kSeed = 20240601;

private:
    SimulatedHost& m_host;
    engine::Size m_frameSize;
    std::filesystem::path m_directory;
    std::unique_ptr<GameRun> m_run;
};

struct SheetOptions {
    std::filesystem::path directory;
    engine::Size frameSize{720, 1280};
    std::vector<std::string> languages; // names; empty: every language
    std::vector<std::string> shots;     // names; empty: every shot
};

// Writes DIR/<language>/<shot>.png for the chosen shots and languages, and DIR/<language>.png,
// all of that language's pictures side by side at a third of their size. Prints each file
// written to `out`, failures to `err`; returns the number of shots that failed.
int writeContactSheet(const SheetOptions& options, SimulatedHost& host, std::ostream& out,
                      std::ostream& err);

} // namespace desktop
