#pragma once

#include "engine/render/PixelOps.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// A rectangle of whole pixels, [x0, x1) x [y0, y1), y down.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] PixelRect intersected(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool operator==(const PixelRect&) const = default;
};

// Where the rasterisers write one draw: the framebuffer's words, the pixels the draw may
// touch, and the stencil state. Non-owning; valid for one draw.
struct RasterTarget {
    std::uint32_t* pixels = nullptr; // width * height words, row-major
    int width = 0;
    int height = 0;
    // Pixels outside are left alone; inside the framebuffer.
    PixelRect bounds;
    // When set (width * height bytes), a pixel shows the draw only where its byte is non-zero.
    const std::uint8_t* clipMask = nullptr;
    // When set (width * height bytes), the draw raises these bytes to its alpha instead of
    // changing the pixels: a stencil being written.
    std::uint8_t* stencil = nullptr;
    // Pixels that later draws paint over in full: a draw may leave them out (not while a
    // stencil is written).
    std::span<const PixelRect> hidden;
};

// Puts one premultiplied source word on pixel `index`, honouring the target's stencil
// state. The flags are hoisted out of the span loops: kMasked means clipMask is set,
// kStencil that stencil is.
template <bool kMasked, bool kStencil>
inline void plot(const RasterTarget& target, std::size_t index, std::uint32_t src) {
    if constexpr (kStencil) {
        std::uint8_t alpha = std::uint8_t(src >> 24);
        target.stencil[index] = std::max(target.stencil[index], alpha);
    } else {
        if constexpr (kMasked) {
            if (target.clipMask[index] == 0) {
                return;
            }
        }
        if (src != 0) {
            target.pixels[index] = pixel::over(target.pixels[index], src);
        }
    }
}

} // namespace engine
