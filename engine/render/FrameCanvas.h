#pragma once

#include "engine/render/Canvas.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/RasterTarget.h"
#include "engine/render/Viewport.h"

#include <vector>

namespace engine {

class DrawList;

// A Canvas that draws whole frames into pixels: the software renderer and the OpenGL ES
// renderer. A frame is beginFrame(), the drawing calls, then readPixels() when the picture
// is wanted in memory (screenshots, tests).
//
// World space maps to the pixels through the visible world rectangle: its lower-left
// corner on the bottom-left pixel corner, its upper-right on the top-right one (see
// Viewport).
class FrameCanvas : public Canvas {
public:
    [[nodiscard]] virtual int pixelWidth() const = 0;
    [[nodiscard]] virtual int pixelHeight() const = 0;
    // Changes the pixel size; the visible world rectangle is kept.
    virtual void resize(int pixelWidth, int pixelHeight) = 0;
    virtual void setVisibleWorld(const Rect& visibleWorld) = 0;
    [[nodiscard]] virtual const Viewport& viewport() const = 0;

    // Starts a frame: clears to the colour and forgets clips left by the last one.
    virtual void beginFrame(Color4 clearColor) = 0;
    // Copies the picture drawn so far (rows top to bottom, premultiplied) into `picture`,
    // resizing it to the canvas.
    virtual void readPixels(Framebuffer& picture) = 0;

    // Starts a frame and draws a recorded one, leaving out the draws that an opaque picture
    // over the whole frame hides.
    virtual void drawFrame(const DrawList& frame, Color4 clearColor = {0, 0, 0, 255});
    // Brings the picture of `shown` (the last frame drawn, still in the canvas) up to
    // `frame` and returns the areas that changed (none: nothing to show anew). A canvas
    // that keeps its picture draws only those (see changedAreas); the default draws the
    // whole frame when anything changed.
    [[nodiscard]] virtual std::vector<PixelRect>
    drawChanges(const DrawList& frame, const DrawList& shown, Color4 clearColor = {0, 0, 0, 255});
};

} // namespace engine
