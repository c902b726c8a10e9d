#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Changes a node's opacity (0 transparent to 255 opaque) to a given value, rounding to
// the nearest step; overshooting easings are clamped to 0..255. Fade in is a fade to 255,
// fade out a fade to 0. The opacity is set outright each frame.
class FadeAction : public IntervalAction {
public:
    // nullptr (with a log line) for a negative duration.
    static FadeAction* create(float duration, unsigned char opacity);

    [[nodiscard]] unsigned char opacity() const { return m_end; }

    void start(Node* target) override;
    void applyProgress(float t) override;

    // Fade in and fade out reverse into each other; other fades are "to" actions and have
    // no reverse.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] FadeAction* clone() const override;

protected:
    FadeAction() = default;
    ~FadeAction() override = default;
    bool init(float duration, unsigned char opacity);

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    unsigned char m_end = 255;
    unsigned char m_start = 255;
};

} // namespace engine
