/*
 * Plays parts in order by passing time through advance(), which starts a part, steps it, stops it
 * when done and hands the unused time to the next. Both step(), driven by frame time, and
 * applyProgress(), driven by a progress value, end up there. They share the part index, the
 * started flag and the time played so far, all reset by start().
 */
#include "engine/actions/SequenceAction.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

SequenceAction* SequenceAction::create(const std::vector<IntervalAction*>& actions) {
    std::vector<Ref<IntervalAction>> parts;
    parts.reserve(actions.size());
    for (IntervalAction* action : actions) {
        if (action == nullptr) {
            logError("actions", "sequence: skipping a null action (did its create fail?)");
            continue;
        }
        parts.emplace_back(action);
    }
    return createAutoreleased<SequenceAction>(std::move(parts));
}

bool SequenceAction::init(std::vector<Ref<IntervalAction>> actions) {
    double total = 0;
    for (const Ref<IntervalAction>& action : actions) {
        total += action->duration();
    }
    if (!IntervalAction::init(static_cast<float>(total))) {
        return false;
    }
    m_actions = std::move(actions);
    m_total = total;
    return true;
}

void SequenceAction::start(Node* target) {
    IntervalAction::start(target);
    m_index = 0;
    m_currentStarted = false;
    m_stepped = false;
    m_time = 0;
    if (!m_actions.empty()) {
        m_actions.front()->start(target);
        m_currentStarted = true;
    }
}

double SequenceAction::advance(double dt) {
    // Taken before any part runs, so the check after each step can tell whether that step ended
    // this run of the sequence.
    unsigned starts = startCount();
    double remaining = dt;
    while (m_index < m_actions.size()) {
        // Held: the part's step may stop this sequence and drop other references to it.
        Ref<IntervalAction> part = m_actions[m_index];
        if (!m_currentStarted) {
            part->start(target());
            m_currentStarted = true;
        }
        // With parts of 0.1 s and 0.3 s, a step of 0.25 s leaves 0.15 s here, which the next pass
        // gives to the second part.
        remaining = part->step(static_cast<float>(remaining));
        if (!stillRunning(starts) || !part->isDone()) {
            return 0;
        }
        part->stop();
        ++m_index;
        m_currentStarted = false;
        // The leftover time is dropped here and the next part stays unstarted until a later call.
        // After the last part nothing has to wait, so the remainder is still returned.
        if (!targetIsLive() && m_index < m_actions.size()) {
            return 0;
        }
    }
    return remaining;
}

float SequenceAction::step(float dt) {
    double span = std::max(dt, 0.0f);
    m_stepped = true;
    m_time += span;
    setElapsed(m_time);
    return static_cast<float>(advance(span));
}

bool SequenceAction::isDone() const {
    // Without the stepped flag an empty sequence would count as done straight after start(),
    // before any step.
    return m_stepped && m_index >= m_actions.size();
}

void SequenceAction::applyProgress(float t) {
    if (!isRunning()) {
        return;
    }
    m_stepped = true;
    // At t = 1 every part must end, whatever the rounding of the summed durations.
    double goal = t >= 1 ? m_total + 1 : std::max(0.0, static_cast<double>(t) * m_total);
    // Progress that stands still or goes back is ignored, as parts only run forward.
    if (goal <= m_time) {
        return;
    }
    double span = goal - m_time;
    m_time = std::min(goal, m_total);
    setElapsed(m_time);
    advance(span);
}

void SequenceAction::stop() {
    if (m_currentStarted && m_index < m_actions.size() && m_actions[m_index]->isRunning()) {
        m_actions[m_index]->stop();
    }
    m_currentStarted = false;
    IntervalAction::stop();
}

IntervalAction* SequenceAction::reverse() const {
    std::vector<IntervalAction*> parts;
    parts.reserve(m_actions.size());
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        IntervalAction* back = (*it)->reverse();
        if (back == nullptr) {
            return nullptr;
        }
        parts.push_back(back);
    }
    return create(parts);
}

SequenceAction* SequenceAction::clone() const {
    std::vector<IntervalAction*> parts;
    parts.reserve(m_actions.size());
    for (const Ref<IntervalAction>& action : m_actions) {
        parts.push_back(action->clone());
    }
    SequenceAction* copy = create(parts);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
