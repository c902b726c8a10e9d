#pragma once

#include "Canvas.h"

#include <filesystem>

namespace art {

// Writes the canvas as an 8-bit RGBA PNG (parent folders created). Exits the program with a
// message when the file cannot be written: a build step must fail loudly.
void writePng(const Canvas& canvas, const std::filesystem::path& file);

} // namespace art
