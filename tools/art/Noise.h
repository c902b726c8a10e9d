#pragma once

#include <cmath>
#include <cstdint>

// Deterministic value noise and a small random generator for the large pictures, so every
// build draws the same pixels.
namespace art::noise {

inline float hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Smooth noise 0..1 with features about `scale` pixels wide.
inline float value(float x, float y, float scale, std::uint32_t seed) {
    const float fx = x / scale, fy = y / scale;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - ix, ty = fy - iy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed);
    const float c = hash(ix, iy + 1, seed), d = hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    // Uniform in [lo, hi).
    float uniform(float lo, float hi) {
        m_state = m_state * 1664525u + 1013904223u;
        return lo + (hi - lo) * ((m_state >> 8) / static_cast<float>(1 << 24));
    }

private:
    std::uint32_t m_state;
};

} // namespace art::noise
