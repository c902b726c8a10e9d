#pragma once

#include "engine/actions/PathAction.h"

namespace engine {

// Moves a node in a straight line, at even speed, to a point ("to") or by an offset
// ("by"), in its parent's space. Adds up with other path actions (see PathAction).
class MoveAction : public PathAction {
public:
    // nullptr (with a log line) for a negative duration.
    static MoveAction* create(float duration, Goal goal, Vec2 value);

    // "by" moves back by the opposite offset; "to" has no reverse.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] MoveAction* clone() const override;

protected:
    MoveAction() = default;
    ~MoveAction() override = default;
    bool init(float duration, Goal goal, Vec2 value) {
        return PathAction::init(duration, goal, value);
    }

    [[nodiscard]] Vec2 offsetAt(float t, Vec2 delta) const override { return delta * t; }

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
};

} // namespace engine
