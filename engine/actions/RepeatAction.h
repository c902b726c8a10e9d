#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/Ref.h"

namespace engine {

// Runs an action a number of times in a row; the duration is times × its duration. Each
// round restarts the action where the previous round left the node (a move by (10, 0)
// three times ends 30 to the right). Rounds follow each other without losing time, as in
// a sequence; 0 times does nothing and ends at once.
class RepeatAction : public IntervalAction {
public:
    // nullptr (with a log line) when `action` is nullptr.
    static RepeatAction* create(IntervalAction* action, unsigned times);

    [[nodiscard]] IntervalAction* inner() const { return m_inner.get(); }
    [[nodiscard]] unsigned times() const { return m_times; }
    // Rounds finished since the start.
    [[nodiscard]] unsigned roundsDone() const { return m_rounds; }

    void start(Node* target) override;
    float step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    // Under an easing: runs forward to time t × duration (see EasedAction).
    void applyProgress(float t) override;
    void stop() override;

    // The reversed action, as many times; nullptr when it has no reverse.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] RepeatAction* clone() const override;

protected:
    RepeatAction() = default;
    ~RepeatAction() override = default;
    bool init(IntervalAction* action, unsigned times);

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    double advance(double dt);

    Ref<IntervalAction> m_inner;
    unsigned m_times = 0;
    unsigned m_rounds = 0;
    bool m_stepped = false;
    double m_total = 0;
    double m_time = 0;
};

} // namespace engine
