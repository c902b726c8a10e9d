/*
 * Plays one retained action a set number of times. step and applyProgress both feed time to
 * advance, which stops and restarts the inner action at each round's end and carries the unused
 * time into the next. m_time runs over all rounds, while the inner action's own clock covers just
 * one.
 */
#include "engine/actions/RepeatAction.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

RepeatAction* RepeatAction::create(IntervalAction* action, unsigned times) {
    if (action == nullptr) {
        logError("actions", "repeat: no action to repeat (did its create fail?)");
        return nullptr;
    }
    return createAutoreleased<RepeatAction>(action, times);
}

bool RepeatAction::init(IntervalAction* action, unsigned times) {
    double total = static_cast<double>(action->duration()) * times;
    if (!IntervalAction::init(static_cast<float>(total))) {
        return false;
    }
    m_inner = action;
    m_times = times;
    m_total = total;
    return true;
}

void RepeatAction::start(Node* target) {
    IntervalAction::start(target);
    m_rounds = 0;
    m_stepped = false;
    m_time = 0;
    // With 0 times the inner action is never started, which is why stop checks whether it is
    // running.
    if (m_times > 0) {
        m_inner->start(target);
    }
}

double RepeatAction::advance(double dt) {
    unsigned starts = startCount();
    double remaining = dt;
    while (m_rounds < m_times) {
        // Three rounds of 1 s given 2.5 s: the first leaves 1.5, the second 0.5, and the third
        // uses that up and returns 0.
        remaining = m_inner->step(static_cast<float>(remaining));
        if (!stillRunning(starts) || !m_inner->isDone()) {
            return 0;
        }
        m_inner->stop();
        ++m_rounds;
        if (m_rounds < m_times) {
            m_inner->start(target());
            // A restart may leave the target no longer live, and then no further round may be
            // stepped.
            if (!targetIsLive()) {
                return 0;
            }
        }
    }
    // Reached only when no rounds are left, so with 0 times the whole dt is handed on.
    return remaining;
}

float RepeatAction::step(float dt) {
    double span = std::max(dt, 0.0f);
    m_stepped = true;
    m_time += span;
    setElapsed(m_time);
    return static_cast<float>(advance(span));
}

bool RepeatAction::isDone() const {
    return m_stepped && m_rounds >= m_times;
}

void RepeatAction::applyProgress(float t) {
    if (!isRunning()) {
        return;
    }
    m_stepped = true;
    // The extra second at t >= 1 makes sure the last round ends despite rounding; whatever advance
    // leaves of it is ignored.
    double goal = t >= 1 ? m_total + 1 : std::max(0.0, static_cast<double>(t) * m_total);
    // Finished rounds cannot be undone, so an easing that swings back just pauses the run.
    if (goal <= m_time) {
        return;
    }
    double span = goal - m_time;
    m_time = std::min(goal, m_total);
    setElapsed(m_time);
    advance(span);
}

void RepeatAction::stop() {
    if (m_inner->isRunning()) {
        m_inner->stop();
    }
    IntervalAction::stop();
}

IntervalAction* RepeatAction::reverse() const {
    IntervalAction* back = m_inner->reverse();
    return back != nullptr ? create(back, m_times) : nullptr;
}

RepeatAction* RepeatAction::clone() const {
    RepeatAction* copy = create(m_inner->clone(), m_times);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
