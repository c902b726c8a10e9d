#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/FrameStatistics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Canvas;

// How the design resolution is fitted to the frame. The fixed side keeps its design
// length; the other side is stretched to the frame's aspect ratio, so the whole frame is
// visible design area and nothing is cropped (visible size == design size, origin (0, 0)).
enum class ResolutionPolicy {
    FixedHeight, // design height kept: 1536 x 2048 with 720 x 1280 gives 960 x 1280
    FixedWidth,  // design width kept: 1080 x 1920 with 720 x 1280 gives 720 x 1280
};

// The one director: the running scene, the screen geometry, the virtual clock and the
// per-frame step, and the managers that the step drives.
//
// Time is virtual: nothing advances but stepFrame(dt). One frame, in order:
//   1. a pending scene replacement takes effect (see below);
//   2. actions step (ActionManager::update);
//   3. per-frame updates, then timed schedules (Scheduler::update);
//   4. a running fade advances and, at its end, finishes;
//   5. the autorelease pool is drained.
// What a scene entering in step 1 starts (actions, schedules) runs in this frame; what
// later steps start runs from the next frame on, so time is never counted twice.
// While the loop is stopped (stopLoop) stepFrame does nothing at all and the clock stands.
//
// Scene changes and their lifecycle (each scene's hooks reach its whole tree, see Node):
//   runFirstScene(s): at once: s.onEnter, s.onEntryTransitionFinished.
//   replaceScene(s): at the start of the next frame: old.onExitTransitionStarted,
//     old.onExit, old cleaned up and released, then s.onEnter, s.onEntryTransitionFinished.
//   replaceSceneWithFade(s, t): at the start of the next frame the fade starts:
//     old.onExitTransitionStarted, then s.onEnter; s is the running scene from here on.
//     During the first half the old scene is drawn fading to black, during the second the
//     new one fading in; the old scene's actions and schedules keep running. When t has
//     passed (in step 4 of the frame that reaches it): old.onExit, old cleaned up and
//     released, then s.onEntryTransitionFinished. So with t = 0.5 s and 1/60 s frames the
//     entry finishes in the 30th frame counted from the one that started the fade.
// A request made before the previous one took effect replaces it (the earlier scene is
// dropped without entering). A request made while a fade runs cuts the fade short at the
// start of the next frame (old.onExit, s.onEntryTransitionFinished) and then applies.
// Touches and keys are ignored while a fade runs.
//
// Geometry: the frame is the window in pixels (origin top-left, y down); design space is
// what the game lays out in (origin bottom-left, y up). Until a design resolution is set
// the design size equals the frame size.
class Director {
public:
    static Director& instance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // -- scenes ----------------------------------------------------------------------
    // Runs the first scene at once. With a scene already running it logs and replaces.
    void runFirstScene(Scene* scene);
    void replaceScene(Scene* scene);
    void replaceSceneWithFade(Scene* scene, float seconds = 0.5f);
    // The scene that receives input and owns new dialogs: the incoming one once a fade has
    // started. nullptr before the first scene.
    [[nodiscard]] Scene* runningScene() const { return m_running.get(); }
    // The scene a fade is leaving, or nullptr when no fade runs.
    [[nodiscard]] Scene* outgoingScene() const { return m_outgoing.get(); }
    [[nodiscard]] bool isInTransition() const { return m_outgoing.get() != nullptr; }
    [[nodiscard]] bool hasPendingScene() const { return m_pending.get() != nullptr; }

    // -- screen geometry ---------------------------------------------------------------
    // Frame size in pixels; recomputes the design size with the current policy.
    void setFrameSize(Size pixels);
    [[nodiscard]] Size frameSize() const { return m_frameSize; }
    void setDesignResolution(Size design, ResolutionPolicy policy);
    // The design size after fitting (one side as requested, the other from the frame).
    [[nodiscard]] Size designSize() const { return m_designSize; }
    [[nodiscard]] Size visibleSize() const { return m_designSize; }
    [[nodiscard]] Vec2 visibleOrigin() const { return {}; }
    // Pixels per design unit.
    [[nodiscard]] float contentScale() const { return m_scale; }
    [[nodiscard]] Vec2 windowToDesign(Vec2 windowPoint) const;
    [[nodiscard]] Vec2 designToWindow(Vec2 designPoint) const;

    // -- loop ---------------------------------------------------------------------------
    // Seconds per frame the host should step (default 1/60).
    void setFrameInterval(float seconds);
    [[nodiscard]] float frameInterval() const { return m_frameInterval; }
    // With statistics on, drawScene adds the frame rate, the last frame's length, the last
    // step's wall-clock time and the running scene's node count in the lower-left corner.
    void setShowsStats(bool shows) { m_showsStats = shows; }
    [[nodiscard]] bool showsStats() const { return m_showsStats; }
    // Kept up to date whether shown or not.
    [[nodiscard]] const FrameStatistics& statistics() const { return m_statistics; }
    void stopLoop() { m_loopRunning = false; }
    void startLoop() { m_loopRunning = true; }
    [[nodiscard]] bool isLoopRunning() const { return m_loopRunning; }

    // One frame of dt seconds (negative counts as 0). See the order above. Refused with a
    // log line from inside a frame (a callback): schedule the work instead.
    void stepFrame(float dt);
    // Seconds of virtual time stepped since the last reset.
    [[nodiscard]] double elapsedTime() const { return m_elapsed; }
    [[nodiscard]] unsigned long long frameCount() const { return m_frames; }

    // Draws the running scene (the outgoing one in the first half of a fade), the fade
    // overlay and the statistics when shown, in world space (design units).
    void drawScene(Canvas& canvas) const;

    // -- managers -------------------------------------------------------------------------
    [[nodiscard]] Scheduler& scheduler() { return m_scheduler; }
    [[nodiscard]] ActionManager& actionManager() { return m_actionManager; }
    [[nodiscard]] TouchDispatcher& touchDispatcher() { return m_touchDispatcher; }
    [[nodiscard]] KeyDispatcher& keyDispatcher() { return m_keyDispatcher; }

    // Ends everything and restores the defaults (frame 720 x 1280 = design size, interval
    // 1/60, stats off, loop running, clock 0): scenes exit and are released, every
    // listener, schedule and action is removed and the autorelease pool drained. Tests call
    // it between cases; the director calls it when the process ends.
    void reset();

    // False once the director has been destroyed at process end: nodes released after
    // that skip the managers.
    [[nodiscard]] static bool isAlive();

private:
    Director();
    ~Director();

    enum class Request { None, Direct, Fade };

    void applyPendingScene();
    void finishTransition();
    void advanceTransition(float dt);
    void exitScene(Ref<Scene>& scene);
    void updateDesignSize();
    void drawStatistics(Canvas& canvas) const;

    Ref<Scene> m_running;
    Ref<Scene> m_outgoing;
    Ref<Scene> m_pending;
    Request m_request = Request::None;
    float m_requestedFade = 0;
    float m_fadeDuration = 0;
    double m_fadeElapsed = 0;

    Size m_frameSize;
    Size m_requestedDesign;
    ResolutionPolicy m_policy = ResolutionPolicy::FixedWidth;
    bool m_hasDesign = false;
    Size m_designSize;
    float m_scale = 1;

    float m_frameInterval = 1.0f / 60;
    bool m_showsStats = false;
    FrameStatistics m_statistics;
    bool m_loopRunning = true;
    double m_elapsed = 0;
    unsigned long long m_frames = 0;
    bool m_inFrame = false;

    Scheduler m_scheduler;
    ActionManager m_actionManager;
    TouchDispatcher m_touchDispatcher;
    KeyDispatcher m_keyDispatcher;
};

} // namespace engine
