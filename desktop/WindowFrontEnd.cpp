#include "desktop/WindowFrontEnd.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RasterCanvas.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Director.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <algorithm>
#include <iostream>

namespace desktop {

namespace {

constexpr int kMostFramesPerPicture = 4;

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

} // namespace

int playInWindow(const RunSettings& settings, SimulatedHost& host,
                 const WindowSettings& windowSettings) {
    if (SDL_Init(0) != 0) {
        std::cerr << "velloran: SDL cannot start: " << SDL_GetError() << '\n';
        return 1;
    }
    std::string error;
    auto window = engine::SdlWindow::open("Velloran", settings.frameSize, error);
    if (!window) {
        std::cerr << "velloran: " << error << '\n';
        SDL_Quit();
        return 1;
    }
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
            engine::RasterCanvas canvas(window->drawableWidth(), window->drawableHeight());
            const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
            const Uint64 start = SDL_GetPerformanceCounter();
            Uint64 last = start;
            engine::Director& director = engine::Director::instance();
            double owed = director.frameInterval(); // the first picture shows a stepped frame
            while (!listener.closing()) {
                window->pumpEvents(listener);
                Uint64 now = SDL_GetPerformanceCounter();
                owed += static_cast<double>(now - last) / static_cast<double>(ticksPerSecond);
                last = now;
                int stepped = 0;
                // The game's frame interval (1/60 s), in steps of real time.
                const double interval = director.frameInterval();
                while (owed >= interval && stepped < kMostFramesPerPicture) {
                    run.frame(static_cast<float>(interval));
                    owed -= interval;
                    ++stepped;
                }
                if (owed > interval) {
                    owed = 0; // behind: drop the rest rather than catch up in a burst
                }
                if (stepped > 0) {
                    engine::renderRunningScene(canvas);
                    window->present(canvas.framebuffer());
                } else {
                    // Nothing changed: sleep until the next frame is due.
                    auto wait = static_cast<Uint32>((interval - owed) * 1000);
                    SDL_Delay(std::max<Uint32>(1, wait));
                }
                if (windowSettings.closeAfterSeconds > 0 &&
                    static_cast<double>(now - start) / static_cast<double>(ticksPerSecond) >=
                        windowSettings.closeAfterSeconds) {
                    break;
                }
            }
            if (!windowSettings.lastPicture.empty() &&
                !engine::writePng(canvas.framebuffer(), windowSettings.lastPicture)) {
                std::cerr << "velloran: the last picture was not written to "
                          << windowSettings.lastPicture << '\n';
                status = 1;
            }
        }
    }
    // The run has ended (store closed); sound and window go last.
    engine::Audio::setEngine(nullptr);
    window.reset();
    SDL_Quit();
    return status;
}

} // namespace desktop
