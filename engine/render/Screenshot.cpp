#include "engine/render/Screenshot.h"

#include "engine/base/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RasterCanvas.h"
#include "engine/scene/Director.h"

#include <cmath>
#include <string>

namespace engine {

void renderRunningScene(RasterCanvas& canvas) {
    Director& director = Director::instance();
    canvas.setVisibleWorld(Rect{director.visibleOrigin(), director.visibleSize()});
    canvas.beginFrame({0, 0, 0, 255});
    director.drawScene(canvas);
}

bool takeScreenshot(const std::filesystem::path& file) {
    const Size frame = Director::instance().frameSize();
    return takeScreenshot(file, int(std::lround(frame.width)), int(std::lround(frame.height)));
}

bool takeScreenshot(const std::filesystem::path& file, int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        logError("render", "screenshot \"" + file.string() + "\" not taken: the size " +
                               std::to_string(pixelWidth) + " x " + std::to_string(pixelHeight) +
                               " is empty");
        return false;
    }
    static RasterCanvas canvas(pixelWidth, pixelHeight);
    if (canvas.framebuffer().width() != pixelWidth ||
        canvas.framebuffer().height() != pixelHeight) {
        canvas.resize(pixelWidth, pixelHeight);
    }
    renderRunningScene(canvas);
    return writePng(canvas.framebuffer(), file);
}

} // namespace engine
