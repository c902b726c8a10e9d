// The sprite atlas reader on an arbitrary atlas file.
//
// Input: the bytes of one atlas file (docs/atlas-format.md), read as "fuzz/atlas.json"
// ahead of the shipped content, so that the picture it names can be a real one.
//
// Promises checked: a file is loaded whole or refused whole; every frame of a loaded atlas
// has a positive size, and its trimmed pixels lie inside its original frame; removing the
// atlas removes its frames.

#include "FuzzSupport.h"
#include "engine/graphics/SpriteFrameCache.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kName = "fuzz/atlas.json";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::searchScratchFirst();
    fuzz::quietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(fuzz::scratch() / kName, text);
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    cache.removeAll();

    const bool loaded = cache.addAtlas(kName);
    fuzz::require(loaded == cache.hasAtlas(kName), "an atlas is loaded exactly when it says so");
    if (!loaded) {
        return 0;
    }
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    fuzz::require(file.is_object() && file.contains("frames") && file["frames"].is_object(),
                  "a loaded atlas has its frames");
    std::vector<std::string> names;
    for (const auto& [name, value] : file["frames"].items()) {
        names.push_back(name);
        const engine::SpriteFrame* frame = cache.findFrame(name);
        fuzz::require(frame != nullptr, "every frame of a loaded atlas is found");
        const engine::Size shown = frame->size();
        const engine::Size original = frame->originalSize();
        const engine::Vec2 trim = frame->trimOffset();
        fuzz::require(shown.width > 0 && shown.height > 0, "a frame has a positive size");
        fuzz::require(trim.x >= 0 && trim.y >= 0 && trim.x + shown.width <= original.width &&
                          trim.y + shown.height <= original.height,
                      "the trimmed pixels lie inside the original frame");
    }
    cache.removeAtlas(kName);
    fuzz::require(!cache.hasAtlas(kName), "a removed atlas is gone");
    for (const std::string& name : names) {
        const engine::SpriteFrame* frame = cache.findFrame(name);
        fuzz::require(frame == nullptr || frame->imagePath() == name,
                      "a removed atlas takes its frames with it (a picture file of the name "
                      "may stand in)");
    }
    return 0;
}
