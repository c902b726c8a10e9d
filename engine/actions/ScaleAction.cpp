/*
 * Scales a node by blending linearly, per axis, between start and end values fixed in start().
 * applyProgress() never reads the node's current scale, so start() has to run first and a change
 * made in between is overwritten.
 */
#include "engine/actions/ScaleAction.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleAction* ScaleAction::create(float duration, Goal goal, float scaleX, float scaleY) {
    return createAutoreleased<ScaleAction>(duration, goal, scaleX, scaleY);
}

bool ScaleAction::init(float duration, Goal goal, float scaleX, float scaleY) {
    if (!IntervalAction::init(duration)) {
        return false;
    }
    m_goal = goal;
    m_valueX = scaleX;
    m_valueY = scaleY;
    return true;
}

void ScaleAction::start(Node* target) {
    IntervalAction::start(target);
    m_startX = target->scaleX();
    m_startY = target->scaleY();
    if (m_goal == Goal::Absolute) {
        m_endX = m_valueX;
        m_endY = m_valueY;
    } else {
        m_endX = m_startX * m_valueX;
        m_endY = m_startY * m_valueY;
    }
}

void ScaleAction::applyProgress(float t) {
    Node* node = target();
    if (node == nullptr) {
        return;
    }
    // The end values are written as they are, so rounding in the blend cannot leave the node
    // slightly off.
    if (t == 1) {
        node->setScale(m_endX, m_endY);
        return;
    }
    node->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

IntervalAction* ScaleAction::reverse() const {
    if (m_goal == Goal::Absolute) {
        return IntervalAction::reverse();
    }
    // One zero factor is enough to refuse, since the inverse below would divide by it. Factors 2
    // and 4 reverse to 0.5 and 0.25.
    if (m_valueX == 0 || m_valueY == 0) {
        logError("actions", "a scale by 0 has no reverse (nothing scales back from 0)");
        return nullptr;
    }
    return create(duration(), Goal::Relative, 1 / m_valueX, 1 / m_valueY);
}

ScaleAction* ScaleAction::clone() const {
    ScaleAction* copy = create(duration(), m_goal, m_valueX, m_valueY);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
