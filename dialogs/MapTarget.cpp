/*
 * Looks the map up by name on every call, so a replaced scene leaves no stale pointer.
 */
#include "dialogs/MapTarget.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

MapTarget* runningMap() {
    engine::Scene* running = engine::Director::instance().runningScene();
    return running == nullptr ? nullptr
                              : dynamic_cast<MapTarget*>(running->childByName("SectionScene"));
}
