#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a fixed duration: the base of every finite action, and the class a
// custom timed action derives from.
//
// A derived action implements `applyProgress(t)`: each step calls it with the progress
// t = elapsed / duration, from 0 at the start to exactly 1 in the step that ends the
// action (a duration of 0 gets t = 1 in its first step). Under an easing (EasedAction) t
// is the eased progress and may leave [0, 1] on the way (back and elastic easings
// overshoot), but it is 1 at the end. A large dt therefore ends every action exactly at
// its end values.
//
// A custom action:
//
//   class Wobble : public engine::IntervalAction {
//   public:
//       static Wobble* create(float seconds) { ... new, init(seconds), autorelease ... }
//       void start(Node* target) override { IntervalAction::start(target); ...capture... }
//       void applyProgress(float t) override { ...set the target from t... }
//       void stop() override { ...restore...; IntervalAction::stop(); }
//       Wobble* clone() const override { ... }
//   };
//
// Durations and frame times are floats, so sums of them carry rounding errors of about
// 1e-7 s: an action whose remaining time is below kTimeTolerance counts as finished, so
// that frames adding up to a duration on paper end the action in the frame that reaches it.
class IntervalAction : public Action {
public:
    static constexpr double kTimeTolerance = 1e-6;

    // Seconds, as given at creation.
    [[nodiscard]] float duration() const { return m_duration; }
    // Seconds stepped since the start (may exceed the duration in the final step).
    [[nodiscard]] double elapsed() const { return m_elapsed; }

    void start(Node* target) override;
    float step(float dt) override;
    [[nodiscard]] bool isDone() const override;

    // Sets the target for progress t (see above). Called by `step` and by wrappers such
    // as EasedAction; a derived action does not call it itself.
    virtual void applyProgress(float t) = 0;

    // A new autoreleased action that plays this one backwards in time (a move by (10, 0)
    // becomes a move by (-10, 0)), or nullptr with a log line for actions that have none:
    // "to" actions, whose way back depends on where they started, and custom actions that
    // do not override this.
    [[nodiscard]] virtual IntervalAction* reverse() const;

    [[nodiscard]] IntervalAction* clone() const override = 0;

protected:
    IntervalAction() = default;
    ~IntervalAction() override = default;

    // The base initialisation: false (with a log line) for a negative or non-finite
    // duration, which leaves the action unusable.
    bool init(float duration);

    // For composites that step their parts themselves and keep their own clock.
    void setElapsed(double elapsed) { m_elapsed = elapsed; }

private:
    float m_duration = 0;
    double m_elapsed = 0;
    bool m_stepped = false;
};

} // namespace engine
