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

// Draws the region through an affine map with bilinear sampling: each pixel whose centre
// maps (by `pixelToTexel`, pixel coordinates y down to texel coordinates) into the region
// gets the filtered texels, modulated, blended over the target. Pixels that the region's
// sides cross are weighted by their coverage (from the centre's distance to the side, one
// pixel wide), which anti-aliases the edges of rotated, scaled and moved pictures.
// Returns the rectangle of pixels the draw may have changed (empty when none).
PixelRect drawTexturedRegion(const RasterTarget& target, const TextureRegion& region,
                             const AffineTransform& pixelToTexel, Modulation modulation);

} // namespace engine
