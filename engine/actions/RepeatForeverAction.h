#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class IntervalAction;

// Runs an interval action over and over until stopped; never done. Rounds follow each
// other without losing time: a round of 0.01 s stepped by 1/60 s frames runs once or twice
// a frame, about 1.67 times on average. A round that takes no time at all (an instant, or
// a sequence of instants) runs once per frame.
class RepeatForeverAction : public Action {
public:
    // nullptr (with a log line) when `action` is nullptr.
    static RepeatForeverAction* create(IntervalAction* action);

    [[nodiscard]] IntervalAction* inner() const { return m_inner.get(); }
    // Rounds finished since the start.
    [[nodiscard]] unsigned long long roundsDone() const { return m_rounds; }

    void start(Node* target) override;
    // Always returns 0: an endless action uses all the time it is given.
    float step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    void stop() override;

    [[nodiscard]] RepeatForeverAction* clone() const override;

protected:
    RepeatForeverAction() = default;
    ~RepeatForeverAction() override = default;
    bool init(IntervalAction* action);

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    Ref<IntervalAction> m_inner;
    unsigned long long m_rounds = 0;
};

} // namespace engine
