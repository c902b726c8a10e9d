#pragma once

#include "engine/animation/AnimationData.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Parses the text of an animation file (JSON, see docs/animation-format.md).
//
// The reader is strict: a syntax error, a missing or mistyped field, an unknown key, a
// duplicate name, a parent declared after its child, keyframes out of order or outside the
// movement, or a display index with no display all reject the whole file. On failure it
// returns nothing and writes one line to `error` saying where the problem is
// ("armatures[0].movements[1].duration: must be an integer of at least 1").
[[nodiscard]] std::optional<AnimationFileData> parseAnimationFile(std::string_view text,
                                                                  std::string& error);

} // namespace engine
