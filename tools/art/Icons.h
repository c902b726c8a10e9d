#pragma once

#include "Canvas.h"

#include <string_view>

namespace art {

// Simple pictograms (pause, undo, lock, ...) drawn in one colour inside a square of `size`
// centred on (cx, cy). Unknown names draw a question mark, so a missing icon shows.
void drawIcon(Canvas& c, std::string_view name, float cx, float cy, float size, Color color);

} // namespace art
