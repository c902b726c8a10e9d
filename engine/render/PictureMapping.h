#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/RasterTarget.h"

#include <span>
#include <vector>

namespace engine {

// Geometry that every back end derives the same way from a drawing call.

// The texels of a picture `textureWidth` x `textureHeight` that a source rectangle (pixels,
// origin top-left) names: rounded to whole texels and kept inside the picture.
[[nodiscard]] PixelRect sourceTexels(const Rect& sourcePixels, int textureWidth, int textureHeight);

// From texel space (picture pixels, y down) to node space: the frame's top-left texel goes
// to the destination's top-left corner. With `rotated` the frame is stored turned 90°
// clockwise in the picture, as atlases pack some frames.
[[nodiscard]] AffineTransform texelToNode(const PixelRect& texels, const Rect& destination,
                                          bool rotated);

// Below this determinant a transform flattens its picture to nothing.
inline constexpr float kDegenerateDeterminant = 1e-12f;

// The outline of a polygon stroke as contours to fill by the non-zero rule: one rectangle
// per segment and a round join at each inner vertex, in the points' space, all turning
// the same way so they add up.
[[nodiscard]] std::vector<std::vector<Vec2>> strokeContours(std::span<const Vec2> points,
                                                            bool closed, float width);

} // namespace engine
