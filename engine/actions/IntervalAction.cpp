/*
 * Keeps the clock of a timed action: step adds dt, turns the elapsed time into progress for
 * applyProgress and returns the time it did not need. start resets the clock.
 */
#include "engine/actions/IntervalAction.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
constexpr const char* kTag = "actions";
}

bool IntervalAction::init(float duration) {
    if (!std::isfinite(duration) || duration < 0) {
        logError(kTag, "an action's duration must be a finite number of seconds >= 0, got " +
                           std::to_string(duration));
        return false;
    }
    m_duration = duration;
    return true;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    m_elapsed = 0;
    m_stepped = false;
}

float IntervalAction::step(float dt) {
    m_elapsed += std::max(dt, 0.0f);
    m_stepped = true;
    // Also guards the division below: with a duration of 0 this is true at once.
    bool finished = m_elapsed >= m_duration - kTimeTolerance;
    applyProgress(finished ? 1.0f : static_cast<float>(m_elapsed / m_duration));
    // A 1 s action at 1.25 s hands on 0.25; the max covers an end reached slightly early within
    // the tolerance.
    return finished ? static_cast<float>(std::max(0.0, m_elapsed - m_duration)) : 0.0f;
}

bool IntervalAction::isDone() const {
    // Without m_stepped a zero-length action would count as done before its first step.
    return m_stepped && m_elapsed >= m_duration - kTimeTolerance;
}

IntervalAction* IntervalAction::reverse() const {
    logError(kTag, "this action has no reverse (\"to\" actions and custom actions without "
                   "reverse() have none); build the way back with a \"by\" action");
    return nullptr;
}

} // namespace engine
