/*
 * Supplies the path of a hopping move: offsetAt returns the straight offset plus the lift of the
 * current hop, and PathAction places the node from it.
 */
#include "engine/actions/JumpAction.h"

#include "engine/base/Log.h"

#include <cmath>
#include <string>

namespace engine {

JumpAction* JumpAction::create(float duration, Goal goal, Vec2 value, float height, int jumps) {
    return createAutoreleased<JumpAction>(duration, goal, value, height, jumps);
}

bool JumpAction::init(float duration, Goal goal, Vec2 value, float height, int jumps) {
    if (jumps < 1) {
        logError("actions", "a jump needs at least one hop, got " + std::to_string(jumps));
        return false;
    }
    if (!PathAction::init(duration, goal, value)) {
        return false;
    }
    m_height = height;
    m_jumps = jumps;
    return true;
}

Vec2 JumpAction::offsetAt(float t, Vec2 delta) const {
    double hops = static_cast<double>(t) * m_jumps;
    // The fraction of the current hop that is done. With 2 jumps, t = 0.25 gives phase 0.5 and a
    // lift of 4 * height * 0.25, the full height; t = 0.5 gives phase 0, back on the line.
    double phase = hops - std::floor(hops);
    double lift = 4.0 * m_height * phase * (1 - phase);
    return {delta.x * t, static_cast<float>(delta.y * static_cast<double>(t) + lift)};
}

IntervalAction* JumpAction::reverse() const {
    if (goal() == Goal::Absolute) {
        return IntervalAction::reverse();
    }
    // Only the offset is negated; a negated height would turn the hops upside down.
    return create(duration(), Goal::Relative, -endValue(), m_height, m_jumps);
}

JumpAction* JumpAction::clone() const {
    JumpAction* copy = create(duration(), goal(), endValue(), m_height, m_jumps);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
