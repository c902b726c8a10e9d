#pragma once

#include "engine/render/PixelOps.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && !defined(VELLORAN_PLAIN_PIXELS)
#include <emmintrin.h>
#define VELLORAN_WIDE_SSE2 1
#elif defined(__ARM_NEON) && !defined(VELLORAN_PLAIN_PIXELS)
#include <arm_neon.h>
#define VELLORAN_WIDE_NEON 1
#endif

// One premultiplied pixel held as four 16-bit channels (red first), so that the span
// loops filter, weigh and blend all channels at once: SSE2 on x86-64, NEON on ARM64, and
// the packed-word arithmetic of PixelOps elsewhere. Every step computes exactly what
// PixelOps computes (channel * weight < 65536, so 16-bit lanes never overflow), so the
// three paths draw the same bytes.
namespace engine::wide {

#if defined(VELLORAN_WIDE_SSE2)

using Pixel = __m128i; // channels in the low four 16-bit lanes

[[nodiscard]] inline Pixel load(std::uint32_t word) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(word)), _mm_setzero_si128());
}
[[nodiscard]] inline std::uint32_t store(Pixel p) {
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
}
// (a * (256 - f) + b * f) >> 8 for the two pixels held in the low and high halves.
[[nodiscard]] inline Pixel lerpHalves(Pixel pair, std::uint32_t f) {
    const __m128i weights =
        _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - f)), _mm_set1_epi16(short(f)));
    const __m128i weighed = _mm_mullo_epi16(pair, weights);
    return _mm_srli_epi16(_mm_add_epi16(weighed, _mm_srli_si128(weighed, 8)), 8);
}
// Bilinear: p[0], p[1] above p[stride], p[stride + 1]; across first, then down.
[[nodiscard]] inline Pixel bilinear(const std::uint32_t* p, std::size_t stride, std::uint32_t fx,
                                    std::uint32_t fy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = lerpHalves(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero), fx);
    const __m128i bottom = lerpHalves(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero), fx);
    return lerpHalves(_mm_unpacklo_epi64(top, bottom), fy);
}
[[nodiscard]] inline Pixel scale(Pixel p, std::uint32_t s) {
    return _mm_srli_epi16(_mm_mullo_epi16(p, _mm_set1_epi16(short(s))), 8);
}
// Per-channel multipliers (0 to 256), red first.
[[nodiscard]] inline Pixel multipliers(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                       std::uint32_t a) {
    return _mm_setr_epi16(short(r), short(g), short(b), short(a), 0, 0, 0, 0);
}
[[nodiscard]] inline Pixel modulate(Pixel p, Pixel m) {
    return _mm_srli_epi16(_mm_mullo_epi16(p, m), 8);
}
// Source over the destination word.
[[nodiscard]] inline std::uint32_t over(std::uint32_t dst, Pixel src) {
    const __m128i alpha = _mm_shufflelo_epi16(src, 0xFF);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), alpha);
    const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(load(dst), keep), 8);
    return store(_mm_add_epi16(src, kept));
}

// Two pixels at once, for the long runs inside pictures: the first in the low four lanes,
// the second in the high four.
using PixelPair = __m128i;

// Sample coordinates of two neighbouring pixels, [u0, v0, u1, v1] in 16.16 texels.
struct Coordinates {
    __m128i uv;
};

// Bilinear samples of two pixels: `first` and `second` point at each one's upper-left
// texel; the filter weights are the coordinates' fractions.
[[nodiscard]] inline PixelPair bilinearPair(const std::uint32_t* first, const std::uint32_t* second,
                                            std::size_t stride, Coordinates at) {
    const __m128i zero = _mm_setzero_si128();
    // [fx0, fy0, fx1, fy1] in 16-bit lanes, twice.
    const __m128i fractions = _mm_and_si128(_mm_srli_epi32(at.uv, 8), _mm_set1_epi32(0xFF));
    const __m128i f = _mm_packs_epi32(fractions, fractions);
    // Across: [256 - fx, 256 - fx, 256 - fx, 256 - fx, fx, fx, fx, fx] per pixel, as
    // (fx ^ 0xFFFF) + 257 in the low half.
    const __m128i lowHalf = _mm_setr_epi16(-1, -1, -1, -1, 0, 0, 0, 0);
    const __m128i lowOffset = _mm_setr_epi16(257, 257, 257, 257, 0, 0, 0, 0);
    const __m128i fx0 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(f, 0x00), 0x00);
    const __m128i fx1 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(f, 0xAA), 0xAA);
    const __m128i across0 = _mm_add_epi16(_mm_xor_si128(fx0, lowHalf), lowOffset);
    const __m128i across1 = _mm_add_epi16(_mm_xor_si128(fx1, lowHalf), lowOffset);
    auto row = [&](const std::uint32_t* p0, const std::uint32_t* p1) {
        const __m128i m0 = _mm_mullo_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)), zero),
            across0);
        const __m128i m1 = _mm_mullo_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)), zero),
            across1);
        return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1)),
                              8);
    };
    const __m128i top = row(first, second);
    const __m128i bottom = row(first + stride, second + stride);
    // Down: fy of each pixel over its half.
    const __m128i down = _mm_shufflehi_epi16(_mm_shufflelo_epi16(f, 0x55), 0xFF);
    const __m128i up = _mm_sub_epi16(_mm_set1_epi16(256), down);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, up), _mm_mullo_epi16(bottom, down)),
                          8);
}
[[nodiscard]] inline PixelPair scalePair(PixelPair p, std::uint32_t s) {
    return scale(p, s);
}
[[nodiscard]] inline PixelPair modulatePair(PixelPair p, Pixel m) {
    return _mm_srli_epi16(_mm_mullo_epi16(p, _mm_unpacklo_epi64(m, m)), 8);
}
// Both pixels over the two destination words at `dst` (an opaque source replaces the
// word, a clear one keeps it: the arithmetic gives exactly that).
inline void overPair(std::uint32_t* dst, PixelPair src) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i packed = _mm_packus_epi16(src, src);
    // Both opaque (as most of a background is): the source replaces the words.
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(packed, _mm_set1_epi32(-1))) & 0x88) == 0x88) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), packed);
        return;
    }
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), alpha);
    const __m128i d =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst)), zero);
    const __m128i blended = _mm_add_epi16(src, _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(blended, blended));
}

// Four pixels (two pairs) over the four destination words at `dst`.
inline void overQuad(std::uint32_t* dst, PixelPair first, PixelPair second) {
    const __m128i packed = _mm_packus_epi16(first, second);
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(packed, _mm_set1_epi32(-1))) & 0x8888) == 0x8888) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), packed);
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    auto blend = [&](__m128i src, __m128i below) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
        const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), alpha);
        return _mm_add_epi16(src, _mm_srli_epi16(_mm_mullo_epi16(below, keep), 8));
    };
    const __m128i low = blend(first, _mm_unpacklo_epi8(d, zero));
    const __m128i high = blend(second, _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(low, high));
}

#elif defined(VELLORAN_WIDE_NEON)

using Pixel = uint16x4_t;

[[nodiscard]] inline Pixel load(std::uint32_t word) {
    return vget_low_u16(vmovl_u8(vreinterpret_u8_u32(vdup_n_u32(word))));
}
[[nodiscard]] inline std::uint32_t store(Pixel p) {
    return vget_lane_u32(vreinterpret_u32_u8(vmovn_u16(vcombine_u16(p, p))), 0);
}
[[nodiscard]] inline Pixel lerpPair(uint16x8_t pair, std::uint32_t f) {
    const uint16x4_t weighed = vadd_u16(vmul_n_u16(vget_low_u16(pair), std::uint16_t(256 - f)),
                                        vmul_n_u16(vget_high_u16(pair), std::uint16_t(f)));
    return vshr_n_u16(weighed, 8);
}
[[nodiscard]] inline Pixel bilinear(const std::uint32_t* p, std::size_t stride, std::uint32_t fx,
                                    std::uint32_t fy) {
    const uint16x4_t top =
        lerpPair(vmovl_u8(vld1_u8(reinterpret_cast<const std::uint8_t*>(p))), fx);
    const uint16x4_t bottom =
        lerpPair(vmovl_u8(vld1_u8(reinterpret_cast<const std::uint8_t*>(p + stride))), fx);
    return lerpPair(vcombine_u16(top, bottom), fy);
}
[[nodiscard]] inline Pixel scale(Pixel p, std::uint32_t s) {
    return vshr_n_u16(vmul_n_u16(p, std::uint16_t(s)), 8);
}
[[nodiscard]] inline Pixel multipliers(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                       std::uint32_t a) {
    const std::uint16_t lanes[4] = {std::uint16_t(r), std::uint16_t(g), std::uint16_t(b),
                                    std::uint16_t(a)};
    return vld1_u16(lanes);
}
[[nodiscard]] inline Pixel modulate(Pixel p, Pixel m) {
    return vshr_n_u16(vmul_u16(p, m), 8);
}
[[nodiscard]] inline std::uint32_t over(std::uint32_t dst, Pixel src) {
    const uint16x4_t keep = vsub_u16(vdup_n_u16(256), vdup_lane_u16(src, 3));
    const uint16x4_t kept = vshr_n_u16(vmul_u16(load(dst), keep), 8);
    return store(vadd_u16(src, kept));
}

#else

// The packed word itself; the same arithmetic as PixelOps.
using Pixel = std::uint32_t;

[[nodiscard]] inline Pixel load(std::uint32_t word) {
    return word;
}
[[nodiscard]] inline std::uint32_t store(Pixel p) {
    return p;
}
[[nodiscard]] inline Pixel bilinear(const std::uint32_t* p, std::size_t stride, std::uint32_t fx,
                                    std::uint32_t fy) {
    return pixel::lerp(pixel::lerp(p[0], p[1], fx), pixel::lerp(p[stride], p[stride + 1], fx), fy);
}
[[nodiscard]] inline Pixel scale(Pixel p, std::uint32_t s) {
    return pixel::scale(p, s);
}
struct Multipliers {
    std::uint32_t r, g, b, a;
};
[[nodiscard]] inline Multipliers multipliers(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                             std::uint32_t a) {
    return {r, g, b, a};
}
[[nodiscard]] inline Pixel modulate(Pixel p, const Multipliers& m) {
    return pixel::modulate(p, m.r, m.g, m.b, m.a);
}
[[nodiscard]] inline std::uint32_t over(std::uint32_t dst, Pixel src) {
    return pixel::over(dst, src);
}

#endif

// Source over each of `count` destination words, one source for all (a solid row).
inline void overRow(std::uint32_t* dst, int count, std::uint32_t src) {
    if ((src >> 24) == 255) {
        std::fill(dst, dst + count, src);
        return;
    }
    if (src == 0) {
        return;
    }
    int i = 0;
#if defined(VELLORAN_WIDE_SSE2)
    const __m128i zero = _mm_setzero_si128();
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(int(src)), zero);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), _mm_set1_epi16(short(src >> 24)));
    for (; i + 4 <= count; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = _mm_add_epi16(
            source, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep), 8));
        __m128i hi = _mm_add_epi16(
            source, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep), 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#elif defined(VELLORAN_WIDE_NEON)
    const uint16x8_t source = vmovl_u8(vreinterpret_u8_u32(vdup_n_u32(src)));
    const uint16x8_t keep = vdupq_n_u16(std::uint16_t(256 - (src >> 24)));
    for (; i + 4 <= count; i += 4) {
        uint8x16_t d = vld1q_u8(reinterpret_cast<const std::uint8_t*>(dst + i));
        uint16x8_t lo =
            vaddq_u16(source, vshrq_n_u16(vmulq_u16(vmovl_u8(vget_low_u8(d)), keep), 8));
        uint16x8_t hi =
            vaddq_u16(source, vshrq_n_u16(vmulq_u16(vmovl_u8(vget_high_u8(d)), keep), 8));
        vst1q_u8(reinterpret_cast<std::uint8_t*>(dst + i),
                 vcombine_u8(vmovn_u16(lo), vmovn_u16(hi)));
    }
#endif
    for (; i < count; ++i) {
        dst[i] = pixel::over(dst[i], src);
    }
}

} // namespace engine::wide
