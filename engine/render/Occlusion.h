#pragma once

#include "engine/render/Viewport.h"

#include <cstddef>

namespace engine {

class DrawList;

// The index of the first command of `frame` that can show on screen: the last picture
// that covers every pixel of the viewport with opaque texels at full opacity, outside
// any clip or stencil, hides everything drawn before it (the clear colour included).
// 0 when no such picture is drawn. Pictures are read through ImageCache; what an opaque
// check found is remembered per picture and source rectangle.
[[nodiscard]] std::size_t firstUnhiddenCommand(const DrawList& frame, const Viewport& viewport);

} // namespace engine
