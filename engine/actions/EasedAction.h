#pragma once

#include "engine/actions/Easing.h"
#include "engine/actions/IntervalAction.h"
#include "engine/base/Ref.h"

namespace engine {

// Runs an interval action with its progress passed through an easing curve. The duration
// is the inner action's. Easings nest: an eased action can be eased again, the outer curve
// applying first (sineIn around elasticOut gives elasticOut(sineIn(t))).
//
// The inner action is retained and driven by progress only. Easing a sequence, spawn or
// repeat works forward in time; a curve that swings back (back, elastic) holds such a
// composite where it got to, since its finished parts cannot be undone.
class EasedAction : public IntervalAction {
public:
    // nullptr (with a log line) when `inner` is nullptr.
    static EasedAction* create(IntervalAction* inner, Easing easing);

    [[nodiscard]] IntervalAction* inner() const { return m_inner.get(); }
    [[nodiscard]] Easing easing() const { return m_easing; }

    void start(Node* target) override;
    void applyProgress(float t) override;
    void stop() override;

    // The reversed inner action under the reversed curve.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] EasedAction* clone() const override;

protected:
    EasedAction() = default;
    ~EasedAction() override = default;
    bool init(IntervalAction* inner, Easing easing);

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    Ref<IntervalAction> m_inner;
    Easing m_easing;
};

} // namespace engine
