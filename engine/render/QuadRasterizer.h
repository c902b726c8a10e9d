#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/RasterTarget.h"

#include <cstdint>

namespace engine {

// A rectangle of texels of a texture: texels [texels.x0, texels.x1) x [texels.y0, texels.y1)
// of `words` (row pitch `stride` words). Filtering never reads outside it (its border
// texels repeat), so a frame of an atlas never bleeds its neighbours in.
struct TextureRegion {
    const std::uint32_t* words = nullptr;
    int stride = 0;
    PixelRect texels;
};

// Channel multipliers for premultiplied source words, 0 to 256 (256 keeps the channel).
struct Modulation {
    std::uint32_t r = 256, g = 256, b = 256, a = 256;

    // A tint (straight colour) and an opacity, 0 to 255 each.
    [[nodiscard]] static Modulation of(std::uint8_t tintR, std::uint8_t tintG, std::uint8_t tintB,
                                       std::uint8_t opacity);
    [[nodiscard]] bool isIdentity() const { return r == 256 && g == 256 && b == 256 && a == 256; }
    [[nodiscard]] bool isUniform() const { return r == a && g == a && b == a; }
};

// Which sides of a region are edges of the picture, anti-aliased (soft); the others join
// another part of the same picture drawn beside it (the inner sides of a nine-slice) and are
// hard. Sides in texel space: u0 is the first texel column, u1 past the last, v0 the first
// row, v1 past the last.
struct RegionSides {
    bool u0 = true;
    bool u1 = true;
    bool v0 = true;
    bool v1 = true;
};

// Draws the region through an affine map with bilinear sampling: each pixel whose centre
// maps (by `pixelToTexel`, pixel coordinates y down to texel coordinates) into the region
// gets the filtered texels, modulated, blended over the target. Pixels that a soft side
// crosses are weighted by their coverage (from the centre's distance to the side, one pixel
// wide), which anti-aliases the edges of rotated, scaled and moved pictures. At a hard side a
// pixel is drawn in full when its centre lies on the region's side (a centre exactly on the
// side belongs to the region after it), so two parts that share the side cover every pixel
// once: no seam, and no double blend of a translucent picture.
// Returns the rectangle of pixels the draw may have changed (empty when none).
PixelRect drawTexturedRegion(const RasterTarget& target, const TextureRegion& region,
                             const AffineTransform& pixelToTexel, Modulation modulation,
                             RegionSides soft = {});

} // namespace engine
