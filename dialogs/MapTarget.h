#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
} // namespace engine

// What dialogs ask of the map's root layer ("SectionScene"), which implements this; they find
// it by name among the running scene's children.
class MapTarget {
public:
    // The gold counter shows the wallet again.
    virtual void updataGold() = 0;
    // Where flying coins land, in world space.
    [[nodiscard]] virtual engine::Vec2 getGoldPos() const = 0;
    // The map takes taps again (false) once the dialog it opened is gone.
    virtual void setLock(bool locked) = 0;
    virtual void initDaily() = 0;
    // The hourly bonus was taken at that epoch second.
    virtual void setReciveTime(int time) = 0;
    // The red dots of the map's buttons.
    virtual void updataTips() = 0;
    // The map's layer, for actions that must outlive a closing dialog.
    virtual engine::Node& mapNode() = 0;

protected:
    ~MapTarget() = default;
};

// The map of the running scene, or nullptr when no map is showing.
[[nodiscard]] MapTarget* runningMap();
