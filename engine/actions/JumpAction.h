#pragma once

#include "engine/actions/PathAction.h"

namespace engine {

// Moves a node to a point ("to") or by an offset ("by") in a number of equal hops: the
// straight move plus, per hop, a parabola that rises `height` units above the line at
// the hop's middle. A jump by (0, 0) hops on the spot, or along whatever other path action
// moves the node at the same time (see PathAction).
class JumpAction : public PathAction {
public:
    // nullptr (with a log line) for a negative duration or fewer than one jump.
    static JumpAction* create(float duration, Goal goal, Vec2 value, float height, int jumps);

    [[nodiscard]] float height() const { return m_height; }
    [[nodiscard]] int jumps() const { return m_jumps; }

    // "by" hops back by the opposite offset with the same height; "to" has no reverse.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] JumpAction* clone() const override;

protected:
    JumpAction() = default;
    ~JumpAction() override = default;
    bool init(float duration, Goal goal, Vec2 value, float height, int jumps);

    [[nodiscard]] Vec2 offsetAt(float t, Vec2 delta) const override;

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    float m_height = 0;
    int m_jumps = 1;
};

} // namespace engine
