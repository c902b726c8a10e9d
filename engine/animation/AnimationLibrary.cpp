/*
 * Keeps parsed animation files in two maps that must change together: one from path to the
 * armature names that file contributed, the other from armature name to its shared data.
 * Registration reads, parses, loads atlases and then fills both maps. Removal walks a file's name
 * list to find what to erase from the second map, and lookups by name serve Armature::init.
 */
#include "engine/animation/AnimationLibrary.h"

#include "engine/animation/AnimationFileReader.h"
#include "engine/base/Log.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "AnimationLibrary";

} // namespace

AnimationLibrary& AnimationLibrary::instance() {
    static AnimationLibrary library;
    return library;
}

bool AnimationLibrary::registerFile(std::string_view path) {
    if (isRegistered(path)) {
        return true;
    }
    std::optional<std::string> text = Files::instance().readBytes(path);
    if (!text) {
        logError(kTag, "cannot read animation file \"" + std::string(path) + "\"");
        return false;
    }
    std::string error;
    std::optional<AnimationFileData> file = parseAnimationFile(*text, error);
    if (!file) {
        logError(kTag, "animation file \"" + std::string(path) + "\" rejected: " + error);
        return false;
    }
    // Reached once parsing has succeeded, so a rejected file loads no atlas.
    for (const std::string& atlas : file->atlases) {
        SpriteFrameCache::instance().addAtlas(atlas);
    }
    // Creates the entry even if every armature below is skipped as a duplicate, so the file still
    // counts as registered and is not parsed again.
    std::vector<std::string>& names = m_files[std::string(path)];
    for (std::shared_ptr<const ArmatureData>& armature : file->armatures) {
        if (m_armatures.contains(armature->name)) {
            logError(kTag, "armature \"" + armature->name + "\" of \"" + std::string(path) +
                               "\" is already registered by another file; kept the first");
            continue;
        }
        // Listed after the duplicate check, so removeFile cannot erase an armature that another
        // file registered first. The name is also copied before the pointer is moved away.
        names.push_back(armature->name);
        m_armatures.emplace(armature->name, std::move(armature));
    }
    return true;
}

bool AnimationLibrary::isRegistered(std::string_view path) const {
    return m_files.find(path) != m_files.end();
}

void AnimationLibrary::removeFile(std::string_view path) {
    auto file = m_files.find(path);
    if (file == m_files.end()) {
        return;
    }
    for (const std::string& name : file->second) {
        m_armatures.erase(name);
    }
    m_files.erase(file);
}

void AnimationLibrary::removeAll() {
    m_files.clear();
    m_armatures.clear();
}

std::shared_ptr<const ArmatureData> AnimationLibrary::armature(std::string_view name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second;
}

std::vector<std::string> AnimationLibrary::armatureNames(std::string_view path) const {
    auto file = m_files.find(path);
    return file == m_files.end() ? std::vector<std::string>{} : file->second;
}

} // namespace engine
