#pragma once

#include "game/model/LayoutPlace.h"

#include <optional>
#include <string_view>
#include <vector>

// The card places of a level layout file (a layout whose root's children are the places:
// tag and name; the rest of each place only matters on screen). Nothing when the file
// cannot be read; a place whose name has no pieces gets id 0 and no covers.
[[nodiscard]] std::optional<std::vector<LayoutPlace>> readLevelLayout(std::string_view file);
