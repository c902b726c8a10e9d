#pragma once

#include <algorithm>
#include <cstdint>

namespace art {

// A straight (not premultiplied) colour, channels 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    // From 0xRRGGBB and an alpha 0 to 1.
    static constexpr Color hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                alpha};
    }
    [[nodiscard]] constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Towards white (amount > 0) or black (amount < 0).
    [[nodiscard]] constexpr Color lighter(float amount) const {
        if (amount >= 0) {
            return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
        }
        return {r * (1 + amount), g * (1 + amount), b * (1 + amount), a};
    }
};

[[nodiscard]] constexpr Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

} // namespace art
