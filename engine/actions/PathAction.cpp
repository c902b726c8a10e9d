#include "engine/actions/PathAction.h"

#include "engine/scene/Node.h"

namespace engine {

bool PathAction::init(float duration, Goal goal, Vec2 endValue) {
    if (!IntervalAction::init(duration)) {
        return false;
    }
    m_goal = goal;
    m_endValue = endValue;
    return true;
}

void PathAction::start(Node* target) {
    IntervalAction::start(target);
    m_start = target->position();
    m_end = m_goal == Goal::Absolute ? m_endValue : m_start + m_endValue;
    m_drift = Vec2{};
    m_previous = m_start;
}

void PathAction::applyProgress(float t) {
    Node* node = target();
    if (node == nullptr) {
        return;
    }
    m_drift += node->position() - m_previous;
    Vec2 point = t == 1 ? m_end : m_start + offsetAt(t, m_end - m_start);
    m_previous = point + m_drift;
    node->setPosition(m_previous);
}

} // namespace engine
