#pragma once

#include <filesystem>
#include <memory>

namespace engine {

class DrawList;
class FrameCanvas;

// Headless pictures of what the director shows; no display needed.

// Records what the director's running scene (and a fade in progress) draws, in world
// space, replacing the list's contents.
void recordRunningScene(DrawList& frame);

// Draws the director's running scene (and a fade in progress) into the canvas: a new frame
// cleared to black, the director's visible rectangle on the canvas's whole picture.
// With no running scene the frame stays black.
void renderRunningScene(FrameCanvas& canvas);

// Renders the running scene at the director's frame size, or at the given pixel size (the
// visible area is stretched to it), and writes it as a PNG. False, with one log line, when
// the size is empty or the file cannot be written. Reuses one canvas across calls, so
// pictures are decoded once; main thread only.
[[nodiscard]] bool takeScreenshot(const std::filesystem::path& file);
[[nodiscard]] bool takeScreenshot(const std::filesystem::path& file, int pixelWidth,
                                  int pixelHeight);

// The canvas that screenshots are drawn with (resized to each screenshot): the software
// renderer unless another back end is given; nullptr goes back to the software renderer.
void setScreenshotCanvas(std::unique_ptr<FrameCanvas> canvas);

} // namespace engine
