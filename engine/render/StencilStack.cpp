/*
 * Keeps nested clips as byte masks, each already combined with its parent, so a draw tests only
 * the top one. beginWrite() lends out the scratch mask, noteWritten() gathers the rectangle drawn
 * on it, and endWrite() turns it into a new level. Popped levels keep their buffers for reuse.
 */
#include "engine/render/StencilStack.h"

#include <algorithm>

namespace engine {

void StencilStack::reset(int width, int height) {
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        m_scratch.assign(std::size_t(width) * height, 0);
        // Old masks have the wrong size; at an unchanged size they stay allocated and only the
        // depth drops.
        m_levels.clear();
    }
    m_writing = false;
    m_written = {};
    m_depth = 0;
}

std::uint8_t* StencilStack::beginWrite() {
    if (m_writing) {
        return nullptr;
    }
    m_writing = true;
    m_written = {};
    return m_scratch.data();
}

void StencilStack::noteWritten(const PixelRect& rect) {
    if (rect.empty()) {
        return;
    }
    m_written = m_written.empty()
                    ? rect
                    : PixelRect{std::min(m_written.x0, rect.x0), std::min(m_written.y0, rect.y0),
                                std::max(m_written.x1, rect.x1), std::max(m_written.y1, rect.y1)};
}

void StencilStack::endWrite(std::uint8_t threshold, bool inverted) {
    if (!m_writing) {
        return;
    }
    m_writing = false;
    // Read before m_depth grows, while bounds() and clipMask() still describe the parent.
    const PixelRect parentBounds = bounds();
    const std::uint8_t* parentMask = clipMask();
    if (m_levels.size() <= m_depth) {
        m_levels.emplace_back();
    }
    Level& level = m_levels[m_depth];
    level.mask.resize(std::size_t(m_width) * m_height);
    const PixelRect written = m_written.intersected({0, 0, m_width, m_height});
    // Outside the written rectangle the scratch mask is zero: a plain clip is empty there,
    // an inverted one is the parent's.
    level.bounds = inverted ? parentBounds : written.intersected(parentBounds);
    bool solid = true;
    for (int y = level.bounds.y0; y < level.bounds.y1; ++y) {
        const std::size_t start = std::size_t(y) * m_width;
        for (int x = level.bounds.x0; x < level.bounds.x1; ++x) {
            const std::size_t i = start + x;
            // With threshold 128, a byte of 200 is inside a plain clip and outside an inverted
            // one.
            bool inside = (m_scratch[i] > threshold) != inverted;
            if (parentMask != nullptr && parentMask[i] == 0) {
                inside = false;
            }
            level.mask[i] = inside ? 255 : 0;
            solid = solid && inside;
        }
    }
    // When each pixel in the bounds is inside, clipMask() returns null and the bounds alone do the
    // clipping.
    level.solid = solid;
    // Clears the written rectangle, not level.bounds, which the parent may have cut smaller;
    // leftover bytes would show up in the next stencil.
    for (int y = written.y0; y < written.y1; ++y) {
        std::uint8_t* row = m_scratch.data() + std::size_t(y) * m_width;
        std::fill(row + written.x0, row + written.x1, std::uint8_t(0));
    }
    m_written = {};
    ++m_depth;
}

bool StencilStack::pop() {
    if (m_depth == 0) {
        return false;
    }
    --m_depth;
    return true;
}

const std::uint8_t* StencilStack::clipMask() const {
    if (m_depth == 0 || m_levels[m_depth - 1].solid) {
        return nullptr;
    }
    return m_levels[m_depth - 1].mask.data();
}

PixelRect StencilStack::bounds() const {
    return m_depth == 0 ? PixelRect{0, 0, m_width, m_height} : m_levels[m_depth - 1].bounds;
}

} // namespace engine
