#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/Ref.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs actions at the same time, all starting together. The duration is the longest
// part's; shorter parts end (and are stopped) at their own end values while the others
// go on. The rest of the frame in which the longest part ends is handed on, as in a
// sequence.
//
// The parts are retained. The same action may not appear twice (it would be stepped
// twice a frame).
class ParallelAction : public IntervalAction {
public:
    // Null entries are skipped with a log line; an action listed twice gives nullptr with a
    // log line. An empty group does nothing and ends at once.
    static ParallelAction* create(const std::vector<IntervalAction*>& actions);
    static ParallelAction* create(std::initializer_list<IntervalAction*> actions) {
        return create(std::vector<IntervalAction*>(actions));
    }

    [[nodiscard]] std::size_t size() const { return m_parts.size(); }
    [[nodiscard]] IntervalAction* actionAt(std::size_t index) const {
        return m_parts.at(index).action.get();
    }

    void start(Node* target) override;
    float step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    // Under an easing: runs forward to time t × duration (see EasedAction).
    void applyProgress(float t) override;
    void stop() override;

    // Time reversed: a part shorter than the group starts late by the difference, so that
    // every part ends where the original began. nullptr when a part has no reverse.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] ParallelAction* clone() const override;

protected:
    ParallelAction() = default;
    ~ParallelAction() override = default;
    bool init(std::vector<Ref<IntervalAction>> actions);

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    struct Part {
        Ref<IntervalAction> action;
        bool finished = false;
    };

    double advance(double dt);

    std::vector<Part> m_parts;
    bool m_stepped = false;
    bool m_allFinished = false;
    double m_time = 0;
    double m_longest = 0;
};

} // namespace engine
