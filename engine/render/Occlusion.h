#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/RasterTarget.h"
#include "engine/render/Viewport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

class Texture;

// The index of the first command of `frame` that can show on screen: the last picture
// that covers every pixel of the viewport with opaque texels at full opacity, outside
// any clip or stencil, hides everything drawn before it (the clear colour included).
// 0 when no such picture is drawn. Pictures are read through ImageCache; what an opaque
// check found is remembered per picture and source rectangle.
[[nodiscard]] std::size_t firstUnhiddenCommand(const DrawList& frame, const Viewport& viewport);

// For each command of a frame, the pixels that later pictures paint over in full: an
// axis-aligned picture at full opacity, outside any clip or stencil, hides what was drawn
// before it wherever every texel its filter reads is opaque (a card's face inside its
// rounded corners, a background). A renderer may leave those pixels out of the earlier
// draws; the picture comes out the same. What a check found is remembered per picture and
// source rectangle.
class HiddenPixels {
public:
    // The picture an image command draws (the renderer's texture of it), nullptr when it
    // has none.
    using PictureOf = std::function<const Texture*(const DrawList::Command& image)>;

    HiddenPixels(const DrawList& frame, const Viewport& viewport, const PictureOf& pictureOf);

    // The areas that the commands after `index` cover (overlapping, in no order).
    [[nodiscard]] std::span<const PixelRect> after(std::size_t index) const {
        return {m_areas.data(), index < m_countAfter.size() ? m_countAfter[index] : 0};
    }

private:
    std::vector<PixelRect> m_areas;          // the last command's first
    std::vector<std::uint32_t> m_countAfter; // per command: how many of m_areas come after it
};

} // namespace engine
