#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// One finger on the screen as listeners see it. World points are in design units (y up,
// the running scene's space); window points are frame pixels (origin top-left, y down).
struct Touch {
    int id = 0;
    Vec2 worldPoint;         // where the touch is now
    Vec2 windowPoint;        // the same point in window pixels
    Vec2 startWorldPoint;    // where it went down
    Vec2 previousWorldPoint; // where it was at the previous event (the start at Began)
};

} // namespace engine
