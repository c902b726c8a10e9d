#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class DrawList;

// Shows frames on the app's drawing surface through its graphics context (the GL path of
// AndroidGlue). Called on the game's thread only, with the surface's context current.
class SurfacePresenter {
public:
    virtual ~SurfacePresenter() = default;

    // Shows `frame` (what the running scene draws, showing `visibleWorld`) on the surface at
    // `pixelWidth` x `pixelHeight`, drawing only what changed since the last frame shown.
    // False, with a log line, when it cannot draw (no context, a driver that refuses).
    virtual bool present(const DrawList& frame, const Rect& visibleWorld, int pixelWidth,
                         int pixelHeight) = 0;

    // The surface's context was made anew (after a pause, or when it was lost): what the old
    // one held is gone, so everything is uploaded and drawn again.
    virtual void contextCreated() = 0;
};

} // namespace engine
