#pragma once

#include <filesystem>

namespace engine {

class RasterCanvas;

// Headless pictures of what the director shows; no display needed.

// Draws the director's running scene (and a fade in progress) into the canvas: a new frame
// cleared to black, the director's visible rectangle on the canvas's whole framebuffer.
// With no running scene the frame stays black.
void renderRunningScene(RasterCanvas& canvas);

// Renders the running scene at the director's frame size, or at the given pixel size (the
// visible area is stretched to it), and writes it as a PNG. False, with one log line, when
// the size is empty or the file cannot be written. Reuses one canvas across calls, so
// pictures are decoded once; main thread only.
[[nodiscard]] bool takeScreenshot(const std::filesystem::path& file);
[[nodiscard]] bool takeScreenshot(const std::filesystem::path& file, int pixelWidth,
                                  int pixelHeight);

} // namespace engine
