#include "engine/actions/MoveAction.h"

namespace engine {

MoveAction* MoveAction::create(float duration, Goal goal, Vec2 value) {
    return createAutoreleased<MoveAction>(duration, goal, value);
}

IntervalAction* MoveAction::reverse() const {
    if (goal() == Goal::Absolute) {
        return IntervalAction::reverse();
    }
    return create(duration(), Goal::Relative, -endValue());
}

MoveAction* MoveAction::clone() const {
    MoveAction* copy = create(duration(), goal(), endValue());
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
