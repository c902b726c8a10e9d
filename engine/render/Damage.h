#pragma once

#include "engine/render/RasterTarget.h"
#include "engine/render/Viewport.h"

namespace engine {

class DrawList;

// The pixels that may look different when `frame` is drawn where `shown` was: the union
// of the bounds of every call that differs, as it was and as it is (a pixel of margin for
// anti-aliased sides). Calls that are equal draw the same pixels, so what they cover
// outside that area is unchanged. The whole viewport when the frames differ in their
// calls' order or kinds (a node came or went, a clip changed shape); empty when they are
// the same.
[[nodiscard]] PixelRect changedPixels(const DrawList& frame, const DrawList& shown,
                                      const Viewport& viewport);

} // namespace engine
