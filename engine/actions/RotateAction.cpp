/*
 * Turns a node by computing each angle from the rotation captured in start() and writing it plus
 * the turns others made in between. applyProgress() relies on the start, delta and end values
 * fixed there, and carries its drift sum from call to call.
 */
#include "engine/actions/RotateAction.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RotateAction* RotateAction::create(float duration, Goal goal, float degrees) {
    return createAutoreleased<RotateAction>(duration, goal, degrees);
}

bool RotateAction::init(float duration, Goal goal, float degrees) {
    if (!IntervalAction::init(duration)) {
        return false;
    }
    m_goal = goal;
    m_degrees = degrees;
    return true;
}

float RotateAction::shortestTurn(float from, float to) {
    // fmod keeps the sign and stays within one turn, so a single correction by 360 is enough: from
    // 350 to 10 gives -340, then +20.
    double turn = std::fmod(static_cast<double>(to) - from, 360.0);
    if (turn > 180) {
        turn -= 360;
    } else if (turn <= -180) {
        turn += 360;
    }
    return static_cast<float>(turn);
}

void RotateAction::start(Node* target) {
    IntervalAction::start(target);
    m_start = target->rotation();
    if (m_goal == Goal::Absolute) {
        m_delta = shortestTurn(m_start, m_degrees);
        m_end = m_degrees;
    } else {
        m_delta = m_degrees;
        m_end = m_start + m_degrees;
    }
    m_drift = 0;
    m_previous = m_start;
}

void RotateAction::applyProgress(float t) {
    Node* node = target();
    if (node == nullptr) {
        return;
    }
    // Whatever the node shows beyond the last angle written here came from elsewhere: written 30,
    // read 35, so 5 is added to the drift.
    m_drift += static_cast<double>(node->rotation()) - m_previous;
    bool atEnd = t == 1;
    // Adding the full delta would end a turn from 350 to 10 at 370.
    float angle = atEnd ? m_end : m_start + m_delta * t;
    // At the end, a drift within rounding is what turns that ended earlier left behind.
    double drift = atEnd && std::abs(m_drift) < kDriftTolerance ? 0 : m_drift;
    m_previous = static_cast<float>(angle + drift);
    node->setRotation(m_previous);
}

IntervalAction* RotateAction::reverse() const {
    if (m_goal == Goal::Absolute) {
        return IntervalAction::reverse();
    }
    return create(duration(), Goal::Relative, -m_degrees);
}

RotateAction* RotateAction::clone() const {
    RotateAction* copy = create(duration(), m_goal, m_degrees);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
