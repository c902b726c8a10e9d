#pragma once

#include "engine/render/RasterTarget.h"
#include "engine/render/Viewport.h"

#include <vector>

namespace engine {

class DrawList;

// The pixels that may look different when `frame` is drawn where `shown` was, as a few
// rectangles that do not overlap: the bounds of every call that differs, as it was and as
// it is (a pixel of margin for anti-aliased sides), with bounds that touch or lie close
// merged, and all of them merged into one past kMostChangedAreas. Calls that are equal
// draw the same pixels, so what they cover outside these areas is unchanged. The whole
// viewport when the frames differ in their calls' order or kinds (a node came or went, a
// clip began or ended); nothing when they are the same.
inline constexpr std::size_t kMostChangedAreas = 8;
[[nodiscard]] std::vector<PixelRect> changedAreas(const DrawList& frame, const DrawList& shown,
                                                  const Viewport& viewport);

} // namespace engine
