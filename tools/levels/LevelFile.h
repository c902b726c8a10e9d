#pragma once

#include "tools/levels/CardPlace.h"

#include <string>
#include <vector>

// The layout file of a level: a root node whose children are the card places, each named
// by its id and its cover list joined with "_" ("7_3_4": card 7, lying under cards 3 and 4),
// tagged with its fixed card (0 for a random one), with its position, z-order and rotation.
namespace LevelFile {

[[nodiscard]] std::string placeName(const CardPlace& place);

// The file's text (JSON in the layout format, one card place per line).
[[nodiscard]] std::string write(const std::vector<CardPlace>& places, const std::string& shape);

} // namespace LevelFile
