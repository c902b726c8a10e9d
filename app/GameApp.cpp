/*
 * Holds the single application object and prepares the director for the game. appEntryPoint()
 * fills the slot, and launch() then sets the frame rate, design resolution and language hooks
 * before it builds the loading scene, since layouts are positioned by the window's size as they
 * are built. Leaving and returning to the screen only stops and starts the director's loop.
 */
#include "app/GameApp.h"

#include "app/LoadingScene.h"
#include "app/PlayerLanguage.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <new>

// Returns a reference so that appEntryPoint() and destroyInstance() can replace the pointer
// itself.
GameApp*& GameApp::slot() {
    static GameApp* instance = nullptr;
    return instance;
}

GameApp* GameApp::instance() {
    return slot();
}

void GameApp::destroyInstance() {
    delete slot();
    // Clearing the slot makes instance() answer nullptr and a second call delete nothing.
    slot() = nullptr;
}

GameApp::ContextAttributes GameApp::contextAttributes() {
    return {};
}

bool GameApp::launch() {
    engine::Director& director = engine::Director::instance();
    director.setShowsStats(false);
    director.setFrameInterval(kFrameInterval);

    const engine::Size frame = director.frameSize();
    // A 1536 x 2048 frame has ratio 0.75, so the height stays 1280 and the width becomes 1536 /
    // 1.6 = 960. A 1080 x 2400 frame has ratio 0.45, so the width stays 720 and the height becomes
    // 2400 / 1.5 = 1600.
    if (frame.width / frame.height > kAspectThreshold) {
        director.setDesignResolution({frame.width / (frame.height / kDesignHeight), kDesignHeight},
                                     engine::ResolutionPolicy::FixedHeight);
    } else {
        director.setDesignResolution({kDesignWidth, frame.height / (frame.width / kDesignWidth)},
                                     engine::ResolutionPolicy::FixedWidth);
    }

    // Layouts and pictures speak the player's language from the first scene on.
    installLanguageHooks();

    engine::Scene* first = LoadingScene::createScene();
    if (first == nullptr) {
        engine::logError("GameApp", "the loading scene could not be created");
        return false;
    }
    director.runFirstScene(first);
    return true;
}

bool GameApp::launch(engine::Size frameSize) {
    // Has to come first, because launch() derives the design resolution from the frame size.
    engine::Director::instance().setFrameSize(frameSize);
    return launch();
}

void GameApp::enterBackground() {
    engine::Director::instance().stopLoop();
}

void GameApp::enterForeground() {
    engine::Director::instance().startLoop();
}

GameApp* appEntryPoint() {
    engine::logDebug("main", "Velloran native library loaded");
    GameApp::destroyInstance();
    GameApp::slot() = new (std::nothrow) GameApp();
    return GameApp::slot();
}
