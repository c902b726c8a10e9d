/*
 * Evaluates a cubic Bézier curve as an offset from the start: start() turns the control points
 * into offsets, and offsetAt() blends them with the end offset.
 */
#include "engine/actions/CurveAction.h"

#include "engine/scene/Node.h"

namespace engine {

CurveAction* CurveAction::create(float duration, Goal goal, Vec2 control1, Vec2 control2,
                                 Vec2 end) {
    return createAutoreleased<CurveAction>(duration, goal, control1, control2, end);
}

bool CurveAction::init(float duration, Goal goal, Vec2 control1, Vec2 control2, Vec2 end) {
    if (!PathAction::init(duration, goal, end)) {
        return false;
    }
    m_control1 = control1;
    m_control2 = control2;
    return true;
}

void CurveAction::start(Node* target) {
    PathAction::start(target);
    // A node at (100, 0) with an absolute control point (150, 50) gets the offset (50, 50);
    // relative points are offsets already, so zero is subtracted.
    Vec2 origin = goal() == Goal::Absolute ? target->position() : Vec2{};
    m_offset1 = m_control1 - origin;
    m_offset2 = m_control2 - origin;
}

Vec2 CurveAction::offsetAt(float t, Vec2 delta) const {
    float u = 1 - t;
    // The start point is zero here, so its (1-t)³ term drops out. At t = 0.5 the weights are
    // 0.375, 0.375 and 0.125.
    return m_offset1 * (3 * u * u * t) + m_offset2 * (3 * u * t * t) + delta * (t * t * t);
}

IntervalAction* CurveAction::reverse() const {
    if (goal() == Goal::Absolute) {
        return IntervalAction::reverse();
    }
    Vec2 end = endValue();
    // Measured from the old end: controls (10, 0), (20, 10) and end (30, 0) become (-10, 10),
    // (-20, 0) and (-30, 0).
    return create(duration(), Goal::Relative, m_control2 - end, m_control1 - end, -end);
}

CurveAction* CurveAction::clone() const {
    CurveAction* copy = create(duration(), goal(), m_control1, m_control2, endValue());
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
