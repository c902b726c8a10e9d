/*
 * Moves a node in a straight line through PathAction and, if a depth was given, blends positionZ
 * beside it. The position keeps what other movers add, but the depth comes only from the two ends
 * fixed in start.
 */
#include "engine/actions/MoveAction.h"

#include "engine/scene/Node.h"

namespace engine {

MoveAction* MoveAction::create(float duration, Goal goal, Vec2 value, std::optional<float> depth) {
    return createAutoreleased<MoveAction>(duration, goal, value, depth);
}

bool MoveAction::init(float duration, Goal goal, Vec2 value, std::optional<float> depth) {
    if (!PathAction::init(duration, goal, value)) {
        return false;
    }
    m_depth = depth;
    return true;
}

void MoveAction::start(Node* target) {
    PathAction::start(target);
    if (m_depth) {
        m_depthStart = target->positionZ();
        // From a depth of 5, a value of -2 ends at -2 for "to" and at 3 for "by".
        m_depthEnd = goal() == Goal::Absolute ? *m_depth : m_depthStart + *m_depth;
    }
}

void MoveAction::applyProgress(float t) {
    PathAction::applyProgress(t);
    // The base call returns quietly when there is no target, so the check is needed again here.
    Node* node = target();
    if (m_depth && node != nullptr) {
        // At t == 1 the stored end is used, as the blend could miss it by float rounding.
        node->setPositionZ(t == 1 ? m_depthEnd : m_depthStart + (m_depthEnd - m_depthStart) * t);
    }
}

IntervalAction* MoveAction::reverse() const {
    if (goal() == Goal::Absolute) {
        return IntervalAction::reverse();
    }
    std::optional<float> back = m_depth ? std::optional<float>(-*m_depth) : std::nullopt;
    return create(duration(), Goal::Relative, -endValue(), back);
}

MoveAction* MoveAction::clone() const {
    MoveAction* copy = create(duration(), goal(), endValue(), m_depth);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
