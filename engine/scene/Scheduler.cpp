#include "engine/scene/Scheduler.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kTag = "Scheduler";

// Float frame lengths add up with rounding errors; a firing time this close counts as
// reached, so ten frames of 0.1 s fire a 1 s timer in the tenth frame.
constexpr double kTimeTolerance = 1e-6;

// Keeps a target alive while its callback runs (the callback may remove it).
class TargetGuard {
public:
    explicit TargetGuard(Object* target) : m_target(target) {
        if (m_target != nullptr) {
            m_target->retain();
        }
    }
    ~TargetGuard() {
        if (m_target != nullptr) {
            m_target->release();
        }
    }
    TargetGuard(const TargetGuard&) = delete;
    TargetGuard& operator=(const TargetGuard&) = delete;

private:
    Object* m_target;
};

} // namespace

struct Scheduler::UpdateEntry {
    Node* target = nullptr; // weak
    bool paused = false;
    bool dead = false;
    std::uint64_t firstFrame = 0;
};

struct Scheduler::Timer {
    Object* target = nullptr; // weak
    std::string key;
    Callback callback;
    double interval = 0;
    unsigned remaining = 0; // kRepeatForever: endless
    double untilNext = 0;   // time left before the next call
    double nextStep = 0;    // what the next call receives (interval timers)
    double sinceLast = 0;   // time since the previous call (per-frame timers)
    bool paused = false;
    bool dead = false;
    std::uint64_t firstFrame = 0;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (target == nullptr) {
        logError(kTag, "scheduleUpdate: the target is null");
        return;
    }
    for (const auto& entry : m_updates) {
        if (entry->target == target && !entry->dead) {
            entry->paused = paused;
            return;
        }
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->paused = paused;
    entry->firstFrame = m_frame + 1;
    m_updates.push_back(std::move(entry));
    ++m_entriesByTarget[target];
}

void Scheduler::unscheduleUpdate(const Node* target) {
    for (const auto& entry : m_updates) {
        if (entry->target == target && !entry->dead) {
            markDead(*entry);
        }
    }
    compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::any_of(m_updates.begin(), m_updates.end(),
                       [&](const auto& entry) { return entry->target == target && !entry->dead; });
}

void Scheduler::schedule(Object* target, std::string key, Callback callback, float interval,
                         unsigned repeats, float delay, bool paused) {
    if (!callback) {
        logError(kTag, "schedule '" + key + "': the callback is empty");
        return;
    }
    if (repeats == 0) {
        logError(kTag, "schedule '" + key + "': repeats must be at least 1");
        return;
    }
    unschedule(target, key);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = std::move(key);
    timer->callback = std::move(callback);
    timer->interval = std::isfinite(interval) ? std::max(0.0f, interval) : 0.0;
    timer->remaining = repeats;
    double wait = std::isfinite(delay) ? std::max(0.0f, delay) : 0.0;
    if (timer->interval > 0 && wait == 0) {
        wait = timer->interval;
    }
    timer->untilNext = wait;
    timer->nextStep = wait;
    timer->paused = paused;
    timer->firstFrame = m_frame + 1;
    m_timers.push_back(std::move(timer));
    if (target != nullptr) {
        ++m_entriesByTarget[target];
    }
}

void Scheduler::unschedule(const Object* target, std::string_view key) {
    if (target != nullptr && !m_entriesByTarget.contains(target)) {
        return;
    }
    for (const auto& timer : m_timers) {
        if (timer->target == target && !timer->dead && timer->key == key) {
            markDead(*timer);
        }
    }
    compact();
}

bool Scheduler::isScheduled(const Object* target, std::string_view key) const {
    if (target != nullptr && !m_entriesByTarget.contains(target)) {
        return false;
    }
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const auto& timer) {
        return timer->target == target && !timer->dead && timer->key == key;
    });
}

void Scheduler::unscheduleAllForTarget(const Object* target) {
    if (target == nullptr || !m_entriesByTarget.contains(target)) {
        return;
    }
    for (const auto& entry : m_updates) {
        if (entry->target == target && !entry->dead) {
            markDead(*entry);
        }
    }
    for (const auto& timer : m_timers) {
        if (timer->target == target && !timer->dead) {
            markDead(*timer);
        }
    }
    compact();
}

void Scheduler::unscheduleAll() {
    for (const auto& entry : m_updates) {
        entry->dead = true;
    }
    for (const auto& timer : m_timers) {
        timer->dead = true;
    }
    m_entriesByTarget.clear();
    m_needsCompaction = true;
    compact();
}

void Scheduler::pauseTarget(const Object* target) {
    setPaused(target, true);
}

void Scheduler::resumeTarget(const Object* target) {
    setPaused(target, false);
}

void Scheduler::setPaused(const Object* target, bool paused) {
    if (target == nullptr || !m_entriesByTarget.contains(target)) {
        return;
    }
    for (const auto& entry : m_updates) {
        if (entry->target == target) {
            entry->paused = paused;
        }
    }
    for (const auto& timer : m_timers) {
        if (timer->target == target) {
            timer->paused = paused;
        }
    }
}

void Scheduler::beginFrame() {
    ++m_frame;
    m_frameBegun = true;
}

void Scheduler::update(float dt) {
    if (!std::exchange(m_frameBegun, false)) {
        ++m_frame;
    }
    ++m_walkDepth;
    runUpdates(dt);
    runTimers(dt);
    --m_walkDepth;
    compact();
}

void Scheduler::runUpdates(float dt) {
    // Entries appended during the walk are not reached: they start next frame.
    std::size_t count = m_updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        UpdateEntry& entry = *m_updates[i];
        if (entry.dead || entry.paused || entry.firstFrame > m_frame) {
            continue;
        }
        TargetGuard guard(entry.target);
        entry.target->update(dt);
    }
}

void Scheduler::runTimers(float dt) {
    std::size_t count = m_timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& timer = *m_timers[i];
        if (timer.dead || timer.paused || timer.firstFrame > m_frame) {
            continue;
        }
        TargetGuard guard(timer.target);
        timer.untilNext -= dt;
        if (timer.interval == 0) {
            timer.sinceLast += dt;
            if (timer.untilNext <= kTimeTolerance) {
                timer.untilNext = 0;
                float step = static_cast<float>(timer.sinceLast);
                timer.sinceLast = 0;
                fire(timer, step);
            }
            continue;
        }
        // Catch up: one call per firing time inside this frame.
        while (!timer.dead && !timer.paused && timer.untilNext <= kTimeTolerance) {
            float step = static_cast<float>(timer.nextStep);
            timer.untilNext += timer.interval;
            timer.nextStep = timer.interval;
            fire(timer, step);
        }
    }
}

void Scheduler::fire(Timer& timer, float step) {
    if (timer.remaining != kRepeatForever) {
        --timer.remaining;
    }
    bool last = timer.remaining == 0;
    if (last) {
        // Marked before the call so that the callback may schedule the same key again.
        markDead(timer);
    }
    // Dead timers stay allocated until the walk ends, so the callback may unschedule or
    // replace its own key while it runs.
    timer.callback(step);
}

void Scheduler::markDead(UpdateEntry& entry) {
    entry.dead = true;
    forgetTarget(entry.target);
}

void Scheduler::markDead(Timer& timer) {
    timer.dead = true;
    forgetTarget(timer.target);
}

void Scheduler::forgetTarget(const Object* target) {
    m_needsCompaction = true;
    if (target == nullptr) {
        return;
    }
    auto it = m_entriesByTarget.find(target);
    if (it != m_entriesByTarget.end() && --it->second == 0) {
        m_entriesByTarget.erase(it);
    }
}

void Scheduler::compact() {
    if (m_walkDepth > 0 || !m_needsCompaction) {
        return;
    }
    std::erase_if(m_updates, [](const auto& entry) { return entry->dead; });
    std::erase_if(m_timers, [](const auto& timer) { return timer->dead; });
    m_needsCompaction = false;
}

std::size_t Scheduler::updateCount() const {
    return static_cast<std::size_t>(std::count_if(m_updates.begin(), m_updates.end(),
                                                  [](const auto& entry) { return !entry->dead; }));
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(std::count_if(m_timers.begin(), m_timers.end(),
                                                  [](const auto& timer) { return !timer->dead; }));
}

} // namespace engine
