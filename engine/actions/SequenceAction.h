#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/Ref.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs actions one after another. The duration is the sum of theirs.
//
// Time is conserved: when a part ends inside a frame, the rest of that frame goes to the
// next part at once, so the sequence ends in the frame that reaches the sum of the
// durations whatever the frame lengths, and a call after delays of 0.1 s and 0.3 s runs in
// the frame that reaches 0.4 s. One large step runs every remaining part to its end, in
// order. A part starts when its turn comes (a move captures its start point then); the
// first starts with the sequence. Each part is stopped when it ends, so it keeps its end
// values.
//
// The parts are retained. A part's step may stop the sequence (a call that removes the
// node): the sequence then goes no further. If a part takes the node out of the running
// tree without cleanup or pauses it, the next part waits until the node runs again.
class SequenceAction : public IntervalAction {
public:
    // Null entries are skipped with a log line (a failed create upstream). An empty
    // sequence does nothing and ends at once.
    static SequenceAction* create(const std::vector<IntervalAction*>& actions);
    static SequenceAction* create(std::initializer_list<IntervalAction*> actions) {
        return create(std::vector<IntervalAction*>(actions));
    }

    [[nodiscard]] std::size_t size() const { return m_actions.size(); }
    [[nodiscard]] IntervalAction* actionAt(std::size_t index) const {
        return m_actions.at(index).get();
    }

    void start(Node* target) override;
    float step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    // Under an easing: runs forward to time t × duration (see EasedAction).
    void applyProgress(float t) override;
    void stop() override;

    // The reversed parts in reverse order; nullptr when one of them has no reverse.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] SequenceAction* clone() const override;

protected:
    SequenceAction() = default;
    ~SequenceAction() override = default;
    bool init(std::vector<Ref<IntervalAction>> actions);

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    // Runs the parts for dt more seconds; returns what is left once the last part ended.
    double advance(double dt);

    std::vector<Ref<IntervalAction>> m_actions;
    double m_total = 0;
    std::size_t m_index = 0;
    bool m_currentStarted = false;
    bool m_stepped = false;
    double m_time = 0;
};

} // namespace engine
