#pragma once

#include "engine/base/Ref.h"
#include "engine/graphics/SpriteFrame.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Sprite frames by name ("jinbi_2.png"), loaded from atlas files (our JSON format, see
// docs/atlas-format.md).
//
// Lookup order for a name: the frames of the loaded atlases, in the order the atlases were
// loaded (a name that two atlases define resolves to the earlier one; the duplicate is
// logged); then frames added with addFrame(); then a picture file of that name found
// through Files, shown whole. The last rule lets a single picture be used wherever a frame
// name is expected; such frames are kept until removeAll().
//
// Frames are retained by the cache; a sprite that shows a frame retains it too, so removing
// an atlas never pulls a frame from under a sprite. Main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads an atlas file by resource name. Loading an atlas that is loaded already does
    // nothing and returns true. A missing or malformed file (bad JSON, no picture, a frame
    // with a bad rectangle) logs one line naming the file and the fault, loads nothing
    // from it, and returns false.
    bool addAtlas(std::string_view atlasPath);
    // Removes the frames of one atlas (nothing when it is not loaded).
    void removeAtlas(std::string_view atlasPath);
    [[nodiscard]] bool hasAtlas(std::string_view atlasPath) const;
    // Removes every atlas, every added frame and every picture-file frame.
    void removeAll();

    // Adds a frame under a name outside any atlas (replacing an added frame of that name).
    void addFrame(std::string name, SpriteFrame* frame);

    // The frame of that name, or nullptr with one log line naming it.
    [[nodiscard]] SpriteFrame* frame(std::string_view name);
    // The frame of that name or nullptr, without a log line (for optional pictures).
    [[nodiscard]] SpriteFrame* findFrame(std::string_view name);

private:
    [[nodiscard]] SpriteFrame* findExactFrame(std::string_view name);
    void noteVariant(const std::string& name);

    struct Atlas {
        std::string path;
        std::unordered_map<std::string, Ref<SpriteFrame>> frames;
    };

    SpriteFrameCache() = default;
    void rebuildIndex();

    std::vector<Atlas> m_atlases;                               // in load order
    std::unordered_map<std::string, SpriteFrame*> m_atlasIndex; // non-owning, into m_atlases
    std::unordered_map<std::string, Ref<SpriteFrame>> m_addedFrames;
    std::unordered_map<std::string, Ref<SpriteFrame>> m_pictureFrames;
    // Plain names that have variants among the atlas and added frames.
    std::unordered_set<std::string> m_variedNames;
};

} // namespace engine
