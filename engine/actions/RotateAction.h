#pragma once

#include "engine/actions/Goal.h"
#include "engine/actions/IntervalAction.h"

namespace engine {

// Turns a node, in degrees, clockwise positive. "by" turns by the given angle (720 is two
// full turns). "to" turns the shortest way to the given angle: from 350 to 10 it turns
// +20, from 10 to 350 it turns -20, a half turn goes clockwise; at the end the rotation is
// exactly the given angle (10, not 370).
//
// Rotations add up like path actions: a turn made by something else during the action
// (another rotate action, a direct setRotation) is kept on top of this one's. As with
// path actions, a drift below kDriftTolerance at the end is rounding and is dropped.
class RotateAction : public IntervalAction {
public:
    // Degrees.
    static constexpr double kDriftTolerance = 1e-4;

    // nullptr (with a log line) for a negative duration.
    static RotateAction* create(float duration, Goal goal, float degrees);

    [[nodiscard]] Goal goal() const { return m_goal; }
    [[nodiscard]] float degrees() const { return m_degrees; }

    void start(Node* target) override;
    void applyProgress(float t) override;

    // "by" turns back by the opposite angle; "to" has no reverse.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] RotateAction* clone() const override;

    // The shortest signed turn from `from` to `to`, in (-180, 180].
    [[nodiscard]] static float shortestTurn(float from, float to);

protected:
    RotateAction() = default;
    ~RotateAction() override = default;
    bool init(float duration, Goal goal, float degrees);

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    Goal m_goal = Goal::Relative;
    float m_degrees = 0;
    float m_start = 0;
    float m_delta = 0;
    float m_end = 0;
    double m_drift = 0;
    float m_previous = 0;
};

} // namespace engine
