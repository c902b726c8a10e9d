#pragma once

#include <functional>

namespace engine {
class Scene;
}

// How the shell builds the scenes that other parts of the game own: the map, which the
// loading scene hands on to, and the card-play scene of a level, which gotoLevel starts.
// Each owner registers its factory once at start-up; without one the shell logs a line
// and stays where it is.
class SceneFactory {
public:
    using MapFactory = std::function<engine::Scene*()>;
    using LevelFactory = std::function<engine::Scene*(int level)>;

    // An empty function removes the factory.
    static void setMapFactory(MapFactory factory);
    static void setLevelFactory(LevelFactory factory);
    [[nodiscard]] static bool hasMapFactory();
    [[nodiscard]] static bool hasLevelFactory();

    // The new scene (autoreleased), or nullptr with one log line when no factory is
    // registered or the factory built nothing.
    [[nodiscard]] static engine::Scene* createMap();
    [[nodiscard]] static engine::Scene* createLevel(int level);
};
