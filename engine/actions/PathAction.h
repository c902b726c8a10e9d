#pragma once

#include "engine/actions/Goal.h"
#include "engine/actions/IntervalAction.h"
#include "engine/base/Geometry.h"

namespace engine {

// The base of the actions that move a node's position along a path: move, jump, curve.
//
// Path actions add up: each frame an action first takes over whatever else moved the
// node since its previous frame (another path action running at the same time, or a
// direct setPosition), then places the node at its own path point plus that drift. So a
// jump by (0, 0) running together with a move makes the node hop along the move, and two
// moves by (10, 0) and (0, 10) together end at (10, 10) from the start. Alone, an action
// ends exactly at its end point: the start plus the offset ("by"), or the point ("to").
//
// The drift is summed in double precision, and at the end a drift below kDriftTolerance is
// dropped: it is the float rounding that actions which ended earlier leave behind (a hop
// on the spot adds up to nothing), so a move that outlasts a hop still ends on its point.
class PathAction : public IntervalAction {
public:
    // Design units.
    static constexpr double kDriftTolerance = 1e-4;

    void start(Node* target) override;
    // Overrides that move more than the position call this first.
    void applyProgress(float t) override;

    [[nodiscard]] Goal goal() const { return m_goal; }
    // The point ("to") or offset ("by") given at creation.
    [[nodiscard]] Vec2 endValue() const { return m_endValue; }

protected:
    PathAction() = default;
    ~PathAction() override = default;

    bool init(float duration, Goal goal, Vec2 endValue);

    // The offset from the start at progress t, for a path from the start to start + delta.
    // Called with t in [0, 1) and beyond for overshooting easings; t = 1 always maps to
    // delta exactly and is not asked.
    [[nodiscard]] virtual Vec2 offsetAt(float t, Vec2 delta) const = 0;

private:
    Goal m_goal = Goal::Relative;
    Vec2 m_endValue;
    Vec2 m_start;
    Vec2 m_end;
    double m_driftX = 0;
    double m_driftY = 0;
    Vec2 m_previous;
};

} // namespace engine
