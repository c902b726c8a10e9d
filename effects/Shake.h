#pragma once

#include "engine/actions/IntervalAction.h"

// Jitters its node around the position it had at the start, more and more: at progress t
// the node sits at start + t × (dx, dy), with d = strength − 2 × strength × u for each axis
// and u drawn anew each frame from the C library's rand() (unitDraw), so d lies in
// (−strength, strength]. When the action ends or is stopped the node goes back exactly to
// the start position, even if something else moved it meanwhile.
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

    // A value of rand() as a fraction of 2^31: uniform in [0, 1) for values 0 to RAND_MAX.
    // Worked in double precision: in single precision the largest values round up to 1.
    [[nodiscard]] static double unitDraw(int randValue);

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
