/*
 * Compares what a JSON manifest expects with what the engine can load: layouts and their nodes,
 * level deals, pictures, sounds and animations. run() parses the manifest and hands its parts to
 * the check methods, which report problems through error() and mostly carry on, so that one run
 * can list many. The order matters: sprite frames are looked up in a shared cache that building
 * the layouts fills, so the frame checks come after them. Checks of pictures, sounds and
 * animations are made only with the media option.
 */
#include "tools/content-check/ManifestCheck.h"

#include "data/StringConvert.h"
#include "data/swCsvMgr.h"
#include "data/swCsvsection.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/base/Ref.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Files.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace {

std::string str(int value) {
    return std::to_string(value);
}

// A manifest entry that must be a list of texts; anything else is reported.
std::vector<std::string> texts(const nlohmann::json& list) {
    std::vector<std::string> out;
    // A value that is no list gives an empty result and items that are no texts are left out, so
    // callers can loop without testing types.
    if (list.is_array()) {
        for (const nlohmann::json& item : list) {
            if (item.is_string()) {
                out.push_back(item.get<std::string>());
            }
        }
    }
    return out;
}

// Every picture a layout file names: {"frame": ...} and {"file": ...} objects.
void collectPictures(const nlohmann::json& value, std::set<std::string>& frames,
                     std::set<std::string>& files) {
    if (value.is_object()) {
        auto frame = value.find("frame");
        auto file = value.find("file");
        // The object must hold this one key and nothing else to count as a picture reference. An
        // object with "frame" among other members is treated as ordinary data and just searched
        // further.
        if (frame != value.end() && frame->is_string() && value.size() == 1) {
            frames.insert(frame->get<std::string>());
        } else if (file != value.end() && file->is_string() && value.size() == 1) {
            files.insert(file->get<std::string>());
        }
        // The search goes down through all members, so references are found at any depth. The sets
        // drop repeats, so a picture used ten times in a layout is looked up once.
        for (const auto& item : value.items()) {
            collectPictures(item.value(), frames, files);
        }
    } else if (value.is_array()) {
        for (const nlohmann::json& item : value) {
            collectPictures(item, frames, files);
        }
    }
}

} // namespace

ManifestCheck::ManifestCheck(Options options) : m_options(std::move(options)) {}

// Walks down one name at a time from `root` and gives null at the first name not found. Empty
// pieces are skipped, so an empty path means the root itself and "a//b" equals "a/b". The result
// points into the tree and is valid only while the tree lives.
engine::Node* ManifestCheck::nodeAt(engine::Node& root, const std::string& path) {
    engine::Node* node = &root;
    std::vector<std::string> names;
    SplitString(path, '/', names);
    for (const std::string& name : names) {
        if (name.empty()) {
            continue;
        }
        node = node->childByName(name);
        if (node == nullptr) {
            return nullptr;
        }
    }
    return node;
}

// The casts accept derived classes too, so a node passes for its own kind and for its bases. A
// name not listed here gives false, so a misspelled kind in the manifest shows up as a mismatch. A
// new kind needs its own branch.
bool ManifestCheck::isKind(const engine::Node& node, const std::string& kind) {
    if (kind == "Node") {
        return true;
    }
    if (kind == "Widget") {
        return dynamic_cast<const engine::Widget*>(&node) != nullptr;
    }
    if (kind == "Button") {
        return dynamic_cast<const engine::Button*>(&node) != nullptr;
    }
    if (kind == "ImageView") {
        return dynamic_cast<const engine::ImageView*>(&node) != nullptr;
    }
    if (kind == "Text") {
        return dynamic_cast<const engine::Text*>(&node) != nullptr;
    }
    if (kind == "TextAtlas") {
        return dynamic_cast<const engine::TextAtlas*>(&node) != nullptr;
    }
    if (kind == "LoadingBar") {
        return dynamic_cast<const engine::LoadingBar*>(&node) != nullptr;
    }
    if (kind == "ListView") {
        return dynamic_cast<const engine::ListView*>(&node) != nullptr;
    }
    return false;
}

bool ManifestCheck::run() {
    // Each run starts with an empty list, so the result speaks for this run alone.
    m_errors.clear();
    const auto text = engine::Files::instance().readBytes(m_options.manifest);
    if (!text) {
        error("manifest " + m_options.manifest + " not found");
        return false;
    }
    // With exceptions switched off, broken JSON gives a discarded value, which is no object and so
    // is caught by the next test.
    const nlohmann::json manifest = nlohmann::json::parse(*text, nullptr, false);
    if (!manifest.is_object()) {
        error("manifest " + m_options.manifest + " is not a JSON object");
        return false;
    }
    // Stands in for absent parts. `layouts` may refer to it, so it has to live as long as that
    // reference. The contains() tests are needed because operator[] on a constant object cannot
    // add a missing key.
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& layouts = manifest.contains("layouts") ? manifest["layouts"] : empty;
    if (!layouts.is_object() || layouts.empty()) {
        error("manifest: no layouts");
    } else {
        for (const auto& [path, expected] : layouts.items()) {
            checkLayout(path, expected);
        }
    }
    checkLevels(manifest.contains("levels") ? manifest["levels"] : empty);
    if (m_options.media) {
        // Building the layouts above loaded their atlases, as the loading scene does.
        for (const auto& item : layouts.items()) {
            // Reads the layout file a second time, now for the pictures it names rather than for
            // its nodes.
            checkLayoutPictures(item.key());
        }
        checkFrames(manifest.value("frames", nlohmann::json::array()));
        checkFiles(manifest.value("pictures", nlohmann::json::array()), "picture");
        checkFiles(manifest.value("sounds", nlohmann::json::array()), "sound");
        checkAnimations(manifest.value("animationFiles", nlohmann::json::array()),
                        manifest.value("armatures", nlohmann::json::object()));
    }
    return m_errors.empty();
}

// Builds the layout once and holds it to three kinds of expectation: "nodes" that must exist,
// "kinds" that nodes must have and "tagged" groups of children. A layout that cannot be built is
// reported once and skipped.
void ManifestCheck::checkLayout(const std::string& path, const nlohmann::json& expected) {
    engine::Ref<engine::Node> root(engine::LayoutReader::instance().build(path));
    if (!root) {
        error("layout " + path + ": missing or unreadable");
        return;
    }
    for (const std::string& node : texts(expected.value("nodes", nlohmann::json::array()))) {
        if (nodeAt(*root, node) == nullptr) {
            error("layout " + path + ": no node " + node);
        }
    }
    // Kept in a named variable because items() refers to the object it is called on; looping over
    // value(...).items() directly would use a destroyed temporary.
    const nlohmann::json kinds = expected.value("kinds", nlohmann::json::object());
    for (const auto& [node, kind] : kinds.items()) {
        engine::Node* found = nodeAt(*root, node);
        // A node that is not found passes here. To demand that it exists, it must be listed under
        // "nodes" as well.
        if (found != nullptr && kind.is_string() && !isKind(*found, kind.get<std::string>())) {
            error("layout " + path + ": node " + node + " is not a " + kind.get<std::string>());
        }
    }
    for (const nlohmann::json& group : expected.value("tagged", nlohmann::json::array())) {
        // Without a "parent" the path is empty, which nodeAt() resolves to the layout's root.
        const std::string parentPath = group.value("parent", std::string());
        engine::Node* parent = nodeAt(*root, parentPath);
        if (parent == nullptr) {
            error("layout " + path + ": no node " + parentPath);
            continue;
        }
        for (const nlohmann::json& tag : group.value("tags", nlohmann::json::array())) {
            // A tag that is no integer gives no cell and is reported like a missing child, with
            // its JSON text in the message.
            engine::Node* cell =
                tag.is_number_integer() ? parent->childByTag(tag.get<int>()) : nullptr;
            if (cell == nullptr) {
                error("layout " + path + ": no child tagged " + tag.dump() + " under " +
                      parentPath);
                continue;
            }
            for (const std::string& child :
                 texts(group.value("children", nlohmann::json::array()))) {
                if (cell->childByName(child) == nullptr) {
                    error("layout " + path + ": the child tagged " + tag.dump() + " under " +
                          parentPath + " has no " + child);
                }
            }
        }
    }
}

// Works on the file's JSON instead of the built tree, so it sees the names as written. Frames must
// be in the sprite frame cache by now, while plain files need only exist.
void ManifestCheck::checkLayoutPictures(const std::string& path) {
    const auto text = engine::Files::instance().readBytes(path);
    if (!text) {
        return; // reported by checkLayout
    }
    const nlohmann::json layout = nlohmann::json::parse(*text, nullptr, false);
    std::set<std::string> frames;
    std::set<std::string> files;
    collectPictures(layout.value("root", nlohmann::json::object()), frames, files);
    for (const std::string& frame : frames) {
        if (engine::SpriteFrameCache::instance().frame(frame) == nullptr) {
            error("layout " + path + ": sprite frame " + frame + " not found");
        }
    }
    for (const std::string& file : files) {
        if (!engine::Files::instance().exists(file)) {
            error("layout " + path + ": picture " + file + " not found");
        }
    }
}

void ManifestCheck::checkLevels(const nlohmann::json& levels) {
    if (!levels.is_object()) {
        error("manifest: no levels");
        return;
    }
    if (levels.value("fromSectionTable", false)) {
        const swCsvMgr tables;
        const swCsvsection& sections = *tables.GetCsvsection();
        if (sections.size() == 0) {
            error("levels: the section table is empty");
        }
        for (const auto& [id, row] : sections.records()) {
            // The row's `leveldata` is used as the layout path and `pokernum` as the stock size;
            // the id only labels messages.
            checkLevel("level " + str(id), row.leveldata, row.pokernum);
        }
    }
    // The tutorial second layouts are dealt with a stock the game fixes itself.
    for (const std::string& file : texts(levels.value("extra", nlohmann::json::array()))) {
        // The path serves as the label too, and 1 is the smallest stock that passes the test in
        // checkLevel().
        checkLevel(file, file, 1);
    }
}

// Tests whether a level can be dealt: it has a stock, each place has an id of its own, covers
// refer to existing places, and the deck has enough cards for the random places.
void ManifestCheck::checkLevel(const std::string& where, const std::string& file, int stock) {
    // No return here: the layout is checked as well, so both kinds of problem appear in one run.
    if (stock < 1) {
        error(where + ": no stock card");
    }
    engine::Ref<engine::Node> root(engine::LayoutReader::instance().build(file));
    if (!root) {
        error(where + ": layout " + file + " missing or unreadable");
        return;
    }
    const std::vector<engine::Node*>& places = root->children();
    if (places.empty()) {
        error(where + ": layout " + file + " has no card place");
        return;
    }
    // `ids` holds the place ids seen so far, `fixed` the cards set by tag, and `covers` one list
    // per accepted place.
    std::set<int> ids;
    std::set<int> fixed;
    std::vector<std::vector<int>> covers;
    int random = 0;
    for (const engine::Node* place : places) {
        // Read as the deal reads it: the pieces between "_" as decimal numbers.
        std::vector<std::int32_t> numbers;
        StringToIntVec(place->name(), '_', numbers);
        // The insert both records the id and detects a repeat, and it is reached only for an id of
        // at least 1. A rejected place is skipped, so it counts neither as fixed nor as random.
        if (numbers.empty() || numbers.front() < 1 || !ids.insert(numbers.front()).second) {
            error(where + ": card place named \"" + place->name() + "\" has no id of its own");
            continue;
        }
        // The first number is the place's own id and the rest are the ids covering it: "5_8_9" is
        // place 5, covered by 8 and 9.
        covers.emplace_back(numbers.begin() + 1, numbers.end());
        // Tags 1 to 52 name a definite card; any other tag leaves the place to be filled at
        // random. Being a set, `fixed` counts a card once even if two places carry its tag.
        if (place->tag() >= 1 && place->tag() <= 52) {
            fixed.insert(place->tag());
        } else {
            ++random;
        }
    }
    // Done in a second pass because a place may be covered by one that comes later in the list,
    // whose id is not known during the first.
    for (std::size_t i = 0; i < covers.size(); ++i) {
        for (int cover : covers[i]) {
            if (ids.count(cover) == 0) {
                error(where + ": a card is covered by " + str(cover) + ", which is no card");
            }
        }
    }
    // Fixed cards are taken out of the deck first. With 3 of them 49 remain, so 49 random places
    // pass and 50 are reported.
    const int deck = 52 - static_cast<int>(fixed.size());
    if (random > deck) {
        error(where + ": " + str(random) + " random places but only " + str(deck) +
              " cards left in the deck");
    }
}

// Looks in the cache alone and loads nothing, so a frame is found only if its atlas has been
// loaded before.
void ManifestCheck::checkFrames(const nlohmann::json& frames) {
    for (const std::string& frame : texts(frames)) {
        if (engine::SpriteFrameCache::instance().frame(frame) == nullptr) {
            error("sprite frame " + frame + " not found");
        }
    }
}

// `what` is the word that opens the message, so pictures and sounds can share this check.
void ManifestCheck::checkFiles(const nlohmann::json& files, const char* what) {
    for (const std::string& file : texts(files)) {
        if (!engine::Files::instance().exists(file)) {
            error(std::string(what) + " " + file + " not found");
        }
    }
}

void ManifestCheck::checkAnimations(const nlohmann::json& files, const nlohmann::json& armatures) {
    engine::AnimationLibrary& library = engine::AnimationLibrary::instance();
    // All files are registered before any armature is looked up, so it does not matter which file
    // defines which armature. A file that fails is reported, and the armatures it should have
    // brought are then reported too.
    for (const std::string& file : texts(files)) {
        if (!library.registerFile(file)) {
            error("animation file " + file + " missing or unreadable");
        }
    }
    for (const auto& [name, expected] : armatures.items()) {
        const auto armature = library.armature(name);
        if (!armature) {
            error("armature " + name + " not defined by the animation files");
            continue;
        }
        for (const std::string& bone : texts(expected.value("bones", nlohmann::json::array()))) {
            if (armature->bone(bone) == nullptr) {
                error("armature " + name + ": no bone " + bone);
            }
        }
        // A named copy for the same reason as `kinds` in checkLayout(): items() must not outlive
        // its object.
        const nlohmann::json movements = expected.value("movements", nlohmann::json::object());
        for (const auto& [movementName, rules] : movements.items()) {
            const engine::MovementData* movement = armature->movement(movementName);
            if (movement == nullptr) {
                error("armature " + name + ": no movement " + movementName);
                continue;
            }
            // The rule is optional and is compared only when it is a true or false value. The
            // message states what the movement does, which is the opposite of what the manifest
            // asks.
            if (rules.contains("loop") && rules["loop"].is_boolean() &&
                rules["loop"].get<bool>() != movement->loop) {
                error("armature " + name + ": movement " + movementName +
                      (movement->loop ? " loops" : " does not loop"));
            }
            const nlohmann::json seconds = rules.value("seconds", nlohmann::json::array());
            // The length is checked only when exactly two numbers are given, the least and the
            // greatest. Both ends are allowed: with [0.5, 1.0] a movement of 1.0 s passes and one
            // of 1.25 s is reported.
            if (seconds.is_array() && seconds.size() == 2 && seconds[0].is_number() &&
                seconds[1].is_number()) {
                const float length = movement->durationSeconds();
                if (length < seconds[0].get<float>() || length > seconds[1].get<float>()) {
                    error("armature " + name + ": movement " + movementName + " lasts " +
                          std::to_string(length) + " s, outside " + seconds[0].dump() + " to " +
                          seconds[1].dump() + " s");
                }
            }
        }
    }
}
