/*
 * Runs the frame loop's work, switches scenes, maps window points to design space and draws the
 * running scene with its fade and statistics. Scene requests are only recorded when made; the next
 * stepFrame applies them before actions and scheduled work run, then advances the fade and drains
 * the autorelease pool. During a fade two scenes are held, the outgoing one and the running one,
 * and drawScene picks between them by the elapsed time. Frame size, requested design and policy
 * together determine the scale and design size, which are recomputed whenever one of them changes.
 */
#include "engine/scene/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Canvas.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kTag = "Director";
constexpr Size kDefaultFrame{720, 1280};
constexpr float kDefaultInterval = 1.0f / 60;
// Frame lengths are floats; a fade this close to its end counts as done, so thirty
// frames of 1/60 s end a 0.5 s fade.
constexpr double kTimeTolerance = 1e-6;

// A plain flag outside the singleton, so isAlive() can be asked without constructing the director,
// and still answers after its destruction.
bool s_alive = false;

std::size_t countNodes(const Node& node) {
    // The node counts itself, so a lone root gives 1.
    std::size_t count = 1;
    for (const Node* child : node.children()) {
        count += countNodes(*child);
    }
    return count;
}

bool positive(Size size) {
    // NaN fails the comparisons with zero; infinity passes them and needs the finite checks.
    return size.width > 0 && size.height > 0 && std::isfinite(size.width) &&
           std::isfinite(size.height);
}

} // namespace

Director& Director::instance() {
    static Director director;
    return director;
}

bool Director::isAlive() {
    return s_alive;
}

Director::Director() {
    // The pool must outlive the director, whose reset drains it at process end.
    (void)AutoreleasePool::instance();
    m_frameSize = kDefaultFrame;
    updateDesignSize();
    s_alive = true;
}

Director::~Director() {
    reset();
    // Cleared only after reset(), so scenes torn down there still see the director alive.
    s_alive = false;
}

// -- scenes ------------------------------------------------------------------------------

void Director::runFirstScene(Scene* scene) {
    if (scene == nullptr) {
        logError(kTag, "runFirstScene: the scene is null");
        return;
    }
    if (m_running) {
        logError(kTag, "runFirstScene: a scene is already running; replacing it instead");
        replaceScene(scene);
        return;
    }
    // The scene enters at once, not at the next frame, and with no fade to wait for both entry
    // steps follow each other.
    m_running = scene;
    scene->enterTree();
    scene->finishEntryTree();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        logError(kTag, "replaceScene: the scene is null");
        return;
    }
    // A later request overwrites an earlier one that has not been applied yet, so the last one
    // before the next frame wins.
    m_pending = scene;
    m_request = Request::Direct;
}

void Director::replaceSceneWithFade(Scene* scene, float seconds) {
    if (scene == nullptr) {
        logError(kTag, "replaceSceneWithFade: the scene is null");
        return;
    }
    // Written as a negated comparison so that NaN is caught too. A fade without a usable length
    // becomes a direct replacement, which also keeps the division by the duration in drawScene
    // away from zero.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        replaceScene(scene);
        return;
    }
    m_pending = scene;
    m_request = Request::Fade;
    m_requestedFade = seconds;
}

void Director::exitScene(Ref<Scene>& scene) {
    if (!scene) {
        return;
    }
    // The local reference keeps the scene alive through exitTree() and cleanup(), whatever those
    // calls do to the caller's reference.
    Ref<Scene> leaving = std::move(scene);
    if (leaving->isRunning()) {
        leaving->exitTree();
    }
    leaving->cleanup();
}

void Director::applyPendingScene() {
    if (m_request == Request::None) {
        return;
    }
    // Request and scene are taken out before any scene callback runs, so a replacement requested
    // from one of those callbacks is kept for the next frame instead of being wiped here.
    Request request = std::exchange(m_request, Request::None);
    Ref<Scene> next = std::move(m_pending);
    // Only one outgoing scene can be held, so a fade still under way is completed first: its old
    // scene exits and its new one finishes entering before being replaced in turn.
    if (isInTransition()) {
        finishTransition();
    }
    if (next == m_running) {
        logError(kTag, "replaceScene: the scene is already running; nothing to do");
        return;
    }
    if (!m_running) {
        runFirstScene(next.get());
        return;
    }
    if (request == Request::Direct) {
        // A direct switch takes the old scene through its whole exit before the new one enters.
        Ref<Scene> old = std::move(m_running);
        old->startExitTree();
        exitScene(old);
        m_running = next;
        next->enterTree();
        next->finishEntryTree();
        return;
    }
    m_outgoing = std::move(m_running);
    m_running = next;
    m_fadeDuration = m_requestedFade;
    m_fadeElapsed = 0;
    // In a fade both scenes stay in the tree: the old one only starts its exit and the new one
    // only enters. finishTransition() does the remaining half of each.
    m_outgoing->startExitTree();
    next->enterTree();
}

void Director::advanceTransition(float dt) {
    if (!isInTransition()) {
        return;
    }
    m_fadeElapsed += dt;
    if (m_fadeElapsed >= m_fadeDuration - kTimeTolerance) {
        finishTransition();
    }
}

void Director::finishTransition() {
    exitScene(m_outgoing);
    if (m_running) {
        m_running->finishEntryTree();
    }
}

// -- geometry ----------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
    if (!positive(pixels)) {
        logError(kTag, "setFrameSize: the size must be positive; keeping the current one");
        return;
    }
    // The design size depends on the frame size, so it has to be derived again.
    m_frameSize = pixels;
    updateDesignSize();
}

void Director::setDesignResolution(Size design, ResolutionPolicy policy) {
    if (!positive(design)) {
        logError(kTag, "setDesignResolution: the size must be positive; keeping the current one");
        return;
    }
    m_requestedDesign = design;
    m_policy = policy;
    m_hasDesign = true;
    updateDesignSize();
}

void Director::updateDesignSize() {
    if (!m_hasDesign) {
        m_designSize = m_frameSize;
        m_scale = 1;
        return;
    }
    // The fixed axis keeps the requested length and sets the scale; the other follows the frame's
    // aspect. On a 720 x 1280 frame, a 480 x 640 design with FixedHeight gives scale 1280 / 640 =
    // 2 and a design size of 360 x 640.
    if (m_policy == ResolutionPolicy::FixedHeight) {
        m_scale = m_frameSize.height / m_requestedDesign.height;
        m_designSize = {m_frameSize.width / m_scale, m_requestedDesign.height};
    } else {
        m_scale = m_frameSize.width / m_requestedDesign.width;
        m_designSize = {m_requestedDesign.width, m_frameSize.height / m_scale};
    }
}

Vec2 Director::windowToDesign(Vec2 windowPoint) const {
    // Window y runs down and design y runs up, hence the flip. With frame height 1280 and scale 2,
    // window (100, 280) becomes design (50, 500), and designToWindow() turns it back.
    return {windowPoint.x / m_scale, (m_frameSize.height - windowPoint.y) / m_scale};
}

Vec2 Director::designToWindow(Vec2 designPoint) const {
    return {designPoint.x * m_scale, m_frameSize.height - designPoint.y * m_scale};
}

// -- loop --------------------------------------------------------------------------------

void Director::setFrameInterval(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        logError(kTag, "setFrameInterval: the interval must be positive; keeping the current one");
        return;
    }
    m_frameInterval = seconds;
}

void Director::stepFrame(float dt) {
    if (!m_loopRunning) {
        return;
    }
    if (m_inFrame) {
        logError(kTag, "stepFrame: called from inside a frame; schedule the work for a later "
                       "frame instead");
        return;
    }
    // A bad step still runs the frame, with no time passing, so pending scenes are applied and the
    // pool is drained.
    if (!(dt > 0) || !std::isfinite(dt)) {
        dt = 0;
    }
    m_inFrame = true;
    auto started = std::chrono::steady_clock::now();
    m_elapsed += dt;
    ++m_frames;
    // Comes first so that the new scene gets this frame's updates. A fade started here also counts
    // this frame's dt in advanceTransition() below.
    applyPendingScene();
    m_scheduler.beginFrame();
    m_actionManager.update(dt);
    m_scheduler.update(dt);
    advanceTransition(dt);
    // Drained last, after the actions, scheduled work and scene exits that may have left objects
    // in the pool.
    AutoreleasePool::instance().drain();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    m_statistics.recordFrame(dt, took.count());
    m_inFrame = false;
}

void Director::drawScene(Canvas& canvas) const {
    if (!isInTransition()) {
        if (m_running) {
            m_running->visit(canvas, AffineTransform::identity());
        }
        drawStatistics(canvas);
        return;
    }
    double progress = std::clamp(m_fadeElapsed / m_fadeDuration, 0.0, 1.0);
    double darkness = 0;
    // The first half darkens the old scene, the second brightens the new one. At progress 0.25
    // darkness is 0.5 and alpha 128; at 0.5 the cover is fully black, which hides the change of
    // scene.
    if (progress < 0.5) {
        m_outgoing->visit(canvas, AffineTransform::identity());
        darkness = progress * 2;
    } else {
        m_running->visit(canvas, AffineTransform::identity());
        darkness = (1 - progress) * 2;
    }
    Size size = visibleSize();
    std::array<Vec2, 4> cover = {Vec2{0, 0}, Vec2{size.width, 0}, Vec2{size.width, size.height},
                                 Vec2{0, size.height}};
    auto alpha = static_cast<unsigned char>(std::lround(darkness * 255));
    canvas.fillPolygon(cover, AffineTransform::identity(), Color4{0, 0, 0, alpha});
    drawStatistics(canvas);
}

void Director::drawStatistics(Canvas& canvas) const {
    if (!m_showsStats) {
        return;
    }
    constexpr float kFontSize = 20;
    constexpr float kLineHeight = 24;
    constexpr float kMargin = 8;
    constexpr float kWidth = 260;
    std::vector<std::string> lines =
        m_statistics.lines(m_running ? countNodes(*m_running) : std::size_t{0});
    Vec2 origin = visibleOrigin();
    float height = kLineHeight * static_cast<float>(lines.size()) + kMargin;
    std::array<Vec2, 4> backing = {origin, origin + Vec2{kWidth, 0}, origin + Vec2{kWidth, height},
                                   origin + Vec2{0, height}};
    canvas.fillPolygon(backing, AffineTransform::identity(), Color4{0, 0, 0, 160});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Design y runs up, so the first line gets the highest baseline: three lines sit at 56, 32
        // and 8 above the origin, on a backing 80 high.
        float fromBottom = static_cast<float>(lines.size() - 1 - i);
        Vec2 baseline = origin + Vec2{kMargin, kMargin + fromBottom * kLineHeight};
        canvas.drawText(lines[i], kFontSize, baseline, AffineTransform::identity(),
                        Color4{255, 255, 255, 255});
    }
}

// -- reset -------------------------------------------------------------------------------

void Director::reset() {
    // The waiting request is dropped first, so its scene does not enter after the reset.
    m_request = Request::None;
    m_pending.reset();
    exitScene(m_outgoing);
    if (m_running) {
        // Unlike the outgoing scene, whose exit was started when the fade began, the running one
        // still needs startExitTree() before it leaves.
        if (m_running->isRunning()) {
            m_running->startExitTree();
        }
        exitScene(m_running);
    }
    m_touchDispatcher.removeAllListeners();
    m_keyDispatcher.removeAllListeners();
    m_scheduler.unscheduleAll();
    m_actionManager.removeAll();
    AutoreleasePool::instance().drain();

    m_frameSize = kDefaultFrame;
    m_hasDesign = false;
    m_policy = ResolutionPolicy::FixedWidth;
    // Needs the default frame and the cleared design flag set above; it then yields a 720 x 1280
    // design size at scale 1.
    updateDesignSize();
    m_frameInterval = kDefaultInterval;
    m_showsStats = false;
    m_statistics.reset();
    m_loopRunning = true;
    m_elapsed = 0;
    m_frames = 0;
    m_fadeElapsed = 0;
    m_fadeDuration = 0;
}

} // namespace engine
