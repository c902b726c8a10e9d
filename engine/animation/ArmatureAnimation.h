#pragma once

#include "engine/animation/AnimationData.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Armature;

enum class MovementEventType {
    Start,        // a movement began (delivered in the first frame after play)
    Complete,     // a movement played once reached its end
    LoopComplete, // a looping movement reached its end and started over
};

// Receives movement events: the armature, what happened and the movement's name.
// The handler may play another movement, stop the animation, change the handler, or remove
// (and so release) the armature: the armature stays alive until the frame ends, and no
// further event of the old play is delivered after the handler returns.
using MovementEventHandler =
    std::function<void(Armature* armature, MovementEventType type, const std::string& movement)>;

// Plays the movements of one armature. Owned by its Armature and advanced by it once per
// frame (Armature::update), so it follows the director's clock and stops with it.
//
// Time: a movement's time runs from frame 0 to its duration at its frame rate, multiplied
// by the speed scale. Time is conserved: an event happens in the frame in which the time
// reaches it, and what is left of that frame counts towards the next loop. A movement of
// 30 frames at 60 frames per second with speed scale 0.5 completes after exactly 1 s.
//
// Playing:
// - `play` and `playByIndex` use the movement's own loop setting and blend time unless the
//   caller overrides them. Playing starts from frame 0 at once (the bones show frame 0, or
//   the pose before it when blending), also when the movement is the one already playing
//   (it restarts), and un-pauses the animation.
// - Blend: during the first `blendFrames` frames the bones cross-fade from the pose shown
//   when play was called to the movement's own pose; the movement's length is unchanged.
// - The speed scale belongs to the animation, not to a movement: it stays when a new
//   movement starts.
// - A movement played once holds its last frame when it completes.
class ArmatureAnimation {
public:
    explicit ArmatureAnimation(Armature& armature);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // Returns false (logged) when the armature has no such movement; what played before
    // then goes on unchanged. `blendFrames` overrides the movement's blend time (frames,
    // negative counts as 0); `loop` its loop setting.
    bool play(std::string_view movementName, std::optional<int> blendFrames = std::nullopt,
              std::optional<bool> loop = std::nullopt);
    // By position in the file (0 is the first movement).
    bool playByIndex(int index, std::optional<int> blendFrames = std::nullopt,
                     std::optional<bool> loop = std::nullopt);

    // Ends the movement where it is: the bones keep their pose, no event follows and
    // currentMovementName() becomes empty.
    void stop();
    // Freezes and continues the movement's time; events wait with it.
    void pause();
    void resume();

    // A movement is running: started, not complete, not stopped and not paused.
    [[nodiscard]] bool isPlaying() const { return m_movement != nullptr && m_running && !m_paused; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    // A movement played once has reached its end (until the next play).
    [[nodiscard]] bool isComplete() const { return m_movement != nullptr && !m_running; }
    // The movement last played (also once complete), or empty before any play and after stop.
    [[nodiscard]] const std::string& currentMovementName() const;
    // Its index, or -1.
    [[nodiscard]] int currentMovementIndex() const { return m_movementIndex; }
    // The movement's time in frames, 0 to its duration.
    [[nodiscard]] double currentFrame() const { return m_frame; }
    [[nodiscard]] bool isLooping() const { return m_loop; }
    [[nodiscard]] std::size_t movementCount() const;

    // Multiplies the passing of time (1 is the authored speed, 0 holds). Negative values
    // are logged and ignored.
    void setSpeedScale(float scale);
    [[nodiscard]] float speedScale() const { return m_speedScale; }

    void setMovementEventHandler(MovementEventHandler handler) { m_handler = std::move(handler); }

    // Moves time on by `dt` seconds (before the speed scale) and delivers the events it
    // reaches. Called by the armature's per-frame update.
    void advance(float dt);
    // Ends the movement without events; called when the armature is cleaned up.
    void cancel();

private:
    void start(int index, std::optional<int> blendFrames, std::optional<bool> loop);
    void applyPose();
    // Calls the handler; false when the handler ended this play (or the armature).
    bool deliver(MovementEventType type);

    Armature& m_armature;
    const MovementData* m_movement = nullptr; // into the armature's shared data
    int m_movementIndex = -1;
    // Per bone of the armature, in the armature's order: its timeline or nullptr.
    std::vector<const BoneTimeline*> m_timelines;
    std::vector<BonePose> m_blendFrom;
    double m_blendFrames = 0;
    bool m_blending = false;
    double m_frame = 0;
    bool m_loop = false;
    bool m_running = false;
    bool m_paused = false;
    bool m_startPending = false;
    float m_speedScale = 1;
    // Changes whenever a play ends or starts, so event delivery notices a handler's changes.
    unsigned m_generation = 0;
    MovementEventHandler m_handler;
};

} // namespace engine
