#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// Which part of world (design) space a canvas shows, and on how many pixels.
//
// `visibleWorld` is the world rectangle seen (the director's visible origin and size);
// its lower-left corner lands on the bottom-left pixel corner and its upper-right corner on
// the top-right one. Pixels have y down, so world y is flipped. The two axes scale
// independently, so a framebuffer of another aspect stretches the picture rather than
// cutting it.
struct Viewport {
    Rect visibleWorld;
    int pixelWidth = 0;
    int pixelHeight = 0;

    // World point to pixel coordinates (continuous: pixel (i, j) covers [i, i+1) x [j, j+1)).
    [[nodiscard]] AffineTransform worldToPixels() const {
        float sx = visibleWorld.size.width > 0 ? pixelWidth / visibleWorld.size.width : 0;
        float sy = visibleWorld.size.height > 0 ? pixelHeight / visibleWorld.size.height : 0;
        return {sx, 0, 0, -sy, -visibleWorld.minX() * sx, visibleWorld.maxY() * sy};
    }
    [[nodiscard]] AffineTransform pixelsToWorld() const { return worldToPixels().inverted(); }
};

} // namespace engine
