#pragma once

#include "engine/base/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The parsed content of an animation file: plain, immutable data shared by every armature
// node built from it. The file format is described in docs/animation-format.md.
//
// Units: positions in design units in the parent bone's space (the armature's origin for
// bones without a parent), rotation in degrees clockwise, opacity 0 to 255, time in frames
// of the movement's frame rate.

// The local transform, opacity and shown display of one bone at one moment.
struct BonePose {
    Vec2 position;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    float opacity = 255;
    // Index into the bone's displays; -1 shows nothing.
    int displayIndex = 0;

    bool operator==(const BonePose&) const = default;
};

// The pose `t` (0..1) of the way from `from` to `to`; the display is `to`'s.
[[nodiscard]] BonePose mixPoses(const BonePose& from, const BonePose& to, float t);

// How a keyframe's values move towards the next keyframe's.
enum class KeyframeEasing {
    Linear,    // straight interpolation
    Step,      // hold these values until the next keyframe, then jump
    EaseIn,    // sine: slow start
    EaseOut,   // sine: slow end
    EaseInOut, // sine: slow start and end
};

// Maps progress 0..1 through the easing curve; Step gives 0 until the segment ends.
[[nodiscard]] float easeKeyframe(KeyframeEasing easing, float progress);
// The easing written as the file spells it ("linear", "step", "easeIn", "easeOut",
// "easeInOut"), or nothing for an unknown word.
[[nodiscard]] std::optional<KeyframeEasing> keyframeEasingFromName(std::string_view name);

struct Keyframe {
    int frame = 0;
    // Complete values: a field the file leaves out holds the previous keyframe's value
    // (for the first keyframe, the bone's default pose).
    BonePose pose;
    KeyframeEasing easing = KeyframeEasing::Linear;
};

// The keyframes of one bone in one movement, sorted by strictly increasing frame.
struct BoneTimeline {
    std::string boneName;
    std::vector<Keyframe> keyframes;

    // The pose at `frame` (fractional); before the first keyframe the first one holds,
    // after the last keyframe the last one holds. Display indices never interpolate.
    [[nodiscard]] BonePose sample(double frame) const;
};

struct MovementData {
    std::string name;
    // Length in frames (at least 1); the movement's time runs from 0 to this.
    int duration = 1;
    // Frames per second.
    float frameRate = 60;
    // The movement's own settings, used when a caller plays it without overrides.
    bool loop = false;
    // Frames over which a start cross-fades from the pose shown before it (0: cut).
    int blendFrames = 0;
    // Bones without a timeline keep their default pose during the movement.
    std::vector<BoneTimeline> timelines;

    [[nodiscard]] float durationSeconds() const { return static_cast<float>(duration) / frameRate; }
    [[nodiscard]] const BoneTimeline* timeline(std::string_view boneName) const;
};

struct BoneData {
    std::string name;
    // Empty for a bone that hangs from the armature itself.
    std::string parent;
    // The pose when no movement drives the bone (before any play, or no timeline).
    BonePose defaultPose;
    // Local z-order among the bone's siblings.
    int zOrder = 0;
    // Sprite frame names, in index order.
    std::vector<std::string> displays;
};

struct ArmatureData {
    std::string name;
    // Parents come before their children.
    std::vector<BoneData> bones;
    // In file order: the order of play by index.
    std::vector<MovementData> movements;

    [[nodiscard]] const BoneData* bone(std::string_view boneName) const;
    [[nodiscard]] const MovementData* movement(std::string_view movementName) const;
    // Index in `movements`, or -1.
    [[nodiscard]] int movementIndex(std::string_view movementName) const;
};

// One animation file: the atlases its displays come from and its armatures.
struct AnimationFileData {
    // Resource names of sprite-frame atlases, loaded into the sprite-frame cache.
    std::vector<std::string> atlases;
    std::vector<std::shared_ptr<const ArmatureData>> armatures;
};

} // namespace engine
