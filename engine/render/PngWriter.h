#pragma once

#include "engine/render/Framebuffer.h"

#include <filesystem>

namespace engine {

// Writes the framebuffer as an 8-bit RGBA PNG with straight alpha, as image viewers expect.
// The file appears whole or not at all: it is written beside the target and renamed.
// Returns false, with one log line naming the file, when it cannot be written (missing
// folder, no permission, empty framebuffer); the folder is not created.
[[nodiscard]] bool writePng(const Framebuffer& framebuffer, const std::filesystem::path& file);

} // namespace engine
