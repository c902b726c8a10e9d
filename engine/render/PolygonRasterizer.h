#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/RasterTarget.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Fills the region of one or more closed contours (points in pixel coordinates, y down) by
// the non-zero winding rule with a packed premultiplied colour. Edges are anti-aliased:
// each pixel row is sampled on four sub-rows with exact horizontal coverage.
// Contours with fewer than three points add nothing. Returns the rectangle of pixels the
// fill may have changed (empty when none).
PixelRect fillContours(const RasterTarget& target, std::span<const std::vector<Vec2>> contours,
                       std::uint32_t premultipliedColor);

} // namespace engine
