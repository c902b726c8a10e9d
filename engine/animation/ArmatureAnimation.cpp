/*
 * Plays one movement at a time on an armature's bones, keeping time as a fractional frame number.
 * A play records each bone's current pose and timeline, then poses the bones at frame 0. Each
 * advance moves the frame on, poses the bones and only then reports an end or a loop. Since a
 * handler may start or stop a play from inside an event, a generation counter tells advance
 * whether the play it was working on is still current.
 */
#include "engine/animation/ArmatureAnimation.h"

#include "engine/animation/Armature.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::string_view kTag = "ArmatureAnimation";

// Frame times are sums of float frame lengths; an end this close counts as reached, so a
// movement ends in the frame where it should and not one frame late from rounding.
constexpr double kFrameEpsilon = 1e-4;

// currentMovementName returns a reference, so the case without a movement needs a string that
// outlives the call.
const std::string kNoMovement;

} // namespace

ArmatureAnimation::ArmatureAnimation(Armature& armature) : m_armature(armature) {}

bool ArmatureAnimation::play(std::string_view movementName, std::optional<int> blendFrames,
                             std::optional<bool> loop) {
    int index = m_armature.data().movementIndex(movementName);
    if (index < 0) {
        logError(kTag, "armature \"" + m_armature.data().name + "\" has no movement \"" +
                           std::string(movementName) + "\"");
        return false;
    }
    start(index, blendFrames, loop);
    return true;
}

bool ArmatureAnimation::playByIndex(int index, std::optional<int> blendFrames,
                                    std::optional<bool> loop) {
    // The negative test comes first, since the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= movementCount()) {
        logError(kTag, "armature \"" + m_armature.data().name + "\" has no movement " +
                           std::to_string(index) + " (it has " + std::to_string(movementCount()) +
                           ")");
        return false;
    }
    start(index, blendFrames, loop);
    return true;
}

void ArmatureAnimation::start(int index, std::optional<int> blendFrames, std::optional<bool> loop) {
    const ArmatureData& data = m_armature.data();
    const MovementData& movement = data.movements[static_cast<std::size_t>(index)];
    const std::vector<Ref<Bone>>& bones = m_armature.bones();

    m_blendFrom.clear();
    m_timelines.clear();
    for (const Ref<Bone>& bone : bones) {
        // Captured before applyPose below overwrites it. If an earlier blend was still under way,
        // this is the mixed pose, so the new play continues from what is on screen.
        m_blendFrom.push_back(bone->pose());
        m_timelines.push_back(movement.timeline(bone->name()));
    }
    m_movement = &movement;
    m_movementIndex = index;
    // The clamp also turns a negative value into 0, which switches blending off. Asking for 40
    // frames on a 30-frame movement gives 30, so the blend is complete exactly at frame 30.
    m_loop = loop.value_or(movement.loop);
    // A blend longer than the movement would never reach the authored last frame.
    m_blendFrames = std::clamp(blendFrames.value_or(movement.blendFrames), 0, movement.duration);
    m_blending = m_blendFrames > 0;
    m_frame = 0;
    m_running = true;
    m_paused = false;
    // The Start event waits for the next advance, so play never calls the handler itself, even
    // when a handler calls play.
    m_startPending = true;
    ++m_generation;
    applyPose();
}

void ArmatureAnimation::stop() {
    cancel();
    m_movement = nullptr;
    m_movementIndex = -1;
}

void ArmatureAnimation::cancel() {
    // m_movement stays set, unlike in stop, so the name and index of the last movement can still
    // be read.
    m_running = false;
    m_startPending = false;
    m_paused = false;
    ++m_generation;
}

void ArmatureAnimation::pause() {
    m_paused = m_movement != nullptr && m_running;
}

void ArmatureAnimation::resume() {
    m_paused = false;
}

const std::string& ArmatureAnimation::currentMovementName() const {
    return m_movement != nullptr ? m_movement->name : kNoMovement;
}

std::size_t ArmatureAnimation::movementCount() const {
    return m_armature.data().movements.size();
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // Written as a negated comparison so that NaN is rejected too; infinity passes that test and
    // is caught by the second one.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        logError(kTag, "armature \"" + m_armature.data().name + "\": speed scale " +
                           std::to_string(scale) + " ignored (must be 0 or more)");
        return;
    }
    m_speedScale = scale;
}

void ArmatureAnimation::advance(float dt) {
    if (m_movement == nullptr || !m_running || m_paused) {
        return;
    }
    if (m_startPending) {
        m_startPending = false;
        // The handler may have called stop, which nulls m_movement, so the code below must not run
        // after a false result.
        if (!deliver(MovementEventType::Start)) {
            return;
        }
    }
    const double duration = m_movement->duration;
    m_frame += static_cast<double>(dt) * m_speedScale * m_movement->frameRate;

    if (!m_loop) {
        if (m_frame + kFrameEpsilon < duration) {
            applyPose();
            return;
        }
        m_frame = duration;
        // Cleared before the event, so a handler that plays another movement sets it again and
        // nothing afterwards undoes that.
        m_running = false;
        applyPose();
        deliver(MovementEventType::Complete);
        return;
    }

    // One long frame can span several loops. With a duration of 30, frame 28 plus 72 gives 100:
    // three loops, the time wraps to frame 10 and three events follow. The duration is at least 1,
    // as the reader demands, so the division is sound.
    double loops = std::floor((m_frame + kFrameEpsilon) / duration);
    if (loops >= 1) {
        // The tolerance can count a loop slightly early: 29.99995 less 30 is below zero, so it is
        // held at 0.
        m_frame = std::max(0.0, m_frame - loops * duration);
        // Without this, the early frames of the next loop would fade from the old starting pose
        // again.
        m_blending = false;
    }
    applyPose();
    for (double i = 0; i < loops; ++i) {
        if (!deliver(MovementEventType::LoopComplete)) {
            return;
        }
    }
}

void ArmatureAnimation::applyPose() {
    const std::vector<Ref<Bone>>& bones = m_armature.bones();
    const std::vector<BoneData>& data = m_armature.data().bones;
    // The weight of the movement's own pose: frame 3 of a 12-frame blend gives 0.25, and from
    // frame 12 on the pose is used unmixed.
    double blend = m_blending && m_frame < m_blendFrames ? m_frame / m_blendFrames : 1.0;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        BonePose pose =
            m_timelines[i] != nullptr ? m_timelines[i]->sample(m_frame) : data[i].defaultPose;
        if (blend < 1.0) {
            pose = mixPoses(m_blendFrom[i], pose, static_cast<float>(blend));
        }
        bones[i]->applyPose(pose);
    }
}

bool ArmatureAnimation::deliver(MovementEventType type) {
    if (!m_handler) {
        return true;
    }
    // The handler may release the armature (removing it from its parent) or replace
    // itself: keep both alive until the call is over. The armature lives to the frame's end.
    m_armature.retain();
    m_armature.autorelease();
    MovementEventHandler handler = m_handler;
    std::string name = m_movement->name;
    unsigned generation = m_generation;
    handler(&m_armature, type, name);
    // Any play, stop or cancel made by the handler has raised the counter, even a restart of the
    // same movement.
    return generation == m_generation;
}

} // namespace engine
