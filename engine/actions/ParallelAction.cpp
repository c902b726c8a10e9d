/*
 * Steps several actions side by side on one clock. Time comes in through step, or through
 * applyProgress under an easing, and both pass a span to advance, which steps the unfinished
 * parts, stops those that are done and works out the unused time. A part may stop or restart the
 * group from inside its own call, so the start count is taken before the loops and checked after
 * each such call.
 */
#include "engine/actions/ParallelAction.h"

#include "engine/actions/DelayAction.h"
#include "engine/actions/SequenceAction.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {
constexpr const char* kTag = "actions";
}

ParallelAction* ParallelAction::create(const std::vector<IntervalAction*>& actions) {
    std::vector<Ref<IntervalAction>> parts;
    parts.reserve(actions.size());
    for (IntervalAction* action : actions) {
        if (action == nullptr) {
            logError(kTag, "together: skipping a null action (did its create fail?)");
            continue;
        }
        if (std::find(parts.begin(), parts.end(), action) != parts.end()) {
            logError(kTag, "together: the same action is listed twice; clone it instead");
            return nullptr;
        }
        parts.emplace_back(action);
    }
    return createAutoreleased<ParallelAction>(std::move(parts));
}

bool ParallelAction::init(std::vector<Ref<IntervalAction>> actions) {
    double longest = 0;
    for (const Ref<IntervalAction>& action : actions) {
        longest = std::max(longest, static_cast<double>(action->duration()));
    }
    if (!IntervalAction::init(static_cast<float>(longest))) {
        return false;
    }
    m_longest = longest;
    m_parts.reserve(actions.size());
    for (Ref<IntervalAction>& action : actions) {
        m_parts.push_back(Part{std::move(action), false});
    }
    return true;
}

void ParallelAction::start(Node* target) {
    IntervalAction::start(target);
    m_stepped = false;
    // An empty group has nothing to wait for, but isDone still asks for a first step.
    m_allFinished = m_parts.empty();
    m_time = 0;
    unsigned starts = startCount();
    for (Part& part : m_parts) {
        part.finished = false;
        part.action->start(target);
        // Once a part's start has ended this run, the remaining parts must not be started.
        if (!stillRunning(starts)) {
            return;
        }
    }
}

// Gives every unfinished part the same dt and returns the smallest leftover, that of the part that
// ended last. Parts of 1 s and 2 s stepped by 2.5 s leave 1.5 and 0.5, so 0.5 is handed on; while
// a part still runs the result is 0.
double ParallelAction::advance(double dt) {
    if (m_allFinished) {
        return dt;
    }
    unsigned starts = startCount();
    double remaining = dt;
    bool allFinished = true;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        if (m_parts[i].finished) {
            continue;
        }
        // Holds a reference so the part outlives its own step, even if that step makes the group
        // let go of it.
        Ref<IntervalAction> action = m_parts[i].action;
        double left = action->step(static_cast<float>(dt));
        if (!stillRunning(starts)) {
            return 0;
        }
        if (!action->isDone()) {
            allFinished = false;
            continue;
        }
        action->stop();
        m_parts[i].finished = true;
        remaining = std::min(remaining, left);
    }
    m_allFinished = allFinished;
    return allFinished ? remaining : 0;
}

float ParallelAction::step(float dt) {
    double span = std::max(dt, 0.0f);
    m_stepped = true;
    m_time += span;
    setElapsed(m_time);
    return static_cast<float>(advance(span));
}

bool ParallelAction::isDone() const {
    return m_stepped && m_allFinished;
}

void ParallelAction::applyProgress(float t) {
    if (!isRunning()) {
        return;
    }
    m_stepped = true;
    // From t = 1 on, the goal lies a second past the end, so rounding in the summed spans cannot
    // leave a part just short of done. The clock itself is capped at m_longest below.
    double goal = t >= 1 ? m_longest + 1 : std::max(0.0, static_cast<double>(t) * m_longest);
    // Parts can only run forward, so when an easing swings back the group waits until t passes the
    // furthest point reached. A repeated t = 1 gets through, and advance then returns at once
    // because all parts are finished.
    if (goal <= m_time) {
        return;
    }
    double span = goal - m_time;
    m_time = std::min(goal, m_longest);
    setElapsed(m_time);
    advance(span);
}

void ParallelAction::stop() {
    for (Part& part : m_parts) {
        // Finished parts were already stopped in advance, and a start that was cut short leaves
        // later parts not running.
        if (!part.finished && part.action->isRunning()) {
            part.action->stop();
        }
    }
    IntervalAction::stop();
}

IntervalAction* ParallelAction::reverse() const {
    std::vector<IntervalAction*> parts;
    parts.reserve(m_parts.size());
    for (const Part& part : m_parts) {
        IntervalAction* back = part.action->reverse();
        if (back == nullptr) {
            return nullptr;
        }
        // With parts of 1 s and 3 s, the reversed short part first waits 2 s and then plays, so
        // both end at 3 s.
        double wait = m_longest - part.action->duration();
        if (wait > kTimeTolerance) {
            back = SequenceAction::create({DelayAction::create(static_cast<float>(wait)), back});
        }
        parts.push_back(back);
    }
    return create(parts);
}

ParallelAction* ParallelAction::clone() const {
    std::vector<IntervalAction*> parts;
    parts.reserve(m_parts.size());
    for (const Part& part : m_parts) {
        parts.push_back(part.action->clone());
    }
    ParallelAction* copy = create(parts);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
