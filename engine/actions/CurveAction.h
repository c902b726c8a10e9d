#pragma once

#include "engine/actions/PathAction.h"

namespace engine {

// Moves a node along a cubic Bézier curve from where it starts, pulled towards two
// control points, to an end point. "to": the control points and the end are points in the
// parent's space; "by": all three are offsets from the start. Adds up with other path
// actions (see PathAction). At progress t the node sits at
//   (1-t)³·P0 + 3(1-t)²t·C1 + 3(1-t)t²·C2 + t³·E.
class CurveAction : public PathAction {
public:
    // nullptr (with a log line) for a negative duration.
    static CurveAction* create(float duration, Goal goal, Vec2 control1, Vec2 control2, Vec2 end);

    [[nodiscard]] Vec2 control1() const { return m_control1; }
    [[nodiscard]] Vec2 control2() const { return m_control2; }

    // "by" runs the same curve backwards (control points swapped, from the end offset);
    // "to" has no reverse.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] CurveAction* clone() const override;

    void start(Node* target) override;

protected:
    CurveAction() = default;
    ~CurveAction() override = default;
    bool init(float duration, Goal goal, Vec2 control1, Vec2 control2, Vec2 end);

    [[nodiscard]] Vec2 offsetAt(float t, Vec2 delta) const override;

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    Vec2 m_control1;
    Vec2 m_control2;
    // The control points as offsets from the start, fixed when the action starts.
    Vec2 m_offset1;
    Vec2 m_offset2;
};

} // namespace engine
