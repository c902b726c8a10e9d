#pragma once

// Second-order filters (the usual biquad forms) for shaping noise and softening tones.

namespace sound {

class Biquad {
public:
    [[nodiscard]] static Biquad lowPass(double cutoffHz, double q = 0.707);
    [[nodiscard]] static Biquad highPass(double cutoffHz, double q = 0.707);
    // Unit gain at the centre frequency.
    [[nodiscard]] static Biquad bandPass(double centreHz, double q);

    // Takes another filter's response and keeps this one's state, for smooth sweeps.
    void retune(const Biquad& shape);

    [[nodiscard]] float process(float x);

private:
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

} // namespace sound
