#pragma once

#include "engine/animation/AnimationData.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The registry of animation files and the armatures they define, by armature name.
//
// Registering a file reads it through Files (a resource name such as
// "animal/jinbidiaoluo/jinbidiaoluo.csb"), parses it once, loads the atlases it names into
// the sprite-frame cache, and makes its armatures available by name to Armature::create.
//
// - Registering a file again is a no-op that returns true.
// - A missing or malformed file logs one line naming the file and the fault, registers
//   nothing and returns false; a later call tries again (the file may have been fixed).
// - An atlas that fails to load is logged by the cache; the armatures still register and
//   their bones show nothing where a frame is missing.
// - An armature name already registered by another file keeps the first registration; the
//   duplicate is logged and skipped, the file's other armatures register.
//
// Armature nodes share the data with the library, so removing a file never pulls data
// from under a live armature. Main thread only.
class AnimationLibrary {
public:
    static AnimationLibrary& instance();

    bool registerFile(std::string_view path);
    [[nodiscard]] bool isRegistered(std::string_view path) const;
    // Forgets the file's armatures (their atlases stay loaded: other files or sprites may
    // use the same frames). Nothing happens for a file that is not registered.
    void removeFile(std::string_view path);
    // Forgets every file.
    void removeAll();

    // The armature of that name, or nullptr.
    [[nodiscard]] std::shared_ptr<const ArmatureData> armature(std::string_view name) const;
    // The armatures a registered file defined (empty for an unknown file).
    [[nodiscard]] std::vector<std::string> armatureNames(std::string_view path) const;

private:
    AnimationLibrary() = default;

    std::map<std::string, std::vector<std::string>, std::less<>> m_files; // path -> armatures
    std::map<std::string, std::shared_ptr<const ArmatureData>, std::less<>> m_armatures;
};

} // namespace engine
