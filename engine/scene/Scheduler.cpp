/*
 * Runs per-frame updates and timers in scheduling order while letting callbacks change the
 * schedule in mid-walk. The vectors own the entries and fix the order; m_byTarget holds raw
 * pointers to the live ones for lookup by target. Removal takes two steps: an entry is flagged
 * dead and dropped from the map at once, and compact() frees it later, outside a walk. Frame
 * numbers make new entries wait: one scheduled at frame n first runs in frame n + 1.
 */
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
    // A copied guard would release the target a second time without a retain of its own.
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
    TargetEntries& entries = m_byTarget[target];
    if (entries.update != nullptr) {
        entries.update->paused = paused;
        return;
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->paused = paused;
    entry->firstFrame = m_frame + 1;
    entries.update = entry.get();
    m_updates.push_back(std::move(entry));
}

void Scheduler::unscheduleUpdate(const Node* target) {
    auto found = m_byTarget.find(target);
    if (found == m_byTarget.end() || found->second.update == nullptr) {
        return;
    }
    // The iterator must not be used after this, as retire() may erase the map entry it points to.
    retire(*found->second.update);
    compact(false);
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    auto found = m_byTarget.find(target);
    return found != m_byTarget.end() && found->second.update != nullptr;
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
    // Comes after the checks, so a refused call leaves the existing timer in place, and before key
    // is moved from.
    unschedule(target, key);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = std::move(key);
    timer->callback = std::move(callback);
    // NaN and infinity become 0 as well, and an interval of 0 means a call every frame.
    timer->interval = std::isfinite(interval) ? std::max(0.0f, interval) : 0.0;
    timer->remaining = repeats;
    double wait = std::isfinite(delay) ? std::max(0.0f, delay) : 0.0;
    // Without a delay the first call comes after one full interval: interval 0.5 with delay 0
    // waits 0.5, while delay 0.2 waits 0.2 first and 0.5 between later calls.
    if (timer->interval > 0 && wait == 0) {
        wait = timer->interval;
    }
    timer->untilNext = wait;
    timer->nextStep = wait;
    timer->paused = paused;
    timer->firstFrame = m_frame + 1;
    m_byTarget[target].timers.push_back(timer.get());
    m_timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const Object* target, std::string_view key) {
    auto found = m_byTarget.find(target);
    if (found == m_byTarget.end()) {
        return;
    }
    for (Timer* timer : found->second.timers) {
        if (timer->key == key) {
            // retire() erases from the vector this loop walks and may drop the whole map entry, so
            // the loop has to end right after it.
            retire(*timer); // keys are unique per target
            break;
        }
    }
    compact(false);
}

bool Scheduler::isScheduled(const Object* target, std::string_view key) const {
    auto found = m_byTarget.find(target);
    if (found == m_byTarget.end()) {
        return false;
    }
    const std::vector<Timer*>& timers = found->second.timers;
    return std::any_of(timers.begin(), timers.end(),
                       [&](const Timer* timer) { return timer->key == key; });
}

void Scheduler::unscheduleAllForTarget(const Object* target) {
    // Timers without a target share the nullptr key, so a null target must not sweep them all
    // away.
    if (target == nullptr) {
        return;
    }
    auto found = m_byTarget.find(target);
    if (found == m_byTarget.end()) {
        return;
    }
    // Taking the lists out first lets the map entry go in one erase; retire() would look up the
    // target and search its vector again for every timer.
    TargetEntries entries = std::move(found->second);
    m_byTarget.erase(found);
    if (entries.update != nullptr) {
        entries.update->dead = true;
        ++m_dead;
    }
    for (Timer* timer : entries.timers) {
        timer->dead = true;
        ++m_dead;
    }
    compact(false);
}

void Scheduler::unscheduleAll() {
    for (const auto& entry : m_updates) {
        entry->dead = true;
    }
    for (const auto& timer : m_timers) {
        timer->dead = true;
    }
    m_byTarget.clear();
    // Assigned, not added to: entries retired earlier but not yet freed are still in the vectors
    // and must not count twice.
    m_dead = m_updates.size() + m_timers.size();
    compact(true);
}

void Scheduler::pauseTarget(const Object* target) {
    setPaused(target, true);
}

void Scheduler::resumeTarget(const Object* target) {
    setPaused(target, false);
}

void Scheduler::setPaused(const Object* target, bool paused) {
    if (target == nullptr) {
        return;
    }
    auto found = m_byTarget.find(target);
    if (found == m_byTarget.end()) {
        return;
    }
    if (found->second.update != nullptr) {
        found->second.update->paused = paused;
    }
    for (Timer* timer : found->second.timers) {
        timer->paused = paused;
    }
}

void Scheduler::beginFrame() {
    ++m_frame;
    m_frameBegun = true;
}

void Scheduler::update(float dt) {
    // Consumes the beginFrame() mark, so the number rises once per frame either way. With m_frame
    // at 5, beginFrame() makes it 6, an entry scheduled then gets firstFrame 7, and this update
    // still runs as frame 6.
    if (!std::exchange(m_frameBegun, false)) {
        ++m_frame;
    }
    // A depth above 0 stops compact() from freeing entries, which keeps the indices and references
    // of both walks valid when callbacks remove entries.
    ++m_walkDepth;
    runUpdates(dt);
    runTimers(dt);
    --m_walkDepth;
    compact(true);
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
        // Delay 0.5 with frames of 0.2 leaves 0.3, 0.1, then -0.1, so the third frame fires with
        // step 0.6. untilNext is then held at 0, and later frames fire with their own dt.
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
            // Both fields advance before the call, so a callback that pauses the timer leaves
            // overdue firings pending until it is resumed. With delay 0.3, interval 0.2 and a
            // frame of 0.6, untilNext goes from -0.3 to -0.1 (step 0.3), then to 0.1 (step 0.2),
            // and the loop ends.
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
        retire(timer);
    }
    // Dead timers stay allocated until the walk ends, so the callback may unschedule or
    // replace its own key while it runs.
    timer.callback(step);
}

void Scheduler::retire(UpdateEntry& entry) {
    entry.dead = true;
    ++m_dead;
    m_byTarget[entry.target].update = nullptr;
    forgetIfEmpty(entry.target);
}

// Expects a live timer, since a second call would count it twice in m_dead. It does not free
// anything itself, because fire() still has to run the callback afterwards.
void Scheduler::retire(Timer& timer) {
    timer.dead = true;
    ++m_dead;
    std::erase(m_byTarget[timer.target].timers, &timer);
    forgetIfEmpty(timer.target);
}

void Scheduler::forgetIfEmpty(const Object* target) {
    auto found = m_byTarget.find(target);
    if (found != m_byTarget.end() && found->second.update == nullptr &&
        found->second.timers.empty()) {
        m_byTarget.erase(found);
    }
}

void Scheduler::compact(bool always) {
    if (m_walkDepth > 0 || m_dead == 0) {
        return;
    }
    constexpr std::size_t kFewDead = 64;
    std::size_t total = m_updates.size() + m_timers.size();
    // With 64 dead of 128 entries the sweep runs (128 < 128 is false); with 64 of 129 it waits,
    // and 63 wait whatever the total. A sweep passes over both vectors, so many removals share its
    // cost.
    if (!always && (m_dead < kFewDead || m_dead * 2 < total)) {
        return;
    }
    std::erase_if(m_updates, [](const auto& entry) { return entry->dead; });
    std::erase_if(m_timers, [](const auto& timer) { return timer->dead; });
    m_dead = 0;
}

std::size_t Scheduler::updateCount() const {
    // Dead entries can still be in the vector, so its size would be too high.
    return static_cast<std::size_t>(std::count_if(m_updates.begin(), m_updates.end(),
                                                  [](const auto& entry) { return !entry->dead; }));
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(std::count_if(m_timers.begin(), m_timers.end(),
                                                  [](const auto& timer) { return !timer->dead; }));
}

} // namespace engine
