/*
 * Parses the JSON text of an animation file into AnimationFileData and checks it strictly on the
 * way. Control runs from the file down through armatures, bones, movements and timelines, each
 * level checking an object's keys before reading its values. Earlier results feed later checks: a
 * bone's parent is looked up among the bones already read, and a timeline's bone among those of
 * its armature. Every step returns false on a problem, which ends the whole read, so a caller gets
 * either a complete result or none and a message naming the place.
 */
#include "engine/animation/AnimationFileReader.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr int kFormatVersion = 1;

// Walks the document and stops at the first problem, remembering where it was.
class Reader {
public:
    std::optional<AnimationFileData> read(const Json& root);
    // Empty until something fails. It is not cleared between reads, so each document needs a
    // Reader of its own.
    std::string error;

private:
    // Names and keys from the file go into the message: their control characters are
    // written as escapes, so that the message stays one line.
    bool fail(const std::string& where, const std::string& what) {
        // The first message is kept; a later call to fail() does not replace it.
        if (error.empty()) {
            for (const char c : where + ": " + what) {
                const auto byte = static_cast<unsigned char>(c);
                // Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable in the message.
                if (byte >= 0x20 && byte != 0x7F) {
                    error += c;
                    continue;
                }
                static constexpr char kHex[] = "0123456789abcdef";
                // A newline becomes \n and any other control byte two hex digits: a tab, 0x09, is
                // written as \x09.
                error += c == '\n' ? std::string("\\n")
                                   : std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
            }
        }
        // Returning false here lets callers report and leave in one statement, `return fail(...)`.
        return false;
    }

    bool onlyKeys(const Json& object, const std::string& where,
                  std::initializer_list<std::string_view> allowed);
    bool readNumber(const Json& object, const std::string& where, const char* key, float& out);
    bool readInt(const Json& object, const std::string& where, const char* key, int& out,
                 int minimum, int maximum);
    bool readString(const Json& object, const std::string& where, const char* key, std::string& out,
                    bool required);

    bool readArmature(const Json& json, const std::string& where, float frameRate,
                      ArmatureData& out);
    bool readBone(const Json& json, const std::string& where, const ArmatureData& armature,
                  BoneData& out);
    bool readMovement(const Json& json, const std::string& where, float frameRate,
                      const ArmatureData& armature, MovementData& out);
    bool readTimeline(const Json& json, const std::string& where, const MovementData& movement,
                      const BoneData& bone, BoneTimeline& out);
};

// Refuses unknown keys, so a misspelt optional key is reported instead of quietly falling back to
// its default. It also proves that the value is an object, so it has to run before the find() and
// contains() calls on that value.
bool Reader::onlyKeys(const Json& object, const std::string& where,
                      std::initializer_list<std::string_view> allowed) {
    if (!object.is_object()) {
        return fail(where, "must be an object");
    }
    for (const auto& item : object.items()) {
        bool known = false;
        for (std::string_view key : allowed) {
            known = known || item.key() == key;
        }
        if (!known) {
            return fail(where, "unknown key \"" + item.key() + "\"");
        }
    }
    return true;
}

// A missing key counts as success and leaves `out` as it was. Callers rely on this: they put the
// default or inherited value into `out` first, and the file's value replaces it if there is one.
bool Reader::readNumber(const Json& object, const std::string& where, const char* key, float& out) {
    auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        return fail(where + "." + key, "must be a number");
    }
    out = it->get<float>();
    return true;
}

// Treats a missing key as readNumber() does, so a required integer needs its own check by the
// caller. A number written as 2.0 is refused, because the JSON library stores it as floating
// point.
bool Reader::readInt(const Json& object, const std::string& where, const char* key, int& out,
                     int minimum, int maximum) {
    auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    // The range is tested as long long, before the value is narrowed: 3000000000 is refused
    // instead of wrapping round in an int.
    if (!it->is_number_integer() || it->get<long long>() < minimum ||
        it->get<long long>() > maximum) {
        return fail(where + "." + key, "must be an integer from " + std::to_string(minimum) +
                                           " to " + std::to_string(maximum));
    }
    out = it->get<int>();
    return true;
}

// A required string has to be present and non-empty. An optional one may be missing, which leaves
// `out` alone, or empty.
bool Reader::readString(const Json& object, const std::string& where, const char* key,
                        std::string& out, bool required) {
    auto it = object.find(key);
    if (it == object.end()) {
        // An absent optional key gives true without calling fail(); an absent required key records
        // the error and gives false.
        return !required || fail(where + "." + key, "is missing");
    }
    if (!it->is_string() || (required && it->get_ref<const std::string&>().empty())) {
        return fail(where + "." + key,
                    required ? "must be a non-empty string" : "must be a string");
    }
    out = it->get<std::string>();
    return true;
}

std::optional<AnimationFileData> Reader::read(const Json& root) {
    if (!onlyKeys(root, "file", {"version", "frameRate", "atlases", "armatures"})) {
        return std::nullopt;
    }
    // Checked before the rest of the content is read, so a file of another version is reported as
    // that and not as some odd value further down. The key is required, and 1.0 does not pass for
    // 1.
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() ||
        version->get<long long>() != kFormatVersion) {
        fail("version", "must be " + std::to_string(kFormatVersion));
        return std::nullopt;
    }
    // The default for movements that give no rate of their own; it is handed down through
    // readArmature().
    float frameRate = 60;
    if (!readNumber(root, "file", "frameRate", frameRate)) {
        return std::nullopt;
    }
    if (frameRate <= 0) {
        fail("frameRate", "must be above 0");
        return std::nullopt;
    }

    AnimationFileData file;
    // The list may be left out, which leaves `atlases` empty, but when present each entry must be
    // a usable name.
    if (auto atlases = root.find("atlases"); atlases != root.end()) {
        if (!atlases->is_array()) {
            fail("atlases", "must be an array of resource names");
            return std::nullopt;
        }
        for (std::size_t i = 0; i < atlases->size(); ++i) {
            const Json& atlas = (*atlases)[i];
            if (!atlas.is_string() || atlas.get_ref<const std::string&>().empty()) {
                fail("atlases[" + std::to_string(i) + "]", "must be a non-empty string");
                return std::nullopt;
            }
            file.atlases.push_back(atlas.get<std::string>());
        }
    }

    auto armatures = root.find("armatures");
    if (armatures == root.end() || !armatures->is_array() || armatures->empty()) {
        fail("armatures", "must be a non-empty array");
        return std::nullopt;
    }
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < armatures->size(); ++i) {
        std::string where = "armatures[" + std::to_string(i) + "]";
        // Filled through a pointer to mutable data, then stored as a pointer to const, so nobody
        // can change it through the returned file data.
        auto armature = std::make_shared<ArmatureData>();
        if (!readArmature((*armatures)[i], where, frameRate, *armature)) {
            return std::nullopt;
        }
        // insert() gives false in `second` when the name is already there, so armature names are
        // unique within a file.
        if (!names.insert(armature->name).second) {
            fail(where + ".name", "\"" + armature->name + "\" is used twice in the file");
            return std::nullopt;
        }
        file.armatures.push_back(std::move(armature));
    }
    return file;
}

// Reads the bones before the movements, because each timeline is checked against the finished bone
// list.
bool Reader::readArmature(const Json& json, const std::string& where, float frameRate,
                          ArmatureData& out) {
    if (!onlyKeys(json, where, {"name", "bones", "movements"}) ||
        !readString(json, where, "name", out.name, true)) {
        return false;
    }
    auto bones = json.find("bones");
    if (bones == json.end() || !bones->is_array() || bones->empty()) {
        return fail(where + ".bones", "must be a non-empty array");
    }
    for (std::size_t i = 0; i < bones->size(); ++i) {
        BoneData bone;
        // `out` holds only the bones before this one. readBone() looks for parents in it, which is
        // what puts parents ahead of their children in the list and rules out cycles.
        if (!readBone((*bones)[i], where + ".bones[" + std::to_string(i) + "]", out, bone)) {
            return false;
        }
        out.bones.push_back(std::move(bone));
    }
    if (auto movements = json.find("movements"); movements != json.end()) {
        if (!movements->is_array()) {
            return fail(where + ".movements", "must be an array");
        }
        for (std::size_t i = 0; i < movements->size(); ++i) {
            MovementData movement;
            std::string at = where + ".movements[" + std::to_string(i) + "]";
            if (!readMovement((*movements)[i], at, frameRate, out, movement)) {
                return false;
            }
            // The new movement is not in the list yet, so a match here is an earlier one of the
            // same name. Lookups return the first match, so a second one could not be reached by
            // name.
            if (out.movement(movement.name) != nullptr) {
                return fail(at + ".name", "\"" + movement.name + "\" is used twice");
            }
            out.movements.push_back(std::move(movement));
        }
    }
    return true;
}

// Fills one bone and its default pose. `armature` has the bones read so far and is used to check
// the name and the parent.
bool Reader::readBone(const Json& json, const std::string& where, const ArmatureData& armature,
                      BoneData& out) {
    if (!onlyKeys(json, where,
                  {"name", "parent", "x", "y", "scaleX", "scaleY", "rotation", "opacity", "z",
                   "displays", "display"}) ||
        !readString(json, where, "name", out.name, true) ||
        !readString(json, where, "parent", out.parent, false)) {
        return false;
    }
    if (armature.bone(out.name) != nullptr) {
        return fail(where + ".name", "\"" + out.name + "\" is used twice");
    }
    // A bone is not in the list while it is being read, so one that names itself as its parent
    // fails here too. An empty parent is the same as none.
    if (!out.parent.empty() && armature.bone(out.parent) == nullptr) {
        return fail(where + ".parent",
                    "\"" + out.parent + "\" is not a bone declared before this one");
    }
    // Has to come before "display" is read, since the number of displays sets the range of that
    // index.
    if (auto displays = json.find("displays"); displays != json.end()) {
        if (!displays->is_array()) {
            return fail(where + ".displays", "must be an array of sprite frame names");
        }
        for (std::size_t i = 0; i < displays->size(); ++i) {
            const Json& display = (*displays)[i];
            if (!display.is_string() || display.get_ref<const std::string&>().empty()) {
                return fail(where + ".displays[" + std::to_string(i) + "]",
                            "must be a non-empty string");
            }
            out.displays.push_back(display.get<std::string>());
        }
    }
    BonePose& pose = out.defaultPose;
    // A bone with displays shows the first one unless the file says otherwise; a bone without any
    // shows nothing.
    pose.displayIndex = out.displays.empty() ? -1 : 0;
    constexpr int maxInt = std::numeric_limits<int>::max();
    if (!readNumber(json, where, "x", pose.position.x) ||
        !readNumber(json, where, "y", pose.position.y) ||
        !readNumber(json, where, "scaleX", pose.scaleX) ||
        !readNumber(json, where, "scaleY", pose.scaleY) ||
        !readNumber(json, where, "rotation", pose.rotation) ||
        !readNumber(json, where, "opacity", pose.opacity) ||
        !readInt(json, where, "z", out.zOrder, -maxInt, maxInt) ||
        !readInt(json, where, "display", pose.displayIndex, -1,
                 static_cast<int>(out.displays.size()) - 1)) {
        return false;
    }
    // Tested after the read, so it also covers the default of 255, which passes.
    if (pose.opacity < 0 || pose.opacity > 255) {
        return fail(where + ".opacity", "must be from 0 to 255");
    }
    return true;
}

// Fills one movement and its timelines. `armature` must already have all its bones.
bool Reader::readMovement(const Json& json, const std::string& where, float frameRate,
                          const ArmatureData& armature, MovementData& out) {
    if (!onlyKeys(json, where, {"name", "duration", "frameRate", "loop", "blend", "bones"}) ||
        !readString(json, where, "name", out.name, true)) {
        return false;
    }
    constexpr int maxFrames = 1'000'000;
    // Tested here because readInt() accepts a missing key, which would leave the default duration
    // of 1 in place.
    if (!json.contains("duration")) {
        return fail(where + ".duration", "is missing");
    }
    // Set first, so that the file's rate stays when the movement gives none.
    out.frameRate = frameRate;
    if (!readInt(json, where, "duration", out.duration, 1, maxFrames) ||
        !readNumber(json, where, "frameRate", out.frameRate) ||
        !readInt(json, where, "blend", out.blendFrames, 0, maxFrames)) {
        return false;
    }
    // The movement's own rate needs the same test as the file's, because durationSeconds() divides
    // by it.
    if (out.frameRate <= 0) {
        return fail(where + ".frameRate", "must be above 0");
    }
    if (auto loop = json.find("loop"); loop != json.end()) {
        if (!loop->is_boolean()) {
            return fail(where + ".loop", "must be true or false");
        }
        out.loop = loop->get<bool>();
    }
    auto bones = json.find("bones");
    if (bones == json.end()) {
        return true;
    }
    if (!bones->is_object()) {
        return fail(where + ".bones", "must be an object of bone name to keyframes");
    }
    // Keys of a parsed JSON object are unique, so a bone gets at most one timeline per movement.
    // The JSON library's default object is sorted by key, so timelines come in order of bone name,
    // not in file order.
    for (const auto& item : bones->items()) {
        std::string at = where + ".bones." + item.key();
        const BoneData* bone = armature.bone(item.key());
        if (bone == nullptr) {
            return fail(at, "names no bone of the armature");
        }
        BoneTimeline timeline;
        timeline.boneName = item.key();
        if (!readTimeline(item.value(), at, out, *bone, timeline)) {
            return false;
        }
        out.timelines.push_back(std::move(timeline));
    }
    return true;
}

// Builds complete keyframes from sparse ones. `movement` must have its duration by now, and `bone`
// its displays and default pose.
bool Reader::readTimeline(const Json& json, const std::string& where, const MovementData& movement,
                          const BoneData& bone, BoneTimeline& out) {
    if (!json.is_array() || json.empty()) {
        return fail(where, "must be a non-empty array of keyframes");
    }
    // Carries values from one keyframe to the next: if the first sets x to 10 and the second
    // leaves x out, the second has 10 as well. Easing is not carried; a keyframe without it is
    // linear.
    BonePose previous = bone.defaultPose;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& key = json[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!onlyKeys(key, at,
                      {"frame", "x", "y", "scaleX", "scaleY", "rotation", "opacity", "display",
                       "easing"})) {
            return false;
        }
        Keyframe frame;
        frame.pose = previous;
        // Frames must strictly increase, which BoneTimeline::sample() needs for its search and its
        // division. After a keyframe at 12 the next may be at 13 or later; the first may be at 0.
        int firstFrame = out.keyframes.empty() ? 0 : out.keyframes.back().frame + 1;
        if (!key.contains("frame")) {
            return fail(at + ".frame", "is missing");
        }
        // With a duration of 30 and a keyframe at 30, another would need a frame from 31 to 30.
        // This test gives a clear message instead of that impossible range.
        if (firstFrame > movement.duration) {
            return fail(at + ".frame", "comes after the movement's last frame");
        }
        BonePose& pose = frame.pose;
        if (!readInt(key, at, "frame", frame.frame, firstFrame, movement.duration) ||
            !readNumber(key, at, "x", pose.position.x) ||
            !readNumber(key, at, "y", pose.position.y) ||
            !readNumber(key, at, "scaleX", pose.scaleX) ||
            !readNumber(key, at, "scaleY", pose.scaleY) ||
            !readNumber(key, at, "rotation", pose.rotation) ||
            !readNumber(key, at, "opacity", pose.opacity) ||
            !readInt(key, at, "display", pose.displayIndex, -1,
                     static_cast<int>(bone.displays.size()) - 1)) {
            return false;
        }
        if (pose.opacity < 0 || pose.opacity > 255) {
            return fail(at + ".opacity", "must be from 0 to 255");
        }
        if (auto easing = key.find("easing"); easing != key.end()) {
            // A value that is not a string gives nothing, just as an unknown word does, so both
            // end in the same message.
            std::optional<KeyframeEasing> parsed =
                easing->is_string() ? keyframeEasingFromName(easing->get_ref<const std::string&>())
                                    : std::nullopt;
            if (!parsed) {
                return fail(at + ".easing",
                            "must be \"linear\", \"step\", \"easeIn\", \"easeOut\" or "
                            "\"easeInOut\"");
            }
            frame.easing = *parsed;
        }
        // Copied after the keyframe's own values were read over the inherited ones, so the next
        // keyframe starts from the merged pose.
        previous = pose;
        out.keyframes.push_back(frame);
    }
    return true;
}

} // namespace

std::optional<AnimationFileData> parseAnimationFile(std::string_view text, std::string& error) {
    error.clear();
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
    // Nothing is known about the place of a syntax error here, so the message has none.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    Reader reader;
    std::optional<AnimationFileData> file = reader.read(root);
    // Empty after a successful read. After a failed one it holds the first problem found, and
    // `file` is empty.
    error = reader.error;
    return file;
}

} // namespace engine
