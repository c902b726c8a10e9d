/*
 * Draws pictures, polygons and text in software into a framebuffer, or into a stencil that clips
 * later draws. A draw chains its transform down to pixels, asks target() where it may write, hands
 * the shape to a rasteriser and reports the touched rectangle to finishDraw(). Frames start in
 * startFrame(), which limits drawing to an area; a recorded list is replayed command by command,
 * with m_hidden set for each. Clips follow the order beginStencil(), shape draws, endStencil(),
 * clipped draws, popClip(), and m_clips remembers which of them own a level of m_stencil.
 */
#include "engine/render/RasterCanvas.h"

#include "engine/base/Log.h"
#include "engine/render/Damage.h"
#include "engine/render/DrawList.h"
#include "engine/render/Occlusion.h"
#include "engine/render/PictureMapping.h"
#include "engine/render/PolygonRasterizer.h"
#include "engine/render/QuadRasterizer.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

#include <cmath>

namespace engine {

namespace {

std::uint32_t premultiplied(Color4 c) {
    return Framebuffer::premultiply(c.r, c.g, c.b, c.a);
}

} // namespace

RasterCanvas::RasterCanvas(int pixelWidth, int pixelHeight) {
    // Set here because resize() leaves the world rectangle alone; a negative size becomes an empty
    // world.
    m_viewport.visibleWorld =
        Rect{0, 0, float(std::max(pixelWidth, 0)), float(std::max(pixelHeight, 0))};
    resize(pixelWidth, pixelHeight);
}

void RasterCanvas::resize(int pixelWidth, int pixelHeight) {
    m_framebuffer = Framebuffer(pixelWidth, pixelHeight);
    // Sizes are read back from the framebuffer, not taken from the arguments, so the viewport, the
    // stencil and the area match what it really holds.
    m_viewport.pixelWidth = m_framebuffer.width();
    m_viewport.pixelHeight = m_framebuffer.height();
    m_stencil.reset(m_framebuffer.width(), m_framebuffer.height());
    m_area = {0, 0, m_framebuffer.width(), m_framebuffer.height()};
}

void RasterCanvas::setVisibleWorld(const Rect& visibleWorld) {
    m_viewport.visibleWorld = visibleWorld;
}

void RasterCanvas::beginFrame(Color4 clearColor) {
    m_framebuffer.clear(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    startFrame({0, 0, m_framebuffer.width(), m_framebuffer.height()});
}

// Leaves the pixels as they are: beginFrame() clears the whole picture, drawChanges() only the
// area. The stencil levels, the scratch pointer and m_clips describe one state, so they are reset
// together.
void RasterCanvas::startFrame(const PixelRect& area) {
    m_area = area;
    m_stencil.reset(m_framebuffer.width(), m_framebuffer.height());
    m_stencilScratch = nullptr;
    m_clips.clear();
    m_drawCount = 0;
}

// Built anew for each draw, since clips, hidden pixels and the stencil being written change
// between draws.
RasterTarget RasterCanvas::target() {
    RasterTarget t;
    t.pixels = m_framebuffer.data();
    t.width = m_framebuffer.width();
    t.height = m_framebuffer.height();
    if (m_stencilScratch != nullptr) {
        // The enclosing clip is not applied here, because endWrite() combines the new mask with
        // its parent. Hidden pixels are not passed either: a pixel painted over later still
        // decides the shape of the clip.
        t.bounds = m_area;
        t.stencil = m_stencilScratch;
    } else {
        // The bounds are needed even with a mask, as endWrite() fills mask bytes only inside its
        // level's bounds.
        t.bounds = m_stencil.bounds().intersected(m_area);
        t.clipMask = m_stencil.clipMask();
        t.hidden = m_hidden;
    }
    return t;
}

void RasterCanvas::drawFrame(const DrawList& frame, Color4 clearColor) {
    beginFrame(clearColor);
    replayUnhidden(frame, firstUnhiddenCommand(frame, m_viewport), hiddenPixels(frame));
}

// Looks textures up by the same path and greyscale flag as drawImagePart(), so the check reads the
// texels that are drawn.
HiddenPixels RasterCanvas::hiddenPixels(const DrawList& frame) {
    return HiddenPixels(frame, m_viewport, [this](const DrawList::Command& image) {
        return m_textures.texture(image.text, image.greyscale);
    });
}

void RasterCanvas::replayUnhidden(const DrawList& frame, std::size_t first,
                                  const HiddenPixels& hidden) {
    for (std::size_t i = first; i < frame.size(); ++i) {
        m_hidden = hidden.after(i);
        frame.replayCommand(*this, i);
    }
    // The span does not own its rectangles. Left set, it would make later direct draws leave out
    // pixels that nothing paints over.
    m_hidden = {};
}

// Expects the framebuffer to hold `shown`, drawn with the same viewport and clear colour, because
// pixels outside the changed areas are kept. Each area is cleared and the list replayed into it,
// cut to that area by m_area.
std::vector<PixelRect> RasterCanvas::drawChanges(const DrawList& frame, const DrawList& shown,
                                                 Color4 clearColor) {
    const std::vector<PixelRect> changed = changedAreas(frame, shown, m_viewport);
    if (changed.empty()) {
        return changed;
    }
    // Neither result depends on the area, so both are worked out once for the whole loop.
    const std::size_t first = firstUnhiddenCommand(frame, m_viewport);
    const HiddenPixels hidden = hiddenPixels(frame);
    const std::uint32_t clear =
        Framebuffer::premultiply(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    for (const PixelRect& area : changed) {
        startFrame(area);
        for (int y = area.y0; y < area.y1; ++y) {
            std::fill(m_framebuffer.row(y) + area.x0, m_framebuffer.row(y) + area.x1, clear);
        }
        replayUnhidden(frame, first, hidden);
    }
    return changed;
}

// Every stencil draw must report its rectangle: endWrite() derives the clip's bounds from it and
// zeroes only those scratch bytes, so an unreported pixel would leak into the next stencil. A draw
// that touched nothing still counts.
void RasterCanvas::finishDraw(const PixelRect& touched) {
    ++m_drawCount;
    if (m_stencilScratch != nullptr) {
        m_stencil.noteWritten(touched);
    }
}

void RasterCanvas::drawImage(const std::string& imagePath, const Rect& sourcePixels,
                             const Rect& destination, const AffineTransform& toWorld, Color3 tint,
                             unsigned char opacity, bool rotated, bool greyscale) {
    drawImagePart(imagePath, sourcePixels, destination, toWorld, tint, opacity, rotated, greyscale,
                  {});
}

void RasterCanvas::drawImagePart(const std::string& imagePath, const Rect& sourcePixels,
                                 const Rect& destination, const AffineTransform& toWorld,
                                 Color3 tint, unsigned char opacity, bool rotated, bool greyscale,
                                 PartEdges edges) {
    // Tested before the texture lookup, so an invisible picture does not cause one.
    if (opacity == 0 || m_framebuffer.empty()) {
        return;
    }
    const Texture* texture = m_textures.texture(imagePath, greyscale);
    if (texture == nullptr) {
        return;
    }
    const PixelRect texels = sourceTexels(sourcePixels, texture->width(), texture->height());
    if (texels.empty() || destination.size.width <= 0 || destination.size.height <= 0) {
        return;
    }
    // The rightmost transform applies first: texels to node, node to world, world to pixels.
    const AffineTransform texelToPixel =
        m_viewport.worldToPixels() * toWorld * texelToNode(texels, destination, rotated);
    // The determinant is the area in pixels that one texel covers: scaling by 2 and 3 gives 6, a
    // picture squeezed flat gives 0. Near 0 there is no usable inverse for the call below.
    if (std::fabs(texelToPixel.a * texelToPixel.d - texelToPixel.b * texelToPixel.c) <
        kDegenerateDeterminant) {
        return;
    }
    const TextureRegion region{texture->data(), texture->width(), texels};
    // Texel sides: y runs down the picture; a turned frame's rows run down its columns.
    const RegionSides soft = rotated
                                 ? RegionSides{edges.bottom, edges.top, edges.left, edges.right}
                                 : RegionSides{edges.left, edges.right, edges.top, edges.bottom};
    finishDraw(drawTexturedRegion(target(), region, texelToPixel.inverted(),
                                  Modulation::of(tint.r, tint.g, tint.b, opacity), soft));
}

// Overwrites the caller's points with pixel coordinates, so callers pass contours they own.
void RasterCanvas::fillContoursInWorld(std::vector<std::vector<Vec2>>& contours,
                                       const AffineTransform& toWorld, Color4 color) {
    const AffineTransform toPixels = m_viewport.worldToPixels() * toWorld;
    for (std::vector<Vec2>& contour : contours) {
        for (Vec2& p : contour) {
            p = toPixels.apply(p);
        }
    }
    finishDraw(fillContours(target(), contours, premultiplied(color)));
}

void RasterCanvas::fillPolygon(std::span<const Vec2> points, const AffineTransform& toWorld,
                               Color4 color) {
    if (color.a == 0 || points.size() < 3 || m_framebuffer.empty()) {
        return;
    }
    std::vector<std::vector<Vec2>> contours{std::vector<Vec2>(points.begin(), points.end())};
    fillContoursInWorld(contours, toWorld, color);
}

void RasterCanvas::strokePolygon(std::span<const Vec2> points, bool closed, float width,
                                 const AffineTransform& toWorld, Color4 color) {
    // Written as !(width > 0) so that a NaN width is refused too; width <= 0 would let it through.
    if (color.a == 0 || points.size() < 2 || !(width > 0) || m_framebuffer.empty()) {
        return;
    }
    // The outline is built before the transform, so the line width scales with the node: width 2
    // under a scale of 3 becomes 6.
    std::vector<std::vector<Vec2>> contours = strokeContours(points, closed, width);
    fillContoursInWorld(contours, toWorld, color);
}

// Draws each glyph as a textured region but calls finishDraw() once with the union of their
// rectangles, so a run counts as one draw.
void RasterCanvas::drawText(std::string_view utf8, float fontSize, Vec2 baselineStart,
                            const AffineTransform& toWorld, Color4 color) {
    if (color.a == 0 || utf8.empty() || !(fontSize > 0) || m_framebuffer.empty()) {
        return;
    }
    Font& font = Font::instance();
    const AffineTransform toPixels = m_viewport.worldToPixels() * toWorld;
    const std::optional<ScreenText> scale = screenText(fontSize, toPixels);
    if (!scale) {
        return;
    }
    const Modulation modulation = Modulation::of(color.r, color.g, color.b, color.a);
    PixelRect touched;
    for (const PlacedGlyph& placed : font.placeLine(decodeUtf8(utf8), fontSize)) {
        const GlyphCache::Glyph& glyph = m_glyphs.glyph(font, placed.codePoint, scale->pixelSize);
        // A glyph without texels draws nothing; the gap it leaves is kept, because the next glyph
        // has its own penX.
        if (glyph.texture.empty()) {
            continue;
        }
        const AffineTransform texelToPixel = scale->glyphToPixels(
            toPixels, baselineStart, placed.penX, glyph.bearingX, glyph.bearingY);
        const TextureRegion region{glyph.texture.data(), glyph.texture.width(),
                                   PixelRect{0, 0, glyph.texture.width(), glyph.texture.height()}};
        const PixelRect drawn =
            drawTexturedRegion(target(), region, texelToPixel.inverted(), modulation);
        if (!drawn.empty()) {
            // The first rectangle is taken as it is. Joined with the initial empty one at 0, a
            // glyph spanning x 50 to 60 would report 0 to 60.
            touched =
                touched.empty()
                    ? drawn
                    : PixelRect{std::min(touched.x0, drawn.x0), std::min(touched.y0, drawn.y0),
                                std::max(touched.x1, drawn.x1), std::max(touched.y1, drawn.y1)};
        }
    }
    finishDraw(touched);
}

void RasterCanvas::beginStencil(float alphaThreshold) {
    ClipEntry entry;
    entry.threshold = std::clamp(alphaThreshold, 0.0f, 1.0f);
    if (m_stencilScratch != nullptr) {
        logError("render", "a stencil began while another was being written; its draws join "
                           "the outer stencil");
    } else {
        m_stencilScratch = m_stencil.beginWrite();
        entry.real = m_stencilScratch != nullptr;
    }
    // A refused stencil is recorded as well, so that its own endStencil() and popClip() find an
    // entry and leave the outer one alone.
    m_clips.push_back(entry);
}

void RasterCanvas::endStencil(bool inverted) {
    // Searches from the newest entry back, so with a refused stencil inside a real one the first
    // call ends the inner and the second ends the outer.
    auto open =
        std::find_if(m_clips.rbegin(), m_clips.rend(), [](const ClipEntry& e) { return !e.ended; });
    if (open == m_clips.rend()) {
        logError("render", "endStencil() without beginStencil(); ignored");
        return;
    }
    open->ended = true;
    if (open->real) {
        // A threshold of 0.5 gives 127.5, rounded to 128, and endWrite() counts only alphas above
        // that as inside.
        m_stencil.endWrite(std::uint8_t(std::lround(open->threshold * 255.0f)), inverted);
        m_stencilScratch = nullptr;
    }
}

void RasterCanvas::popClip() {
    if (m_clips.empty()) {
        logError("render", "popClip() without a clip; ignored");
        return;
    }
    ClipEntry entry = m_clips.back();
    m_clips.pop_back();
    // A refused stencil pushed no level, so popping here would remove another clip's.
    if (!entry.real) {
        return;
    }
    if (!entry.ended) {
        logError("render", "popClip() before endStencil(); the stencil is dropped");
        // Closes the write so that the scratch bytes are zeroed. No byte exceeds 255, so the level
        // it pushes is empty, and the pop() below removes it at once.
        m_stencil.endWrite(255, false);
        m_stencilScratch = nullptr;
    }
    m_stencil.pop();
}

} // namespace engine
