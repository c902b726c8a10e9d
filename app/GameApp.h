#pragma once

#include "engine/android/Application.h"
#include "engine/base/Geometry.h"

// The application object: one for the life of the process. The host (the Android glue or
// the desktop program) creates it through appEntryPoint(), asks for the context
// attributes before it makes the window, then calls launch() once and enterBackground()
// / enterForeground() as the app leaves and returns to the screen.
class GameApp : public engine::Application {
public:
    // Bits per channel the drawing surface should have.
    struct ContextAttributes {
        int red = 8;
        int green = 8;
        int blue = 8;
        int alpha = 8;
        int depth = 24;
        int stencil = 8;
    };

    static constexpr const char* kWindowName = "Velloran";
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;
    // 720 / 1280: screens wider than this keep the design height, the others its width.
    static constexpr float kAspectThreshold = 0.5625f;
    static constexpr float kFrameInterval = 1.0f / 60;

    GameApp() = default;
    ~GameApp() override = default;
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // The single instance, or nullptr before appEntryPoint() / after destroyInstance().
    [[nodiscard]] static GameApp* instance();
    // Deletes the single instance.
    static void destroyInstance();

    [[nodiscard]] static ContextAttributes contextAttributes();

    // Frame statistics off, 60 frames per second, the design resolution for the director's
    // frame size (720 wide with the fixed-width policy on screens up to 9:16 wide, else
    // 1280 high with the fixed-height policy), then runs the loading scene as the first
    // scene. False only when that scene cannot be built. The entry point registers the
    // game's parts first (startup/GameParts.h).
    bool launch() override;
    // The same after setting the director's frame size (pixels).
    bool launch(engine::Size frameSize);

    // Stops the frame loop: no drawing, updates, actions or timers until enterForeground.
    // Music is not touched.
    void enterBackground() override;
    void enterForeground() override;

private:
    friend GameApp* appEntryPoint();
    static GameApp*& slot();
};

// The native entry point: one debug line tagged "main", then a new GameApp as the single
// instance (an existing one is deleted first). Returns it.
GameApp* appEntryPoint();
