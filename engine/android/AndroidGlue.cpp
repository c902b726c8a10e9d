/*
 * Connects Android's surface, input and lifecycle calls to the game. Each frame() runs the calls
 * that waited, steps the director by the timer's time and marks the software picture stale;
 * copyPicture() or drawSurface() then shows the result. Input, pause and size changes become small
 * work items that go through runOnGameThread(), while the direct entry points hold a game thread
 * turn for their whole length. The started flag gates nearly everything: until start() succeeds,
 * work is only queued and frames do nothing.
 */
#include "engine/android/AndroidGlue.h"

#include "engine/android/Application.h"
#include "engine/android/SurfacePresenter.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/render/DrawList.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/RasterCanvas.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Director.h"
#include "engine/storage/Settings.h"

#include <cmath>

namespace engine {

namespace {

constexpr const char* kTag = "AndroidGlue";

// Rounds to the nearest pixel, so 719.6 becomes 720. Both drawing paths use it and therefore agree
// on the frame size.
int pixels(float length) {
    return static_cast<int>(std::lround(length));
}

} // namespace

AndroidGlue& AndroidGlue::instance() {
    static AndroidGlue glue;
    return glue;
}

AndroidGlue::AndroidGlue() = default;
AndroidGlue::~AndroidGlue() = default;

void AndroidGlue::setApplication(Application* application) {
    m_application.store(application);
}

bool AndroidGlue::start(const StartSettings& settings) {
    GameThread::Turn turn(m_thread);
    if (settings.frameSize.width <= 0 || settings.frameSize.height <= 0) {
        logError(kTag, "start: the surface has no size");
        return false;
    }
    if (m_started.load()) {
        logDebug(kTag, "a new surface for the running game");
        Director::instance().setFrameSize(settings.frameSize);
        // The time that passed without a surface must not be stepped as one long frame.
        m_timer.restart();
        return true;
    }
    if (!startOnGameThread(settings)) {
        return false;
    }
    // Set only after the launch succeeded, so work that arrives during the launch is queued, and a
    // failed start leaves the full path open for the next try.
    m_started.store(true);
    return true;
}

bool AndroidGlue::startOnGameThread(const StartSettings& settings) {
    Application* application = m_application.load();
    if (application == nullptr) {
        logError(kTag, "start: no application to launch");
        return false;
    }
    if (settings.assetDirectories.empty() || settings.writableDirectory.empty()) {
        logError(kTag, "start: the asset directories and the writable directory are needed");
        return false;
    }
    Files& files = Files::instance();
    files.setSearchPaths(settings.assetDirectories);
    files.setWritableDirectory(settings.writableDirectory);
    // The paths, store, language and frame size are all in place before launch(), so the
    // application can use them from its first line.
    if (!Settings::instance().open(settings.writableDirectory / kStoreFile)) {
        logError(kTag,
                 "start: the settings store cannot be opened: " + Settings::instance().lastError());
        return false;
    }
    Device::setLanguageOverride(Device::languageOfLocale(settings.locale));
    Director::instance().setFrameSize(settings.frameSize);
    m_timer.restart();
    if (!application->launch()) {
        logError(kTag, "start: the application did not launch");
        // The store was opened above; closing it lets the next start open it afresh.
        Settings::instance().close();
        return false;
    }
    return true;
}

void AndroidGlue::surfaceChanged(Size frameSize) {
    if (frameSize.width <= 0 || frameSize.height <= 0) {
        logError(kTag, "surfaceChanged: the surface has no size; ignored");
        return;
    }
    // The size is captured by value because the work may run after this call has returned.
    runOnGameThread([frameSize] { Director::instance().setFrameSize(frameSize); });
}

bool AndroidGlue::frame(std::int64_t nanos) {
    GameThread::Turn turn(m_thread);
    if (!m_started.load()) {
        return false;
    }
    // Waiting calls run before the timer is asked, so a frame interval they change already counts
    // for this frame.
    const bool ranCalls = m_thread.runQueued() > 0;
    Director& director = Director::instance();
    const std::optional<float> step = m_timer.next(nanos, director.frameInterval());
    if (step) {
        director.stepFrame(*step);
    }
    // Calls alone can change the scene, so the picture goes stale even when the timer skips the
    // step.
    if (step || ranCalls) {
        m_pictureCurrent = false;
        return true;
    }
    return false;
}

bool AndroidGlue::copyPicture(std::span<std::int32_t> argb) {
    GameThread::Turn turn(m_thread);
    if (!m_started.load()) {
        logError(kTag, "copyPicture: the game has not started");
        return false;
    }
    const Size frame = Director::instance().frameSize();
    const int width = pixels(frame.width);
    const int height = pixels(frame.height);
    // The copy loop below uses one index for both the buffer and the framebuffer, so their sizes
    // must match exactly. A frame of 1080 x 2340 needs 2527200 colours.
    if (argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        logError(kTag, "copyPicture: the buffer holds " + std::to_string(argb.size()) +
                           " colours, the frame " + std::to_string(width) + " x " +
                           std::to_string(height));
        return false;
    }
    if (!m_canvas) {
        m_canvas = std::make_unique<RasterCanvas>(width, height);
        m_pictureCurrent = false;
    } else if (m_canvas->framebuffer().width() != width ||
               m_canvas->framebuffer().height() != height) {
        m_canvas->resize(width, height);
        m_pictureCurrent = false;
    }
    // Repeated copies without a step in between reuse the pixels already drawn and only convert
    // them again.
    if (!m_pictureCurrent) {
        renderRunningScene(*m_canvas);
        m_pictureCurrent = true;
    }
    const std::uint32_t* words = m_canvas->framebuffer().data();
    for (std::size_t i = 0; i < argb.size(); ++i) {
        // The framebuffer holds premultiplied colours, while the caller expects straight alpha. An
        // opaque pixel with red 16, green 32 and blue 48 is packed as 0xFF102030.
        const Framebuffer::Rgba c = Framebuffer::unpremultiply(words[i]);
        argb[i] = static_cast<std::int32_t>(std::uint32_t(c.a) << 24 | std::uint32_t(c.r) << 16 |
                                            std::uint32_t(c.g) << 8 | std::uint32_t(c.b));
    }
    return true;
}

void AndroidGlue::setSurfacePresenter(std::unique_ptr<SurfacePresenter> presenter) {
    m_presenter = std::move(presenter);
}

bool AndroidGlue::drawSurface() {
    GameThread::Turn turn(m_thread);
    if (!m_presenter) {
        logError(kTag, "drawSurface: this library draws with the software renderer only");
        return false;
    }
    if (!m_started.load()) {
        logError(kTag, "drawSurface: the game has not started");
        return false;
    }
    const Director& director = Director::instance();
    DrawList frame;
    // The scene is recorded anew on each call; what has to be redrawn is left to the presenter.
    recordRunningScene(frame);
    return m_presenter->present(frame, Rect{director.visibleOrigin(), director.visibleSize()},
                                pixels(director.frameSize().width),
                                pixels(director.frameSize().height));
}

void AndroidGlue::surfaceCreated() {
    GameThread::Turn turn(m_thread);
    // There is no check for a started game here, as a context can be created before the first
    // start.
    if (m_presenter) {
        m_presenter->contextCreated();
    }
}

void AndroidGlue::touchBegan(int id, Vec2 point) {
    runOnGameThread([id, point] { Director::instance().touchDispatcher().touchBegan(id, point); });
}

void AndroidGlue::touchesMoved(std::vector<TouchPoint> touches) {
    dispatchTouches(std::move(touches), &TouchDispatcher::touchMoved);
}

void AndroidGlue::touchEnded(int id, Vec2 point) {
    runOnGameThread([id, point] { Director::instance().touchDispatcher().touchEnded(id, point); });
}

void AndroidGlue::touchesCancelled(std::vector<TouchPoint> touches) {
    dispatchTouches(std::move(touches), &TouchDispatcher::touchCancelled);
}

void AndroidGlue::dispatchTouches(std::vector<TouchPoint> touches,
                                  void (TouchDispatcher::*phase)(int, Vec2)) {
    // All fingers of one event travel in a single work item, so no other queued call gets between
    // them. The list is moved into it because the caller's copy may be gone when it runs.
    runOnGameThread([touches = std::move(touches), phase] {
        for (const TouchPoint& touch : touches) {
            (Director::instance().touchDispatcher().*phase)(touch.id, touch.point);
        }
    });
}

void AndroidGlue::keyEvent(int androidKeyCode, bool pressed) {
    // Other keys are dropped before anything is queued, so they never make frame() report a
    // changed picture.
    if (androidKeyCode != kAndroidBackKey) {
        return;
    }
    runOnGameThread([pressed] {
        KeyDispatcher& keys = Director::instance().keyDispatcher();
        if (pressed) {
            keys.keyPressed(KeyCode::Back);
        } else {
            keys.keyReleased(KeyCode::Back);
        }
    });
}

void AndroidGlue::pause() {
    runOnGameThread([this] {
        // The paused flag is read and written only inside work on the game's thread, which is why
        // it needs no atomic. Checking it here rather than in the caller keeps pause and resume in
        // their order of arrival.
        if (m_paused) {
            return;
        }
        m_paused = true;
        // Touches are cancelled before the application goes to the background, so listeners do not
        // keep a finger whose end they may never hear of.
        Director::instance().touchDispatcher().cancelAllTouches();
        m_application.load()->enterBackground();
    });
}

void AndroidGlue::resume() {
    runOnGameThread([this] {
        if (!m_paused) {
            return;
        }
        m_paused = false;
        m_application.load()->enterForeground();
        // Restarted last, so the time spent in enterForeground() is left out of the next step as
        // well.
        m_timer.restart();
    });
}

void AndroidGlue::runOnGameThread(std::function<void()> work) {
    // Before the start, post() is avoided because it may run the work at once on the game's
    // thread, when nothing has been launched yet. Queued work waits for the first frame after a
    // successful start.
    if (!m_started.load()) {
        m_thread.queue(std::move(work));
        return;
    }
    m_thread.post(std::move(work));
}

} // namespace engine
