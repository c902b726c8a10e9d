#pragma once

#include "engine/render/RasterTarget.h"

#include <cstdint>
#include <vector>

namespace engine {

// The clip masks of a software canvas, one byte per pixel, nestable.
//
// A stencil is written into a scratch mask (draws raise its bytes to their alpha), then
// turned into a clip: the pixels whose byte exceeds the threshold (or, inverted, the
// others), intersected with the clip already in force. Each clip remembers the pixel
// rectangle outside which it is empty; its bytes are valid only inside that rectangle, so
// readers must stay in bounds() (the rasterisers do: the canvas narrows their target).
class StencilStack {
public:
    // Forgets every clip and sizes the masks to the framebuffer.
    void reset(int width, int height);

    // Starts a stencil; the returned scratch mask (width * height bytes) is all zero.
    // Stencils do not nest while being written: returns nullptr when one is being written.
    [[nodiscard]] std::uint8_t* beginWrite();
    [[nodiscard]] bool isWriting() const { return m_writing; }
    // Widens the rectangle of scratch bytes that the stencil's draws touched.
    void noteWritten(const PixelRect& rect);
    // Ends the stencil and pushes its clip. `threshold` is in alpha bytes (0 to 255): a
    // pixel is in the mask where the stencil's alpha is above it.
    void endWrite(std::uint8_t threshold, bool inverted);
    // Drops the innermost clip; false when none is in force.
    bool pop();

    [[nodiscard]] std::size_t depth() const { return m_depth; }
    // The innermost clip's mask (non-zero: shown), or nullptr without a clip or when the
    // clip shows every pixel of its bounds (a rectangle: the bounds alone clip).
    [[nodiscard]] const std::uint8_t* clipMask() const;
    // The pixels the innermost clip may show; the whole framebuffer without a clip.
    [[nodiscard]] PixelRect bounds() const;

private:
    struct Level {
        std::vector<std::uint8_t> mask;
        PixelRect bounds;
        bool solid = false; // every pixel inside the bounds is shown
    };

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_scratch;
    PixelRect m_written;
    bool m_writing = false;
    std::vector<Level> m_levels; // kept allocated past pops; the first m_depth are live
    std::size_t m_depth = 0;
};

} // namespace engine
