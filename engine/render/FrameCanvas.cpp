#include "engine/render/FrameCanvas.h"

#include "engine/render/DrawList.h"
#include "engine/render/Occlusion.h"

namespace engine {

void FrameCanvas::drawFrame(const DrawList& frame, Color4 clearColor) {
    beginFrame(clearColor);
    frame.replay(*this, firstUnhiddenCommand(frame, viewport()));
}

} // namespace engine
