#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// An action that happens at once: duration 0, done in its first step, which hands the
// whole dt on (so instants inside a sequence cost no time). `perform()` runs exactly once
// per start, even when an easing or a composite applies progress to it more than once.
class InstantAction : public IntervalAction {
public:
    void start(Node* target) override;
    void applyProgress(float t) final;

    [[nodiscard]] InstantAction* clone() const override = 0;

protected:
    InstantAction() = default;
    ~InstantAction() override = default;

    bool init() { return IntervalAction::init(0); }

    // The effect, on `target()`. It may stop this action (by removing the node, say).
    virtual void perform() = 0;

private:
    bool m_performed = false;
};

} // namespace engine
