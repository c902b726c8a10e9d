#pragma once

#include "desktop/SimulatedHost.h"
#include "engine/base/Geometry.h"
#include "engine/platform/Device.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// The command line of `velloran`:
//
//   velloran play [OPTIONS]            the game in a window
//   velloran script FILE|- [OPTIONS]   the game headless, driven by a script
//   velloran sheet DIR [OPTIONS]       pictures of every screen in each language (the
//                                      contact sheet; ContactSheet.h)
//
// Options may stand before or after the script file.
//
// Options (play and script):
//   --data DIR          data directory (settings store, host files); play: the user's data
//                       directory, script: a new temporary one, removed at the end
//   --frame WxH         frame size in pixels (default 1080x1920)
//   --language LOCALE   device language: en, zh, zh_CN, zh_TW, fr_FR... (default: the
//                       environment's locale); its country part sets the country too
//   --country CC        the host's country code (default: the locale's, else US)
//   --start-time EPOCH  wall clock at start, epoch seconds; it then follows game time
//                       (script: default the real time at start, always following)
//   --host auto|script  the host answers requests itself (default) or leaves them to
//                       the script's `host` steps (script only)
//   --ad-seconds S      advertisements close after S seconds of game time (default 0:
//                       on the next frame)
//   --no-videos         the host has no rewarded video to show
//   --app-wall N        the app wall's count of apps (default 6)
//   --level N           open level N as soon as the map shows
//   --seed N            seed of the engine's random generator, for replayable runs
//   --renderer gl|software  the back end that draws: play, OpenGL (default; the software
//                       renderer when no GL context can be made); script, the software
//                       renderer for screenshots unless gl is asked for (off screen, EGL)
// Options of sheet: --frame (default 720x1280), --language (only that language; default
// en, zh_CN and zh_TW), and
//   --only NAME[,NAME...] only these shots
// Options of play only:
//   --close-after S     close the window by itself after S seconds (real time)
//   --close-after-frames N  close the window by itself once it has shown N pictures
//   --last-picture FILE write the last picture the window showed as a PNG
struct Options {
    enum class Command { Play, Script, Sheet, Help };
    enum class Renderer { Gl, Software };

    Command command = Command::Help;
    std::string scriptFile; // "-" for standard input
    std::filesystem::path sheetDirectory;
    std::vector<std::string> sheetShots; // --only; empty: every shot
    std::string sheetLanguage;           // --language of sheet; empty: every language
    std::optional<std::filesystem::path> dataDirectory;
    engine::Size frameSize{1080, 1920};
    std::optional<engine::Language> language;
    HostSettings host;
    std::optional<std::int64_t> startTime;
    std::optional<int> level;
    std::optional<std::uint32_t> seed;
    std::optional<Renderer> renderer; // unset: the subcommand's default
    double closeAfterSeconds = 0;
    int closeAfterFrames = 0;
    std::filesystem::path lastPicture;

    // The options, or nothing with `error` set.
    [[nodiscard]] static std::optional<Options> parse(const std::vector<std::string>& arguments,
                                                      std::string& error);
    [[nodiscard]] static const char* usage();
};

// The country part of a locale ("zh_CN.UTF-8" -> "CN", "en-us" -> "US"), or empty.
[[nodiscard]] std::string countryOfLocale(std::string_view locale);

// The locale of the environment as Device reads it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
[[nodiscard]] std::string environmentLocale();

} // namespace desktop
