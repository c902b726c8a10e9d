#pragma once

#include <cstdint>

// Arithmetic on packed premultiplied RGBA words (red in the lowest byte), two channels at a
// time: red and blue sit in the 0x00FF00FF lanes, green and alpha in the shifted ones.
// Scales run from 0 to 256 so that 256 leaves a channel unchanged.
namespace engine::pixel {

inline constexpr std::uint32_t kLanes = 0x00FF00FF;

// 0..255 to 0..256, so that 255 means "unchanged".
[[nodiscard]] inline constexpr std::uint32_t toScale(std::uint32_t v) {
    return v + (v >> 7);
}

[[nodiscard]] inline std::uint32_t scale(std::uint32_t p, std::uint32_t s) {
    std::uint32_t rb = (((p & kLanes) * s) >> 8) & kLanes;
    std::uint32_t ga = (((p >> 8) & kLanes) * s) & ~kLanes;
    return rb | ga;
}

// Channel-wise multiply by four scales (red, green, blue, alpha).
[[nodiscard]] inline std::uint32_t modulate(std::uint32_t p, std::uint32_t sr, std::uint32_t sg,
                                            std::uint32_t sb, std::uint32_t sa) {
    std::uint32_t r = ((p & 0xFF) * sr) >> 8;
    std::uint32_t g = (((p >> 8) & 0xFF) * sg) >> 8;
    std::uint32_t b = (((p >> 16) & 0xFF) * sb) >> 8;
    std::uint32_t a = ((p >> 24) * sa) >> 8;
    return r | (g << 8) | (b << 16) | (a << 24);
}

// a * (256 - f) + b * f, per channel, f in 0..256.
[[nodiscard]] inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    std::uint32_t g = 256 - f;
    std::uint32_t rb = (((a & kLanes) * g + (b & kLanes) * f) >> 8) & kLanes;
    std::uint32_t ga = (((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f) & ~kLanes;
    return rb | ga;
}

// Source over destination, both premultiplied.
[[nodiscard]] inline std::uint32_t over(std::uint32_t dst, std::uint32_t src) {
    std::uint32_t sa = src >> 24;
    if (sa == 255) {
        return src;
    }
    return src + scale(dst, 256 - sa);
}

} // namespace engine::pixel
