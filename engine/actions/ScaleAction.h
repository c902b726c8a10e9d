#pragma once

#include "engine/actions/Goal.h"
#include "engine/actions/IntervalAction.h"

namespace engine {

// Scales a node, x and y separately. "to" ends at the given scales; "by" multiplies the
// start scales by the given factors (by 2 from 0.5 ends at 1). The scale is set outright
// each frame: when two scale actions run together, the one stepped last wins.
class ScaleAction : public IntervalAction {
public:
    // nullptr (with a log line) for a negative duration.
    static ScaleAction* create(float duration, Goal goal, float scaleX, float scaleY);

    [[nodiscard]] Goal goal() const { return m_goal; }
    [[nodiscard]] float scaleX() const { return m_valueX; }
    [[nodiscard]] float scaleY() const { return m_valueY; }

    void start(Node* target) override;
    void applyProgress(float t) override;

    // "by" scales back by the inverse factors (none for a factor of 0, which cannot be
    // undone); "to" has no reverse.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] ScaleAction* clone() const override;

protected:
    ScaleAction() = default;
    ~ScaleAction() override = default;
    bool init(float duration, Goal goal, float scaleX, float scaleY);

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    Goal m_goal = Goal::Absolute;
    float m_valueX = 1;
    float m_valueY = 1;
    float m_startX = 1;
    float m_startY = 1;
    float m_endX = 1;
    float m_endY = 1;
};

} // namespace engine
