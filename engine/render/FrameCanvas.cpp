/*
 * Default ways to draw a recorded frame, built on the canvas's own virtual calls.
 */
#include "engine/render/FrameCanvas.h"

#include "engine/render/DrawList.h"
#include "engine/render/Occlusion.h"

namespace engine {

void FrameCanvas::drawFrame(const DrawList& frame, Color4 clearColor) {
    // Clearing comes first, since the replay draws on top and may leave out leading commands.
    beginFrame(clearColor);
    frame.replay(*this, firstUnhiddenCommand(frame, viewport()));
}

std::vector<PixelRect> FrameCanvas::drawChanges(const DrawList& frame, const DrawList& shown,
                                                Color4 clearColor) {
    if (frame == shown) {
        return {};
    }
    // Redraws everything, so the area returned is the full canvas.
    drawFrame(frame, clearColor);
    return {{0, 0, pixelWidth(), pixelHeight()}};
}

} // namespace engine
