/*
 * Computes the pose of a bone at a fractional frame and looks up animation data by name.
 * BoneTimeline::sample() finds the two keyframes around the frame, bends the progress between them
 * with easeKeyframe() and blends their poses with mixPoses(). The lookups are linear searches that
 * return the first match, or null or -1 when there is none.
 */
#include "engine/animation/AnimationData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float easeKeyframe(KeyframeEasing easing, float progress) {
    float t = std::clamp(progress, 0.0f, 1.0f);
    constexpr float halfPi = std::numbers::pi_v<float> / 2;
    switch (easing) {
    case KeyframeEasing::Linear:
        return t;
    case KeyframeEasing::Step:
        return t >= 1.0f ? 1.0f : 0.0f;
    case KeyframeEasing::EaseIn:
        // Half way this gives 1 - cos(45°), about 0.29, and EaseOut gives sin(45°), about 0.71.
        return 1.0f - std::cos(t * halfPi);
    case KeyframeEasing::EaseOut:
        return std::sin(t * halfPi);
    case KeyframeEasing::EaseInOut:
        return 0.5f * (1.0f - std::cos(t * std::numbers::pi_v<float>));
    }
    // Reached only with a value outside the enum, which is treated as linear.
    return t;
}

std::optional<KeyframeEasing> keyframeEasingFromName(std::string_view name) {
    if (name == "linear") {
        return KeyframeEasing::Linear;
    }
    if (name == "step") {
        return KeyframeEasing::Step;
    }
    if (name == "easeIn") {
        return KeyframeEasing::EaseIn;
    }
    if (name == "easeOut") {
        return KeyframeEasing::EaseOut;
    }
    if (name == "easeInOut") {
        return KeyframeEasing::EaseInOut;
    }
    return std::nullopt;
}

namespace {

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

BonePose mixPoses(const BonePose& from, const BonePose& to, float t) {
    BonePose pose;
    pose.position = {mix(from.position.x, to.position.x, t),
                     mix(from.position.y, to.position.y, t)};
    pose.scaleX = mix(from.scaleX, to.scaleX, t);
    pose.scaleY = mix(from.scaleY, to.scaleY, t);
    pose.rotation = mix(from.rotation, to.rotation, t);
    pose.opacity = mix(from.opacity, to.opacity, t);
    pose.displayIndex = to.displayIndex;
    return pose;
}

BonePose BoneTimeline::sample(double frame) const {
    if (keyframes.empty()) {
        return {};
    }
    // This test and the next leave a frame strictly between the first and last keyframes, so the
    // search below finds a keyframe that has one before it.
    if (frame <= keyframes.front().frame) {
        return keyframes.front().pose;
    }
    if (frame >= keyframes.back().frame) {
        return keyframes.back().pose;
    }
    // The segment [a, b) that holds the frame.
    auto next = std::upper_bound(
        keyframes.begin(), keyframes.end(), frame,
        [](double value, const Keyframe& key) { return value < static_cast<double>(key.frame); });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // With keyframes at 10 and 20, frame 12.5 gives 0.25. Frames must strictly increase, or this
    // could divide by zero. The easing used is that of the earlier keyframe.
    float progress = static_cast<float>((frame - a.frame) / static_cast<double>(b.frame - a.frame));
    BonePose pose = mixPoses(a.pose, b.pose, easeKeyframe(a.easing, progress));
    // mixPoses() took the later display; the earlier one must stay until the next keyframe is
    // reached.
    pose.displayIndex = a.pose.displayIndex;
    return pose;
}

const BoneTimeline* MovementData::timeline(std::string_view boneName) const {
    for (const BoneTimeline& line : timelines) {
        if (line.boneName == boneName) {
            return &line;
        }
    }
    return nullptr;
}

const BoneData* ArmatureData::bone(std::string_view boneName) const {
    for (const BoneData& data : bones) {
        if (data.name == boneName) {
            return &data;
        }
    }
    return nullptr;
}

const MovementData* ArmatureData::movement(std::string_view movementName) const {
    int index = movementIndex(movementName);
    // Points into the vector, so it is valid only until `movements` is changed.
    return index < 0 ? nullptr : &movements[static_cast<std::size_t>(index)];
}

int ArmatureData::movementIndex(std::string_view movementName) const {
    for (std::size_t i = 0; i < movements.size(); ++i) {
        if (movements[i].name == movementName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace engine
