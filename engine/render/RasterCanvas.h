#pragma once

#include "engine/render/FrameCanvas.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/RasterTarget.h"
#include "engine/render/StencilStack.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Viewport.h"

#include <vector>

namespace engine {

class HiddenPixels;

// A software Canvas drawing into an RGBA8 framebuffer: the off-screen back end for
// screenshots and the picture that the window back end shows.
//
// World space maps to pixels through the viewport (the director's visible rectangle onto
// the whole framebuffer). Pictures are drawn with bilinear filtering, tint and opacity,
// premultiplied blending and anti-aliased edges; polygons and text are anti-aliased;
// stencils clip with one bit per pixel. (Depth reaches the canvas inside the transforms:
// Node::visit applies the perspective.)
//
// Keep one canvas across frames: it caches the textures and glyphs it has drawn.
// Main thread only.
class RasterCanvas final : public FrameCanvas {
public:
    // A framebuffer of the given pixel size, showing world [0, width] x [0, height] until
    // setViewport() says otherwise.
    RasterCanvas(int pixelWidth, int pixelHeight);

    [[nodiscard]] int pixelWidth() const override { return m_framebuffer.width(); }
    [[nodiscard]] int pixelHeight() const override { return m_framebuffer.height(); }
    // Changes the pixel size (the picture is cleared); the viewport keeps its world rectangle.
    void resize(int pixelWidth, int pixelHeight) override;
    void setVisibleWorld(const Rect& visibleWorld) override;
    [[nodiscard]] const Viewport& viewport() const override { return m_viewport; }

    // Starts a frame: clears to the colour and forgets clips left by the last one.
    void beginFrame(Color4 clearColor = {0, 0, 0, 255}) override;
    void readPixels(Framebuffer& picture) override { picture = m_framebuffer; }
    // Also leaves out the pixels of each draw that later opaque pictures paint over.
    void drawFrame(const DrawList& frame, Color4 clearColor = {0, 0, 0, 255}) override;
    // Redraws only the pixels that changed (the rest of the picture is kept).
    [[nodiscard]] std::vector<PixelRect> drawChanges(const DrawList& frame, const DrawList& shown,
                                                     Color4 clearColor = {0, 0, 0, 255}) override;

    [[nodiscard]] const Framebuffer& framebuffer() const { return m_framebuffer; }
    // Draw calls since beginFrame() (images, polygons, text runs), for statistics.
    [[nodiscard]] unsigned drawCount() const { return m_drawCount; }

    // Drops cached textures, e.g. after picture files were rewritten.
    void forgetTextures() { m_textures.clear(); }

    void drawImage(const std::string& imagePath, const Rect& sourcePixels, const Rect& destination,
                   const AffineTransform& toWorld, Color3 tint, unsigned char opacity,
                   bool rotated = false, bool greyscale = false) override;
    // Edges are smoothed by coverage; the inner sides of a part are drawn hard, so that
    // the parts split the pixels between them exactly.
    void drawImagePart(const std::string& imagePath, const Rect& sourcePixels,
                       const Rect& destination, const AffineTransform& toWorld, Color3 tint,
                       unsigned char opacity, bool rotated, bool greyscale,
                       PartEdges edges) override;
    void fillPolygon(std::span<const Vec2> points, const AffineTransform& toWorld,
                     Color4 color) override;
    void strokePolygon(std::span<const Vec2> points, bool closed, float width,
                       const AffineTransform& toWorld, Color4 color) override;
    void drawText(std::string_view utf8, float fontSize, Vec2 baselineStart,
                  const AffineTransform& toWorld, Color4 color) override;
    void beginStencil(float alphaThreshold) override;
    void endStencil(bool inverted) override;
    void popClip() override;

private:
    struct ClipEntry {
        bool real = false; // false: refused because another stencil was being written
        bool ended = false;
        float threshold = 0;
    };

    // Forgets the last frame's clips and statistics; draws reach only `area`.
    void startFrame(const PixelRect& area);
    [[nodiscard]] RasterTarget target();
    void finishDraw(const PixelRect& touched);
    // What later pictures of the frame hide, checked on this canvas's textures.
    [[nodiscard]] HiddenPixels hiddenPixels(const DrawList& frame);
    // Replays the frame's commands from `first`, each leaving out what later ones hide.
    void replayUnhidden(const DrawList& frame, std::size_t first, const HiddenPixels& hidden);
    void fillContoursInWorld(std::vector<std::vector<Vec2>>& contours,
                             const AffineTransform& toWorld, Color4 color);

    Framebuffer m_framebuffer;
    Viewport m_viewport;
    StencilStack m_stencil;
    std::uint8_t* m_stencilScratch = nullptr; // while a stencil is written
    std::vector<ClipEntry> m_clips;
    TextureCache m_textures;
    GlyphCache m_glyphs;
    unsigned m_drawCount = 0;
    PixelRect m_area;                    // the pixels this frame draws: all, or the changed ones
    std::span<const PixelRect> m_hidden; // what later draws of the frame being replayed hide
};

} // namespace engine
