/*
 * Holds two replaceable factory functions and calls them on demand to build the map and level
 * scenes. The setters overwrite what was stored, and the create calls turn a missing factory and a
 * null result alike into nullptr plus a log line. A factory must therefore be set before the first
 * create call that relies on it.
 */
#include "app/SceneFactory.h"

#include "engine/base/Log.h"

#include <string>
#include <utility>

namespace {

// The function-local static is built on first use, so registering from another file's static
// initialiser does not depend on initialisation order.
SceneFactory::MapFactory& mapFactory() {
    static SceneFactory::MapFactory factory;
    return factory;
}

SceneFactory::LevelFactory& levelFactory() {
    static SceneFactory::LevelFactory factory;
    return factory;
}

} // namespace

void SceneFactory::setMapFactory(MapFactory factory) {
    mapFactory() = std::move(factory);
}

void SceneFactory::setLevelFactory(LevelFactory factory) {
    levelFactory() = std::move(factory);
}

bool SceneFactory::hasMapFactory() {
    return static_cast<bool>(mapFactory());
}

bool SceneFactory::hasLevelFactory() {
    return static_cast<bool>(levelFactory());
}

engine::Scene* SceneFactory::createMap() {
    if (!mapFactory()) {
        engine::logError("SceneFactory", "no map scene is registered; staying on this scene");
        return nullptr;
    }
    engine::Scene* scene = mapFactory()();
    if (scene == nullptr) {
        engine::logError("SceneFactory", "the map scene could not be built");
    }
    return scene;
}

engine::Scene* SceneFactory::createLevel(int level) {
    if (!levelFactory()) {
        engine::logError("SceneFactory", "no card-play scene is registered; level " +
                                             std::to_string(level) + " cannot start");
        return nullptr;
    }
    engine::Scene* scene = levelFactory()(level);
    if (scene == nullptr) {
        engine::logError("SceneFactory", "the card-play scene of level " + std::to_string(level) +
                                             " could not be built");
    }
    return scene;
}
