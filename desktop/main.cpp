// velloran: the game on the desktop, in a window (play), headless from a script (script), or as
// pictures of every screen (sheet).

#include "desktop/ContactSheet.h"
#include "desktop/Game.h"
#include "desktop/NativeCallbacks.h"
#include "desktop/Options.h"
#include "desktop/ScriptRunner.h"
#include "desktop/SimulatedHost.h"
#include "desktop/WindowFrontEnd.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostRegistry.h"
#include "engine/platform/Random.h"
#include "engine/render/Screenshot.h"
#ifdef VELLORAN_HAS_GLES
#include "engine/gles/GlesCanvas.h"
#endif

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

namespace {

// A new private directory in the temporary directory, or empty.
std::filesystem::path makeTemporaryDirectory() {
    // The error_code overload reports a failed lookup through `error` instead of throwing, so a
    // system without a usable temporary directory falls back to /tmp.
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    std::string pattern = (base / "velloran-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, which is why the pattern is a
    // modifiable string. After success that same string is the path of the new directory, open to
    // this user alone.
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

// Screenshots (script and sheet) are drawn by the software renderer unless OpenGL is asked
// for, which draws them off screen through EGL. False, with a message, when it cannot.
bool useScreenshotRenderer(const desktop::Options& options) {
    // Any renderer other than Gl counts as success with nothing to set up, so callers need only
    // test for false.
    if (options.renderer != desktop::Options::Renderer::Gl) {
        return true;
    }
#ifdef VELLORAN_HAS_GLES
    std::string glError;
    // The context is made before any picture is due, so a failure ends the command here with a
    // message.
    auto canvas = engine::GlesCanvas::createOffscreen(1, 1, glError);
    if (!canvas) {
        std::cerr << "velloran: no OpenGL ES context for screenshots: " << glError << '\n';
        return false;
    }
    // Ownership of the canvas moves to the screenshot code, which holds it after this function
    // returns.
    engine::setScreenshotCanvas(std::move(canvas));
    return true;
#else
    std::cerr << "velloran: this build has no OpenGL renderer\n";
    return false;
#endif
}

// Runs one script and returns its exit code. The script is read and parsed before any directory is
// made, so a bad script leaves nothing on disk. `settings` is a copy, so the data directory chosen
// here does not reach the caller.
int runScript(const desktop::Options& options, desktop::RunSettings settings,
              desktop::SimulatedHost& host, const desktop::NativeCallbacks& callbacks) {
    std::string error;
    std::optional<desktop::Script> script;
    // A script file named "-" means standard input.
    if (options.scriptFile == "-") {
        script = desktop::Script::parse(std::cin, error);
    } else {
        std::ifstream in(options.scriptFile);
        if (!in) {
            std::cerr << "velloran: cannot read the script " << options.scriptFile << '\n';
            return desktop::ScriptRunner::BadScript;
        }
        script = desktop::Script::parse(in, error);
    }
    if (!script) {
        std::cerr << "velloran: " << options.scriptFile << ": " << error << '\n';
        return desktop::ScriptRunner::BadScript;
    }

    // Stays empty when the user named a data directory. The cleanup at the end tests this path, so
    // it removes only a directory made here and leaves the user's own in place.
    std::filesystem::path temporary;
    if (!options.dataDirectory) {
        temporary = makeTemporaryDirectory();
        if (temporary.empty()) {
            std::cerr << "velloran: no temporary data directory can be made\n";
            return desktop::ScriptRunner::ExpectationFailed;
        }
        settings.dataDirectory = temporary;
    }
    if (!useScreenshotRenderer(options)) {
        return desktop::ScriptRunner::ExpectationFailed;
    }
    // Messages are gathered during the run and printed after standard output is flushed, so on a
    // shared terminal they follow the runner's own output instead of cutting into it.
    std::ostringstream messages;
    desktop::ScriptRunner runner(settings, host, callbacks, std::cout, messages);
    auto result = runner.run(*script);
    std::cout.flush();
    if (!messages.str().empty()) {
        std::cerr << "velloran: " << options.scriptFile << ": " << messages.str();
    }
    if (!temporary.empty()) {
        // A failed removal is ignored so that the exit code reports the script's result, not the
        // cleanup.
        std::error_code ignored;
        std::filesystem::remove_all(temporary, ignored);
    }
    return result;
}

} // namespace

// The language, random seed and clock overrides are set before the host is built and any command
// runs, so the game's first reads already see them. Arguments that cannot be parsed give exit code
// 2, with the usage on standard error; asked-for help goes to standard output with 0.
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    auto options = desktop::Options::parse(arguments, error);
    if (!options) {
        std::cerr << "velloran: " << error << '\n' << desktop::Options::usage();
        return 2;
    }
    if (options->command == desktop::Options::Command::Help) {
        std::cout << desktop::Options::usage();
        return 0;
    }

    if (options->language) {
        engine::Device::setLanguageOverride(*options->language);
    }
    if (options->seed) {
        engine::seedRandom(*options->seed);
    }
    const bool script = options->command == desktop::Options::Command::Script;
    // A script sees a fixed wall clock that moves with game time, so its runs replay.
    if (script || options->startTime) {
        // Without a start time the script's clock starts at the present second. The 64-bit type
        // matters for the product: 1,700,000,000 s becomes 1,700,000,000,000 ms, far beyond 32
        // bits.
        std::int64_t start =
            options->startTime ? *options->startTime : engine::Clock::epochSeconds();
        engine::Clock::setOverrideMillis(start * 1000);
    }

    desktop::RunSettings settings;
    settings.dataDirectory = options->dataDirectory ? *options->dataDirectory
                                                    : engine::Files::instance().writableDirectory();
    settings.frameSize = options->frameSize;
    // The same condition as the override above: a clock that has been fixed must be moved by game
    // time, or it would stand still for the whole run.
    settings.clockFollowsGameTime = script || options->startTime.has_value();
    settings.level = options->level;

    // The callbacks are filled before the host is built from them and, being declared first, are
    // destroyed after it.
    desktop::NativeCallbacks callbacks;
    desktop::game::addNativeCallbacks(callbacks);
    desktop::SimulatedHost host(options->host, callbacks);
    host.install(engine::HostRegistry::install());

    if (script) {
        return runScript(*options, settings, host, callbacks);
    }
    if (options->command == desktop::Options::Command::Sheet) {
        desktop::SheetOptions sheet;
        sheet.directory = options->sheetDirectory;
        sheet.frameSize = options->frameSize;
        // With no language named the list stays empty instead of holding one blank entry.
        if (!options->sheetLanguage.empty()) {
            sheet.languages.push_back(options->sheetLanguage);
        }
        sheet.shots = options->sheetShots;
        if (!useScreenshotRenderer(*options)) {
            return 1;
        }
        // Each nonzero result becomes 1. An exit status keeps only its low eight bits, so a result
        // of 256 passed on unchanged would look like success.
        return desktop::writeContactSheet(sheet, host, std::cout, std::cerr) == 0 ? 0 : 1;
    }
    desktop::WindowSettings window;
    window.closeAfterSeconds = options->closeAfterSeconds;
    window.closeAfterFrames = options->closeAfterFrames;
    window.lastPicture = options->lastPicture;
    // Only Software turns OpenGL off here, while useScreenshotRenderer turns it on only for Gl. A
    // choice that is neither therefore means OpenGL in the window and software for screenshots.
    window.openGl = options->renderer != desktop::Options::Renderer::Software;
    return desktop::playInWindow(settings, host, window);
}
