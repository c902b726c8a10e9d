#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Waits: does nothing for its duration. Its own reverse.
class DelayAction : public IntervalAction {
public:
    // nullptr (with a log line) for a negative duration.
    static DelayAction* create(float duration);

    void applyProgress(float) override {}

    [[nodiscard]] IntervalAction* reverse() const override { return create(duration()); }
    [[nodiscard]] DelayAction* clone() const override;

protected:
    DelayAction() = default;
    ~DelayAction() override = default;
    bool init(float duration) { return IntervalAction::init(duration); }

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
};

} // namespace engine
