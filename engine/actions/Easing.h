#pragma once

namespace engine {

// A curve that maps linear progress t in [0, 1] to eased progress, Penner's formulas:
//
//   sineIn      1 - cos(t·π/2)                 starts slowly
//   sineOut     sin(t·π/2)                     ends slowly
//   sineInOut   (1 - cos(t·π)) / 2             slow at both ends
//   backIn      t²·((s + 1)·t - s), s = 1.70158 pulls back below 0 first
//   backOut     the mirror of backIn           overshoots above 1, then settles
//   elasticOut  2^(-10t)·sin((t - p/4)·2π/p) + 1, period p (default 0.3): springs past 1
//   bounceOut   four parabolic arcs            drops and bounces to rest at 1
//
// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1. Values between may lie
// outside [0, 1] (back, elastic). A curve accepts any t, so easings can be nested.
class Easing {
public:
    enum class Kind { Linear, SineIn, SineOut, SineInOut, BackIn, BackOut, ElasticOut, BounceOut };

    static constexpr float kDefaultElasticPeriod = 0.3f;

    constexpr Easing() = default;

    static constexpr Easing linear() { return Easing(Kind::Linear); }
    static constexpr Easing sineIn() { return Easing(Kind::SineIn); }
    static constexpr Easing sineOut() { return Easing(Kind::SineOut); }
    static constexpr Easing sineInOut() { return Easing(Kind::SineInOut); }
    static constexpr Easing backIn() { return Easing(Kind::BackIn); }
    static constexpr Easing backOut() { return Easing(Kind::BackOut); }
    // A period <= 0 falls back to the default (a zero period has no curve).
    static constexpr Easing elasticOut(float period = kDefaultElasticPeriod) {
        return Easing(Kind::ElasticOut, period > 0 ? period : kDefaultElasticPeriod);
    }
    static constexpr Easing bounceOut() { return Easing(Kind::BounceOut); }

    [[nodiscard]] float apply(float t) const;

    // The curve played backwards in time, 1 - f(1 - t): sineIn becomes sineOut, backOut
    // becomes backIn, elasticOut and bounceOut become their "in" forms.
    [[nodiscard]] constexpr Easing reversed() const {
        Easing copy = *this;
        copy.m_timeReversed = !m_timeReversed;
        return copy;
    }

    [[nodiscard]] constexpr Kind kind() const { return m_kind; }
    [[nodiscard]] constexpr float period() const { return m_period; }
    [[nodiscard]] constexpr bool isTimeReversed() const { return m_timeReversed; }

private:
    constexpr explicit Easing(Kind kind, float period = kDefaultElasticPeriod)
        : m_kind(kind), m_period(period) {}

    [[nodiscard]] double forward(double t) const;

    Kind m_kind = Kind::Linear;
    float m_period = kDefaultElasticPeriod;
    bool m_timeReversed = false;
};

} // namespace engine
