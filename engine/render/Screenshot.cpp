/*
 * Turns the running scene into a PNG: it is recorded into a draw list, the list is drawn on a
 * canvas, and the canvas's pixels are copied out and written. One canvas is kept between calls,
 * made on first use unless setScreenshotCanvas() gave one.
 */
#include "engine/render/Screenshot.h"

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RasterCanvas.h"
#include "engine/scene/Director.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

std::unique_ptr<FrameCanvas>& screenshotCanvas() {
    static std::unique_ptr<FrameCanvas> canvas;
    return canvas;
}

} // namespace

void recordRunningScene(DrawList& frame) {
    frame.clear();
    RecordingCanvas recorder(frame);
    Director::instance().drawScene(recorder);
}

void renderRunningScene(FrameCanvas& canvas) {
    Director& director = Director::instance();
    // Set before drawFrame(), which maps the recorded world coordinates through this rectangle.
    canvas.setVisibleWorld(Rect{director.visibleOrigin(), director.visibleSize()});
    DrawList frame;
    recordRunningScene(frame);
    canvas.drawFrame(frame, {0, 0, 0, 255});
}

bool takeScreenshot(const std::filesystem::path& file) {
    const Size frame = Director::instance().frameSize();
    // Rounds to the nearest pixel; a plain cast would turn 1279.6 into 1279.
    return takeScreenshot(file, int(std::lround(frame.width)), int(std::lround(frame.height)));
}

bool takeScreenshot(const std::filesystem::path& file, int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        logError("render", "screenshot \"" + file.string() + "\" not taken: the size " +
                               std::to_string(pixelWidth) + " x " + std::to_string(pixelHeight) +
                               " is empty");
        return false;
    }
    std::unique_ptr<FrameCanvas>& canvas = screenshotCanvas();
    if (!canvas) {
        canvas = std::make_unique<RasterCanvas>(pixelWidth, pixelHeight);
    }
    // Applies to a canvas handed in from outside too; at an equal size its buffers are kept.
    if (canvas->pixelWidth() != pixelWidth || canvas->pixelHeight() != pixelHeight) {
        canvas->resize(pixelWidth, pixelHeight);
    }
    renderRunningScene(*canvas);
    Framebuffer picture;
    canvas->readPixels(picture);
    return writePng(picture, file);
}

void setScreenshotCanvas(std::unique_ptr<FrameCanvas> canvas) {
    // Destroys the canvas held before. After nullptr the next takeScreenshot() builds a
    // RasterCanvas.
    screenshotCanvas() = std::move(canvas);
}

} // namespace engine
