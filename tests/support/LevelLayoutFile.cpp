/*
 * Builds a layout as a JSON tree, a root Node holding one flat child Node per place, and writes it
 * over whatever the path held.
 */
#include "tests/support/LevelLayoutFile.h"

#include "engine/layout/LayoutReader.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace testing_support {

void writeLevelLayout(const std::filesystem::path& path, const std::vector<TestPlace>& places) {
    nlohmann::json children = nlohmann::json::array();
    for (const TestPlace& place : places) {
        children.push_back({{"type", "Node"},
                            {"name", place.name},
                            {"tag", place.tag},
                            {"position", {place.position.x, place.position.y}},
                            {"z", place.z},
                            {"rotation", place.rotation}});
    }
    const nlohmann::json file = {{"version", 1},
                                 {"root", {{"type", "Node"}, {"children", children}}}};
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the cache is cleared.
    std::ofstream(path) << file.dump(1);
    engine::LayoutReader::instance().clearCache();
}

} // namespace testing_support
