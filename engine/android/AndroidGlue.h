#pragma once

#include "engine/android/FrameTimer.h"
#include "engine/android/GameThread.h"
#include "engine/base/Geometry.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Application;
class RasterCanvas;
class SurfacePresenter;
class TouchDispatcher;

// The engine's side of the Android app: what the app's glue class (EngineGlue, whose
// native methods forward here) and the exported native callbacks hand to the engine.
//
// Threads: the game's thread is the one that starts the game and steps its frames (the GL
// thread of the app's surface view). Everything the game does runs there, one turn at a
// time (GameThread): touches, keys, pause and resume, surface changes and the native
// callbacks (through runOnGameThread) run at once when they come on that thread between
// frames; when they come on another thread, during a frame, or before the game has
// started, they run at the start of the next frame, in the order they came. So no
// callback ever runs concurrently with a frame. start(), frame(), drawSurface(),
// surfaceCreated() and copyPicture() are for the game's thread; the rest may be called
// from any thread.
class AndroidGlue {
public:
    // Where the app keeps its files, and the device; see start().
    struct StartSettings {
        std::vector<std::filesystem::path> assetDirectories; // searched in this order
        std::filesystem::path writableDirectory; // the settings store, files of the host
        std::string locale;                      // "zh_CN", "en_US": the device language
        Size frameSize;                          // the surface, pixels
    };

    // One finger of a multi-touch event, in frame pixels (origin top-left, y down).
    struct TouchPoint {
        int id = 0;
        Vec2 point;
    };

    // Android's key code of the back key (KeyEvent.KEYCODE_BACK).
    static constexpr int kAndroidBackKey = 4;
    static constexpr const char* kStoreFile = "settings.sqlite";

    // The library's glue.
    static AndroidGlue& instance();

    AndroidGlue();
    ~AndroidGlue();
    AndroidGlue(const AndroidGlue&) = delete;
    AndroidGlue& operator=(const AndroidGlue&) = delete;

    // The application to launch; not owned, it outlives the glue. Set when the library
    // is loaded, before start().
    void setApplication(Application* application);

    // The first successful start: the resource search paths, the writable directory, the
    // settings store there (kStoreFile), the device language and the frame size are set,
    // then the application launches. A later start (the activity made anew while the
    // process lived on) only takes the new frame size. False, with a log line, without an
    // application, without asset directories or a writable directory, when the store
    // cannot be opened or the application does not launch; the next start tries again.
    bool start(const StartSettings& settings);
    [[nodiscard]] bool started() const { return m_started.load(); }

    // The surface has a new size (a rotation, a split screen).
    void surfaceChanged(Size frameSize);

    // One display frame at `nanos` on a monotonic clock (Android's frame time, or
    // System.nanoTime()): the calls that waited run, then the director steps by the time
    // the FrameTimer gives. True when the game stepped or calls ran, so that the picture
    // may have changed; false for a skipped frame with nothing to run, and before the game
    // has started.
    bool frame(std::int64_t nanos);

    // The picture of the current frame, drawn by the software renderer at the frame size,
    // as frame width × height colours 0xAARRGGBB with straight alpha, rows from the top
    // (what Android's Bitmap.setPixels takes). Drawn again only after a step or a change of
    // size. False, with a log line, when the buffer is not exactly that size or the game
    // has not started.
    bool copyPicture(std::span<std::int32_t> argb);

    // How the GL path shows frames (GlesSurfacePresenter in a build with OpenGL ES); set
    // when the library is loaded, before start(), like the application. Without one,
    // drawSurface() fails and the app shows copyPicture()'s picture instead.
    void setSurfacePresenter(std::unique_ptr<SurfacePresenter> presenter);
    // The GL path: shows the current frame at the frame size on the surface whose GLES 2
    // context is current (the surface view's, in its draw callback), drawing only what
    // changed since the last frame shown. False, with a log line, without a presenter,
    // before the start, or when the presenter cannot draw; the app then falls back to
    // copyPicture().
    bool drawSurface();
    // The surface view made a new GL context (its surface-created callback): textures and
    // the kept picture are made again in it at the next drawSurface().
    void surfaceCreated();

    // Touches: the first finger down and each further one (began), every finger of a move
    // (moved), a finger up (ended), and every finger when the system takes the gesture
    // away (cancelled).
    void touchBegan(int id, Vec2 point);
    void touchesMoved(std::vector<TouchPoint> touches);
    void touchEnded(int id, Vec2 point);
    void touchesCancelled(std::vector<TouchPoint> touches);

    // An Android key event: the back key reaches the engine's key listeners as
    // KeyCode::Back. The engine knows no other key, so other codes are dropped.
    void keyEvent(int androidKeyCode, bool pressed);

    // The activity paused (left the screen) and resumed. Pausing cancels the touches that
    // are down and sends the application to the background; resuming brings it back and
    // restarts the frame timer, so the time away is not stepped. A repeated pause or
    // resume, or a resume without a pause (the first one of an activity), does nothing.
    void pause();
    void resume();

    // Runs `work` on the game's thread as described above. Any thread.
    void runOnGameThread(std::function<void()> work);
    // Calls waiting for the next frame.
    [[nodiscard]] std::size_t waitingCount() const { return m_thread.queuedCount(); }

private:
    bool startOnGameThread(const StartSettings& settings);
    void dispatchTouches(std::vector<TouchPoint> touches,
                         void (TouchDispatcher::*phase)(int, Vec2));

    GameThread m_thread;
    std::atomic<Application*> m_application{nullptr};
    std::atomic<bool> m_started{false};
    bool m_paused = false;
    FrameTimer m_timer;
    std::unique_ptr<RasterCanvas> m_canvas;
    bool m_pictureCurrent = false;
    std::unique_ptr<SurfacePresenter> m_presenter;
};

} // namespace engine

// Why the picture is drawn when it is copied rather than in frame(): a software picture of
// a phone's frame takes milliseconds, so frames that nobody looks at (a test stepping
// through loading) cost nothing, while an app that shows every frame copies every frame.
