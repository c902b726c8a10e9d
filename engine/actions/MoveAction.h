#pragma once

#include "engine/actions/PathAction.h"

#include <optional>

namespace engine {

// Moves a node in a straight line, at even speed, to a point ("to") or by an offset
// ("by"), in its parent's space. Adds up with other path actions (see PathAction).
//
// With a depth, the move also takes the node's depth coordinate (positionZ) to that depth
// ("to") or changes it by that much ("by"), in step with the position; the depth is set
// outright each frame, so only one action at a time should move it. Without one the depth
// is left alone.
class MoveAction : public PathAction {
public:
    // nullptr (with a log line) for a negative duration.
    static MoveAction* create(float duration, Goal goal, Vec2 value,
                              std::optional<float> depth = std::nullopt);

    [[nodiscard]] std::optional<float> depth() const { return m_depth; }

    void start(Node* target) override;
    void applyProgress(float t) override;

    // "by" moves back by the opposite offset (and depth change); "to" has no reverse.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] MoveAction* clone() const override;

protected:
    MoveAction() = default;
    ~MoveAction() override = default;
    bool init(float duration, Goal goal, Vec2 value, std::optional<float> depth);

    [[nodiscard]] Vec2 offsetAt(float t, Vec2 delta) const override { return delta * t; }

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    std::optional<float> m_depth;
    float m_depthStart = 0;
    float m_depthEnd = 0;
};

} // namespace engine
