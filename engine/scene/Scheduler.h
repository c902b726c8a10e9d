#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;
class Object;

// Runs per-frame updates and timed callbacks on the director's virtual clock.
//
// Targets are held weakly: a node removes its entries when it is cleaned up or destroyed
// (Node does this itself). A timer may have no target (nullptr): it is never paused by a
// node and ends only when unscheduled or when the scheduler is cleared.
//
// Each frame (`update(dt)`): first every per-frame update in order of scheduling, then every
// timer in order of scheduling. Callbacks may schedule, unschedule (themselves included),
// add or remove nodes and actions: removals take effect at once (a removed entry is not
// called again, even later in the same frame); entries added during a frame start counting
// time in the next frame. The target node is kept alive while its callback runs.
//
// Timing rule (deterministic and time-conserving): a timer with interval i > 0 and delay d
// fires at times d (or i when d is 0), then every i after that, measured from the frame
// after it was scheduled. When one frame covers several of those times the timer catches
// up and fires once for each, in that frame; the remainder carries over. So interval 0.1
// stepped by 0.25 fires twice, then once more after another 0.05. Each call receives the
// nominal time since its previous call (d or i). A timer with interval 0 fires once per
// frame once its delay has passed, receiving the time since its previous call.
// `repeats` counts calls in all: 1 is a one-shot, kRepeatForever never ends by itself.
// Paused entries do not advance their clock.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = ~0u;

    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Calls target->update(dt) every frame. Scheduling a target twice keeps one entry
    // (and its place in the order).
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(const Node* target);
    [[nodiscard]] bool isUpdateScheduled(const Node* target) const;

    // Schedules `callback` under `key` for `target` (may be nullptr). A key already
    // scheduled for the same target is replaced (the new timer goes to the end of the
    // order). Negative interval or delay count as 0; repeats 0 is refused with a log line.
    void schedule(Object* target, std::string key, Callback callback, float interval,
                  unsigned repeats, float delay, bool paused);
    void unschedule(const Object* target, std::string_view key);
    [[nodiscard]] bool isScheduled(const Object* target, std::string_view key) const;

    // Removes the target's update and all its timers.
    void unscheduleAllForTarget(const Object* target);
    // Removes everything (the director's reset).
    void unscheduleAll();

    // Stops or restarts the clocks of the target's current update and timers. Entries
    // scheduled later take the `paused` flag they are given (Node passes its own state).
    void pauseTarget(const Object* target);
    void resumeTarget(const Object* target);

    // Marks the start of a frame's own work (the director calls it after a pending scene
    // has entered, before actions step): entries scheduled from here on, by actions or by
    // this frame's callbacks, start in the next frame, as the frame's time is already spent.
    void beginFrame();
    // Runs the frame's updates, then its timers. Without a beginFrame() since the last
    // update, begins the frame first.
    void update(float dt);

    // Live entries, for tests and statistics.
    [[nodiscard]] std::size_t updateCount() const;
    [[nodiscard]] std::size_t timerCount() const;

private:
    struct UpdateEntry;
    struct Timer;
    // The live entries of one target, so that every call about a target costs only its
    // own entries (nodes enter, exit and are cleaned up by the thousand).
    struct TargetEntries {
        UpdateEntry* update = nullptr;
        std::vector<Timer*> timers;
    };

    void runUpdates(float dt);
    void runTimers(float dt);
    void fire(Timer& timer, float step);
    void setPaused(const Object* target, bool paused);
    void retire(UpdateEntry& entry);
    void retire(Timer& timer);
    void forgetIfEmpty(const Object* target);
    // Frees retired entries, never during a walk. `always` frees even a few; otherwise
    // only once they are a good share of all, so removals stay cheap.
    void compact(bool always);

    // Owned entries in order of scheduling; retired ones are flagged dead and freed later.
    std::vector<std::unique_ptr<UpdateEntry>> m_updates;
    std::vector<std::unique_ptr<Timer>> m_timers;
    std::unordered_map<const Object*, TargetEntries> m_byTarget;
    std::size_t m_dead = 0;
    int m_walkDepth = 0;
    std::uint64_t m_frame = 0;
    bool m_frameBegun = false;
};

} // namespace engine
