#pragma once

#include "engine/base/Geometry.h"

#include <filesystem>
#include <string>
#include <vector>

// One place of a level layout written by a test.
struct TestPlace {
    std::string name; // id and covers, "3_7_9"
    int tag = 0;      // 1 to 52 fixes the card
    engine::Vec2 position;
    int z = 0;
    float rotation = 0;
};

namespace testing_support {

// Writes a level layout file (the engine's layout format, one child of the root per place)
// at `path`, making its folders; the layout reader's cache is cleared so the next build
// reads it.
void writeLevelLayout(const std::filesystem::path& path, const std::vector<TestPlace>& places);

} // namespace testing_support
