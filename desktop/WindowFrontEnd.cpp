/*
 * Plays the game in a desktop window and returns the process status, 0 or 1. openScreen() pairs a
 * window with a matching canvas, and playInWindow() then loops: it steps the game at a fixed
 * interval to keep up with real time, records the running scene as a draw list and draws what
 * differs from the list before. Start-up goes from SDL to window, sound and game run, and the
 * shutdown depends on the run ending first and SDL last.
 */
#include "desktop/WindowFrontEnd.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RasterCanvas.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Director.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlWindow.h"

#ifdef VELLORAN_HAS_GLES
#include "engine/gles/GlesCanvas.h"
#endif

#include <SDL.h>
#include <algorithm>
#include <iostream>

namespace desktop {

namespace {

// The most game frames stepped between two pictures. At 1/60 s each, one pass of the loop makes up
// at most about 67 ms.
constexpr int kMostFramesPerPicture = 4;

// Turns window events into game state. Focus goes straight to the run, while a close request only
// sets a flag, so the current pass of the loop is completed before the game ends. It holds a
// reference and must not outlive the run.
class RunListener : public engine::SdlWindow::Listener {
public:
    explicit RunListener(GameRun& run) : m_run(run) {}
    void focusChanged(bool focused) override { m_run.setFocused(focused); }
    void closeRequested() override { m_closing = true; }
    [[nodiscard]] bool closing() const { return m_closing; }

private:
    GameRun& m_run;
    bool m_closing = false;
};

// The window and the canvas that draws for it: OpenGL when asked for and available, else
// the software renderer (with a log line saying why).
struct Screen {
    // Declared before the canvas so that it is destroyed after it: an OpenGL canvas is built on
    // this window's surface.
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::FrameCanvas> canvas;

    // The casts rely on openScreen() pairing an OpenGL window with a GlesCanvas and any other with
    // a RasterCanvas. Only the software path uses `changed`; OpenGL swaps the whole picture.
    void present(const std::vector<engine::PixelRect>& changed) {
        if (window->presentation() == engine::SdlWindow::Presentation::OpenGl) {
#ifdef VELLORAN_HAS_GLES
            static_cast<engine::GlesCanvas&>(*canvas).present();
#endif
            window->swapGl();
        } else {
            window->present(static_cast<engine::RasterCanvas&>(*canvas).framebuffer(), changed);
        }
    }
};

// On failure the returned window is null and `error` says why. A failed OpenGL attempt goes only
// to the log, since the software renderer is tried next.
Screen openScreen(engine::Size frameSize, bool openGl, std::string& error) {
    Screen screen;
#ifdef VELLORAN_HAS_GLES
    if (openGl) {
        std::string glError;
        screen.window = engine::SdlWindow::open("Velloran", frameSize, glError, 0.9f,
                                                engine::SdlWindow::Presentation::OpenGl);
        if (screen.window) {
            screen.canvas = engine::GlesCanvas::create(screen.window->glSurface(),
                                                       screen.window->drawableWidth(),
                                                       screen.window->drawableHeight(), glError);
        }
        // Reached with no canvas when either the window or the canvas could not be made; glError
        // then holds the reason for the log line below.
        if (screen.canvas) {
            engine::log(engine::LogLevel::Info, "window",
                        "drawing through OpenGL ES on " +
                            static_cast<engine::GlesCanvas&>(*screen.canvas).driverName());
            return screen;
        }
        // The window was opened for OpenGL presentation, so it is closed and a new one opened for
        // the software renderer.
        screen.window.reset();
        engine::log(engine::LogLevel::Info, "window",
                    "no OpenGL context (" + glError + "); drawing with the software renderer");
    }
#else
    if (openGl) {
        engine::log(engine::LogLevel::Info, "window",
                    "this build has no OpenGL renderer; drawing with the software renderer");
    }
#endif
    screen.window = engine::SdlWindow::open("Velloran", frameSize, error);
    if (screen.window) {
        screen.canvas = std::make_unique<engine::RasterCanvas>(screen.window->drawableWidth(),
                                                               screen.window->drawableHeight());
    }
    return screen;
}

} // namespace

int playInWindow(const RunSettings& settings, SimulatedHost& host,
                 const WindowSettings& windowSettings) {
    // The flag 0 asks for no subsystem, so this call alone starts neither video nor audio.
    if (SDL_Init(0) != 0) {
        std::cerr << "velloran: SDL cannot start: " << SDL_GetError() << '\n';
        return 1;
    }
    std::string error;
    Screen screen = openScreen(settings.frameSize, windowSettings.openGl, error);
    // A reference, so that the reset at the end releases the window held by `screen`.
    std::unique_ptr<engine::SdlWindow>& window = screen.window;
    if (!window) {
        std::cerr << "velloran: " << error << '\n';
        SDL_Quit();
        return 1;
    }
    // A missing sound device is no error; the game then plays without sound.
    if (auto audio = engine::SdlAudio::open()) {
        engine::Audio::setEngine(std::move(audio));
    } else {
        engine::Audio::setEngine(nullptr); // silence
    }

    int status = 0;
    {
        GameRun run(settings, host);
        if (!run.ok()) {
            std::cerr << "velloran: the game did not start: " << run.error() << '\n';
            status = 1;
        } else {
            RunListener listener(run);
            engine::FrameCanvas& canvas = *screen.canvas;
            // The list last recorded, kept for comparison. It changes places with `frame` after
            // each recording.
            engine::DrawList shown;
            engine::DrawList frame;
            const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
            const Uint64 start = SDL_GetPerformanceCounter();
            Uint64 last = start;
            engine::Director& director = engine::Director::instance();
            double owed = director.frameInterval(); // the first picture shows a stepped frame
            int presented = 0;                      // pictures shown
            while (!listener.closing()) {
                window->pumpEvents(listener);
                Uint64 now = SDL_GetPerformanceCounter();
                owed += static_cast<double>(now - last) / static_cast<double>(ticksPerSecond);
                last = now;
                int stepped = 0;
                // The game's frame interval (1/60 s), in steps of real time.
                const double interval = director.frameInterval();
                // The remainder carries over: after 40 ms at 1/60 s, two steps run and about 6.7
                // ms stay owed to the next pass.
                while (owed >= interval && stepped < kMostFramesPerPicture) {
                    run.frame(static_cast<float>(interval));
                    owed -= interval;
                    ++stepped;
                }
                // True only when the step limit was hit. After a 120 ms stall, four steps leave
                // about 53 ms, which is dropped, so the game runs late instead of fast.
                if (owed > interval) {
                    owed = 0; // behind: drop the rest rather than catch up in a burst
                }
                const bool redraw = window->takeRedrawRequest();
                bool drew = false;
                // A redraw request needs a picture even when no game frame was due.
                if (stepped > 0 || redraw) {
                    engine::recordRunningScene(frame);
                    // Resized before the visible world is set and before `changed` takes the
                    // canvas size, so both go with the new size.
                    if (canvas.pixelWidth() != window->drawableWidth() ||
                        canvas.pixelHeight() != window->drawableHeight()) {
                        canvas.resize(window->drawableWidth(), window->drawableHeight());
                    }
                    canvas.setVisibleWorld(
                        engine::Rect{director.visibleOrigin(), director.visibleSize()});
                    // Starts as the whole canvas, which is right for a full draw; only
                    // drawChanges() narrows it.
                    std::vector<engine::PixelRect> changed{
                        {0, 0, canvas.pixelWidth(), canvas.pixelHeight()}};
                    if (redraw || shown.empty()) {
                        canvas.drawFrame(frame);
                    } else {
                        changed = canvas.drawChanges(frame, shown);
                    }
                    // An unchanged picture is neither presented nor counted, so closeAfterFrames
                    // counts pictures shown, not game frames stepped.
                    if (!changed.empty()) {
                        screen.present(changed);
                        drew = true;
                        ++presented;
                    }
                    std::swap(shown, frame);
                }
                if (!drew) {
                    // Nothing changed: sleep until the next frame is due.
                    auto wait = static_cast<Uint32>((interval - owed) * 1000);
                    SDL_Delay(std::max<Uint32>(1, wait));
                }
                // Zero or less means no limit, here and for the seconds below, which count from
                // the start of the loop and not from program start.
                if (windowSettings.closeAfterFrames > 0 &&
                    presented >= windowSettings.closeAfterFrames) {
                    break;
                }
                if (windowSettings.closeAfterSeconds > 0 &&
                    static_cast<double>(now - start) / static_cast<double>(ticksPerSecond) >=
                        windowSettings.closeAfterSeconds) {
                    break;
                }
            }
            engine::Framebuffer lastPicture;
            if (!windowSettings.lastPicture.empty()) {
                // Drawn again: a swapped GL back buffer no longer holds it.
                canvas.drawFrame(shown);
                canvas.readPixels(lastPicture);
            }
            if (!windowSettings.lastPicture.empty() &&
                !engine::writePng(lastPicture, windowSettings.lastPicture)) {
                std::cerr << "velloran: the last picture was not written to "
                          << windowSettings.lastPicture << '\n';
                // A failed write makes the whole run count as failed, even though the game itself
                // played through.
                status = 1;
            }
        }
    }
    // The run has ended (store closed); sound and window go last.
    engine::Audio::setEngine(nullptr);
    // The canvas goes before the window it draws for, and both before SDL_Quit(), which ends the
    // library they use.
    screen.canvas.reset();
    window.reset();
    SDL_Quit();
    return status;
}

} // namespace desktop
