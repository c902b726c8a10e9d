#pragma once

#include "engine/actions/IntervalAction.h"

// Jitters its node around the position it had at the start, more and more: at progress t
// the node sits at start + t × (dx, dy), dx and dy drawn anew each frame from
// [-strength, strength) with the C library's rand(). When the action ends or is stopped the
// node goes back exactly to the start position, even if something else moved it meanwhile.
class Shake : public engine::IntervalAction {
public:
    // The same strength both ways.
    static Shake* create(float duration, float strength);
    // Strengths in the parent's units; nullptr for a bad duration.
    static Shake* createWithStrength(float duration, float strengthX, float strengthY);

    bool initWithDuration(float duration, float strengthX, float strengthY);

    void start(engine::Node* target) override;
    void applyProgress(float t) override;
    void stop() override;
    [[nodiscard]] Shake* clone() const override;

    [[nodiscard]] float strengthX() const { return m_strengthX; }
    [[nodiscard]] float strengthY() const { return m_strengthY; }

protected:
    Shake() = default;
    ~Shake() override = default;

private:
    float m_startX = 0;
    float m_startY = 0;
    float m_strengthX = 0;
    float m_strengthY = 0;
};
