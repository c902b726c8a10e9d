#include "engine/render/QuadRasterizer.h"

#include "engine/render/PixelOps.h"
#include "engine/render/WidePixel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace engine {

Modulation Modulation::of(std::uint8_t tintR, std::uint8_t tintG, std::uint8_t tintB,
                          std::uint8_t opacity) {
    auto times = [&](std::uint32_t tint) { return pixel::toScale((tint * opacity + 127) / 255); };
    return {times(tintR), times(tintG), times(tintB), pixel::toScale(opacity)};
}

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Rounds to a grid fine enough for any picture yet coarse enough that two parts computing
// the same shared side through different transforms land on the same value.
float snapped(float value, float grid) {
    return std::round(value * grid) / grid;
}

// Narrows [lo, hi] to the t where low < base + slope * t < high. A hard bound is snapped and
// taken half-open, low <= ... < high, so that parts sharing it split the pixels exactly.
void narrow(float base, float slope, float low, float high, float& lo, float& hi,
            bool hardLow = false, bool hardHigh = false) {
    if (std::fabs(slope) < 1e-9f) {
        const float at = hardLow || hardHigh ? snapped(base, 1024) : base;
        const bool aboveLow = hardLow ? at >= low : at > low;
        if (!(aboveLow && at < high)) {
            hi = -kInfinity;
        }
        return;
    }
    float t1 = (low - base) / slope;
    float t2 = (high - base) / slope;
    if (hardLow) {
        t1 = snapped(t1, 256);
    }
    if (hardHigh) {
        t2 = snapped(t2, 256);
    }
    if (t1 > t2) {
        std::swap(t1, t2);
    }
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
}

int clampToInt(float v, int low, int high) {
    if (!(v > float(low))) {
        return low;
    }
    if (!(v < float(high))) {
        return high;
    }
    return int(v);
}

struct Sampler {
    const std::uint32_t* words;
    int stride;
    int x0, y0, x1, y1;

    // Bilinear sample at 16.16 texel coordinates already moved back by half a texel.
    // Texels beyond the region repeat its border (the edge fade is coverage's job).
    [[nodiscard]] wide::Pixel sample(std::int32_t u, std::int32_t v) const {
        const int xi = u >> 16;
        const int yi = v >> 16;
        if (unsigned(xi - x0) >= unsigned(x1 - x0 - 1) ||
            unsigned(yi - y0) >= unsigned(y1 - y0 - 1)) {
            return wide::load(sampleAtBorder(u, v));
        }
        const std::uint32_t fx = (std::uint32_t(u) >> 8) & 0xFF;
        const std::uint32_t fy = (std::uint32_t(v) >> 8) & 0xFF;
        return wide::bilinear(words + std::size_t(yi) * stride + xi, std::size_t(stride), fx, fy);
    }

    // The upper-left texel of a sample wholly inside the region, or nullptr at its border.
    [[nodiscard]] const std::uint32_t* inside(std::int32_t u, std::int32_t v) const {
        const int xi = u >> 16;
        const int yi = v >> 16;
        if (unsigned(xi - x0) >= unsigned(x1 - x0 - 1) ||
            unsigned(yi - y0) >= unsigned(y1 - y0 - 1)) {
            return nullptr;
        }
        return words + std::size_t(yi) * stride + xi;
    }

    [[gnu::noinline]] [[nodiscard]] std::uint32_t sampleAtBorder(std::int32_t u,
                                                                 std::int32_t v) const {
        const int xi = u >> 16;
        const int yi = v >> 16;
        const std::uint32_t fx = (std::uint32_t(u) >> 8) & 0xFF;
        const std::uint32_t fy = (std::uint32_t(v) >> 8) & 0xFF;
        const int xa = std::clamp(xi, x0, x1 - 1);
        const int xb = std::clamp(xi + 1, x0, x1 - 1);
        const std::uint32_t* ra = words + std::size_t(std::clamp(yi, y0, y1 - 1)) * stride;
        const std::uint32_t* rb = words + std::size_t(std::clamp(yi + 1, y0, y1 - 1)) * stride;
        const std::uint32_t top = pixel::lerp(ra[xa], ra[xb], fx);
        const std::uint32_t bottom = pixel::lerp(rb[xa], rb[xb], fx);
        return pixel::lerp(top, bottom, fy);
    }
};

// How much of a pixel an edge covers, from the pixel centre's distance to the region's
// sides along one texel axis: full from half a pixel inside, none from half a pixel out.
struct EdgeCoverage {
    // Half a pixel, less 1/256 of a pixel for the rounding of coordinates: a picture whose
    // side lies on the frame's side covers the pixels along it fully.
    static constexpr float kFullFrom = 32768.0f - 256.0f;

    std::int32_t length;   // region side in 16.16 texels
    std::int32_t full;     // distance (16.16 texels) from which the pixel is fully inside
    std::int64_t perTexel; // coverage units (0..256) per 16.16 texel of distance
    bool softFirst;        // the sides weigh pixels by coverage; a hard side does not
    bool softLast;

    EdgeCoverage(int texels, float pixelsPerTexel, bool first, bool last)
        : length(texels * 65536), full(std::int32_t(kFullFrom / pixelsPerTexel)),
          perTexel(std::int64_t(std::lround(pixelsPerTexel * 256.0f))), softFirst(first),
          softLast(last) {}

    // `distance`: 16.16 texels from the region's first side.
    [[nodiscard]] std::int32_t coverage(std::int32_t distance) const {
        const std::int32_t far = std::numeric_limits<std::int32_t>::max();
        std::int32_t inside =
            std::min(softFirst ? distance : far, softLast ? length - distance : far);
        if (inside >= full) {
            return 256;
        }
        std::int64_t c = 128 + ((std::int64_t(inside) * perTexel) >> 16);
        return std::int32_t(std::clamp<std::int64_t>(c, 0, 256));
    }
};

enum class ModKind { None, Uniform, Channels };

struct Edges {
    EdgeCoverage u;
    EdgeCoverage v;
    // From sample coordinates (moved back by half a texel) to distances from the first sides.
    std::int32_t toEdgeU;
    std::int32_t toEdgeV;
    // 16.16 texel steps per pixel to the right.
    std::int32_t stepU;
    std::int32_t stepV;
};

// Where a run of pixels starts: the framebuffer index and the sample coordinates.
struct Span {
    std::size_t index;
    std::int32_t u;
    std::int32_t v;
};

// Draws `count` pixels from `start`; kEdge weighs each by the coverage of the region's
// sides.
template <bool kEdge, bool kMasked, bool kStencil, ModKind kMod>
void runSpan(const RasterTarget& target, const Sampler& sampler, const Edges& edges, Modulation mod,
             Span start, int count) {
    std::size_t index = start.index;
    std::int32_t u = start.u;
    std::int32_t v = start.v;
    const std::int32_t stepU = edges.stepU;
    const std::int32_t stepV = edges.stepV;
    const auto multipliers = wide::multipliers(mod.r, mod.g, mod.b, mod.a);
    // One pixel at (u, v) onto `index`.
    auto one = [&](std::size_t at, std::int32_t pu, std::int32_t pv) {
        if constexpr (kMasked && !kStencil) {
            if (target.clipMask[at] == 0) {
                return;
            }
        }
        wide::Pixel src = sampler.sample(pu, pv);
        if constexpr (kEdge) {
            const std::int32_t coverage =
                (edges.u.coverage(pu + edges.toEdgeU) * edges.v.coverage(pv + edges.toEdgeV)) >> 8;
            if (coverage < 256) {
                src = wide::scale(src, std::uint32_t(coverage));
            }
        }
        if constexpr (kMod == ModKind::Uniform) {
            src = wide::scale(src, mod.a);
        } else if constexpr (kMod == ModKind::Channels) {
            src = wide::modulate(src, multipliers);
        }
        const std::uint32_t word = wide::store(src);
        if constexpr (kStencil) {
            plot<false, true>(target, at, word);
        } else if ((word >> 24) == 255) {
            target.pixels[at] = word;
        } else if (word != 0) {
            target.pixels[at] = wide::over(target.pixels[at], src);
        }
    };
    int i = 0;
#if defined(VELLORAN_WIDE_SSE2)
    if constexpr (!kEdge && !kStencil) {
        auto modulated = [&](wide::PixelPair src) {
            if constexpr (kMod == ModKind::Uniform) {
                return wide::scalePair(src, mod.a);
            } else if constexpr (kMod == ModKind::Channels) {
                return wide::modulatePair(src, multipliers);
            } else {
                return src;
            }
        };
        // A picture drawn 1:1 on whole pixels: each pixel samples one texel's centre, and
        // the filter gives that texel unchanged, so the texels are read as they are.
        if (stepU == 65536 && stepV == 0 && (u & 0xFF00) == 0 && (v & 0xFF00) == 0) {
            const std::uint32_t* texel =
                sampler.words + std::size_t(v >> 16) * sampler.stride + (u >> 16);
            const __m128i zero = _mm_setzero_si128();
            for (; i + 4 <= count; i += 4, index += 4, texel += 4) {
                if constexpr (kMasked) {
                    std::uint32_t mask = 0;
                    std::memcpy(&mask, target.clipMask + index, 4);
                    if ((mask & 0xFF) == 0 || (mask & 0xFF00) == 0 || (mask & 0xFF0000) == 0 ||
                        (mask >> 24) == 0) {
                        for (int k = 0; k < 4; ++k) {
                            one(index + k, u + k * stepU, v);
                        }
                        u += 4 * stepU;
                        continue;
                    }
                }
                const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texel));
                wide::overQuad(target.pixels + index, modulated(_mm_unpacklo_epi8(four, zero)),
                               modulated(_mm_unpackhi_epi8(four, zero)));
                u += 4 * stepU;
            }
        }
        // Four at a time where all four sample inside the region (and show through the
        // clip); a pixel at its border goes alone.
        while (i + 4 <= count) {
            const std::uint32_t* p0 = sampler.inside(u, v);
            const std::uint32_t* p1 = sampler.inside(u + stepU, v + stepV);
            const std::uint32_t* p2 = sampler.inside(u + 2 * stepU, v + 2 * stepV);
            const std::uint32_t* p3 = sampler.inside(u + 3 * stepU, v + 3 * stepV);
            bool clipped = false;
            if constexpr (kMasked) {
                std::uint32_t mask = 0;
                std::memcpy(&mask, target.clipMask + index, 4);
                clipped = (mask & 0xFF) == 0 || (mask & 0xFF00) == 0 || (mask & 0xFF0000) == 0 ||
                          (mask >> 24) == 0;
            }
            if (p0 == nullptr || p1 == nullptr || p2 == nullptr || p3 == nullptr || clipped) {
                one(index, u, v);
                ++i;
                ++index;
                u += stepU;
                v += stepV;
                continue;
            }
            const std::size_t stride = std::size_t(sampler.stride);
            const wide::PixelPair first = modulated(
                wide::bilinearPair(p0, p1, stride, {_mm_setr_epi32(u, v, u + stepU, v + stepV)}));
            const wide::PixelPair second = modulated(wide::bilinearPair(
                p2, p3, stride,
                {_mm_setr_epi32(u + 2 * stepU, v + 2 * stepV, u + 3 * stepU, v + 3 * stepV)}));
            wide::overQuad(target.pixels + index, first, second);
            i += 4;
            index += 4;
            u += 4 * stepU;
            v += 4 * stepV;
        }
        // The last two or three: a pair where both sample inside and show.
        while (i + 2 <= count) {
            const std::uint32_t* first = sampler.inside(u, v);
            const std::uint32_t* second = sampler.inside(u + stepU, v + stepV);
            bool clipped = false;
            if constexpr (kMasked) {
                clipped = target.clipMask[index] == 0 || target.clipMask[index + 1] == 0;
            }
            if (first == nullptr || second == nullptr || clipped) {
                one(index, u, v);
                ++i;
                ++index;
                u += stepU;
                v += stepV;
                continue;
            }
            wide::overPair(
                target.pixels + index,
                modulated(wide::bilinearPair(first, second, std::size_t(sampler.stride),
                                             {_mm_setr_epi32(u, v, u + stepU, v + stepV)})));
            i += 2;
            index += 2;
            u += 2 * stepU;
            v += 2 * stepV;
        }
    }
#endif
    for (; i < count; ++i, ++index, u += stepU, v += stepV) {
        one(index, u, v);
    }
}

// Areas of the target that later draws paint over, narrowed to one draw's box.
struct HiddenAreas {
    static constexpr std::size_t kMost = 32;
    std::array<PixelRect, kMost> areas;
    std::size_t count = 0;

    HiddenAreas(std::span<const PixelRect> hidden, const PixelRect& box) {
        for (const PixelRect& area : hidden) {
            const PixelRect inside = area.intersected(box);
            if (!inside.empty() && count < kMost) {
                areas[count++] = inside;
            }
        }
    }

    // Calls draw(x0, x1) for each run of [xs, xe) on row y that no area hides, left to right.
    template <class Draw> void forEachShownRun(int y, int xs, int xe, Draw draw) const {
        std::array<std::pair<int, int>, kMost> runs;
        std::size_t n = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const PixelRect& a = areas[i];
            if (a.y0 <= y && y < a.y1 && a.x0 < xe && xs < a.x1) {
                runs[n++] = {a.x0, a.x1};
            }
        }
        std::sort(runs.begin(), runs.begin() + std::ptrdiff_t(n));
        int x = xs;
        for (std::size_t i = 0; i < n && x < xe; ++i) {
            if (runs[i].first > x) {
                draw(x, std::min(runs[i].first, xe));
            }
            x = std::max(x, runs[i].second);
        }
        if (x < xe) {
            draw(x, xe);
        }
    }
};

// The inner pixels of a picture drawn along the axes and scaled: a texel row's pass of the
// filter across is the same for every pixel row that reads it, so each texel row is
// filtered across once for the whole span (the last two are kept), and each pixel row
// blends two filtered rows down. The arithmetic and its order are the sampler's (across,
// then down, texels beyond the region repeating its border), so the bytes are the same.
class FilteredRows {
public:
    FilteredRows(const Sampler& sampler, std::int32_t stepU) : m_sampler(sampler), m_stepU(stepU) {}

    // The span [x0, x1) of pixels, whose first samples at u (16.16, moved back by half a
    // texel). Rows filtered for another span are dropped.
    void setSpan(int x0, int x1, std::int32_t u) {
        if (x0 != m_x0 || x1 != m_x1 || u != m_u) {
            m_x0 = x0;
            m_x1 = x1;
            m_u = u;
            m_rows[0].texelRow = m_rows[1].texelRow = -1;
        }
    }
    [[nodiscard]] int spanStart() const { return m_x0; }

    // The span filtered across on the texel rows above and below sample row v (16.16),
    // indexed from the span's start; pixels [from, to) of the span are filtered at least
    // (rows are filtered as far as pixels are asked for: hidden ones are not).
    void rowsAround(std::int32_t v, int from, int to, const std::uint32_t*& top,
                    const std::uint32_t*& bottom) {
        const int yi = v >> 16;
        const int above = std::clamp(yi, m_sampler.y0, m_sampler.y1 - 1);
        const int below = std::clamp(yi + 1, m_sampler.y0, m_sampler.y1 - 1);
        top = filtered(above, below, from - m_x0, to - m_x0);
        bottom = filtered(below, above, from - m_x0, to - m_x0);
    }

private:
    struct Row {
        int texelRow = -1;
        int first = 0; // the words [first, past) are filtered
        int past = 0;
        std::vector<std::uint32_t> words;
    };

    // Texel row `wanted` filtered across at least over words [from, to), keeping the row
    // `keep` if it is held.
    const std::uint32_t* filtered(int wanted, int keep, int from, int to) {
        Row* found = nullptr;
        for (Row& row : m_rows) {
            if (row.texelRow == wanted) {
                found = &row;
            }
        }
        if (found == nullptr) {
            found = m_rows[0].texelRow == keep ? &m_rows[1] : &m_rows[0];
            found->texelRow = wanted;
            found->first = found->past = from;
            found->words.resize(std::size_t(m_x1 - m_x0));
        }
        Row& row = *found;
        // The filtered words stay one run: [from, to) joined to [first, past).
        if (from < row.first) {
            filter(row, from, row.first);
            row.first = from;
        }
        if (to > row.past) {
            filter(row, row.past, to);
            row.past = to;
        }
        return row.words.data();
    }

    // Filters words [from, to) of the row across.
    void filter(Row& row, int from, int to) {
        const std::uint32_t* texels =
            m_sampler.words + std::size_t(row.texelRow) * m_sampler.stride;
        const int last = m_sampler.x1 - 1;
        const auto step = std::uint32_t(m_stepU);
        auto u = std::uint32_t(m_u) + std::uint32_t(from) * step;
        std::uint32_t* word = row.words.data() + from;
        std::uint32_t* const end = row.words.data() + to;
        // One word: texels beyond the region repeat its border.
        auto one = [&] {
            const int xi = std::int32_t(u) >> 16;
            const std::uint32_t fx = (u >> 8) & 0xFF;
            *word++ = pixel::lerp(texels[std::clamp(xi, m_sampler.x0, last)],
                                  texels[std::clamp(xi + 1, m_sampler.x0, last)], fx);
            u += step;
        };
#if defined(VELLORAN_WIDE_SSE2)
        // Two at a time where both pairs of texels lie inside the region.
        const __m128i zero = _mm_setzero_si128();
        auto across = [&](int xi, std::uint32_t fx) {
            const __m128i weights =
                _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - fx)), _mm_set1_epi16(short(fx)));
            return _mm_mullo_epi16(
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + xi)),
                                  zero),
                weights);
        };
        while (word + 2 <= end) {
            const int first = std::int32_t(u) >> 16;
            const int second = std::int32_t(u + step) >> 16;
            if (first < m_sampler.x0 || first >= last || second < m_sampler.x0 || second >= last) {
                one();
                continue;
            }
            const __m128i a = across(first, (u >> 8) & 0xFF);
            const __m128i b = across(second, ((u + step) >> 8) & 0xFF);
            const __m128i sum = _mm_srli_epi16(
                _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)), 8);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(word), _mm_packus_epi16(sum, sum));
            word += 2;
            u += 2 * step;
        }
#endif
        while (word < end) {
            one();
        }
    }

    const Sampler& m_sampler;
    std::int32_t m_stepU;
    int m_x0 = 0;
    int m_x1 = 0;
    std::int32_t m_u = 0;
    std::array<Row, 2> m_rows;
};

// Pixels [from, to) of row `rowStart` blended from the filtered rows at sample row v: the
// inner part of a picture along the axes (no side fades them).
template <bool kMasked, ModKind kMod>
void drawFilteredRun(const RasterTarget& target, FilteredRows& rows, Modulation mod,
                     std::size_t rowStart, int from, int to, std::int32_t v) {
    const std::uint32_t* top = nullptr;
    const std::uint32_t* bottom = nullptr;
    rows.rowsAround(v, from, to, top, bottom);
    const std::uint32_t fy = (std::uint32_t(v) >> 8) & 0xFF;
    const auto multipliers = wide::multipliers(mod.r, mod.g, mod.b, mod.a);
    int x = from;
    std::size_t at = std::size_t(from - rows.spanStart());
#if defined(VELLORAN_WIDE_SSE2)
    const __m128i zero = _mm_setzero_si128();
    const __m128i down = _mm_set1_epi16(short(fy));
    const __m128i up = _mm_set1_epi16(short(256 - fy));
    auto blendDown = [&](__m128i above, __m128i below) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(above, up), _mm_mullo_epi16(below, down)), 8);
    };
    auto modulated = [&](__m128i pair) {
        if constexpr (kMod == ModKind::Uniform) {
            return wide::scalePair(pair, mod.a);
        } else if constexpr (kMod == ModKind::Channels) {
            return wide::modulatePair(pair, multipliers);
        } else {
            return pair;
        }
    };
    for (; x + 4 <= to; x += 4, at += 4) {
        const std::size_t index = rowStart + std::size_t(x);
        if constexpr (kMasked) {
            std::uint32_t mask = 0;
            std::memcpy(&mask, target.clipMask + index, 4);
            if ((mask & 0xFF) == 0 || (mask & 0xFF00) == 0 || (mask & 0xFF0000) == 0 ||
                (mask >> 24) == 0) {
                break; // the rest one by one
            }
        }
        const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + at));
        const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + at));
        wide::overQuad(
            target.pixels + index,
            modulated(blendDown(_mm_unpacklo_epi8(above, zero), _mm_unpacklo_epi8(below, zero))),
            modulated(blendDown(_mm_unpackhi_epi8(above, zero), _mm_unpackhi_epi8(below, zero))));
    }
#endif
    for (; x < to; ++x, ++at) {
        const std::size_t index = rowStart + std::size_t(x);
        if constexpr (kMasked) {
            if (target.clipMask[index] == 0) {
                continue;
            }
        }
        wide::Pixel src = wide::load(pixel::lerp(top[at], bottom[at], fy));
        if constexpr (kMod == ModKind::Uniform) {
            src = wide::scale(src, mod.a);
        } else if constexpr (kMod == ModKind::Channels) {
            src = wide::modulate(src, multipliers);
        }
        const std::uint32_t word = wide::store(src);
        if ((word >> 24) == 255) {
            target.pixels[index] = word;
        } else if (word != 0) {
            target.pixels[index] = wide::over(target.pixels[index], src);
        }
    }
}

template <bool kMasked, bool kStencil, ModKind kMod>
void rasterize(const RasterTarget& target, const Sampler& sampler, const AffineTransform& m,
               const PixelRect& box, Modulation mod, RegionSides soft, const HiddenAreas& hidden) {
    // Pixels per texel across the sides of constant u and of constant v.
    const float pixelsPerTexelU = 1.0f / std::max(std::hypot(m.a, m.c), 1e-6f);
    const float pixelsPerTexelV = 1.0f / std::max(std::hypot(m.b, m.d), 1e-6f);
    const float reachU = 0.5f / pixelsPerTexelU;
    const float reachV = 0.5f / pixelsPerTexelV;
    // A soft side reaches half a pixel out (its coverage fades there); a hard one does not.
    const float reachU0 = soft.u0 ? reachU : 0;
    const float reachU1 = soft.u1 ? reachU : 0;
    const float reachV0 = soft.v0 ? reachV : 0;
    const float reachV1 = soft.v1 ? reachV : 0;
    const float lowU = float(sampler.x0) - reachU0;
    const float highU = float(sampler.x1) + reachU1;
    const float lowV = float(sampler.y0) - reachV0;
    const float highV = float(sampler.y1) + reachV1;
    const Edges edges{EdgeCoverage(sampler.x1 - sampler.x0, pixelsPerTexelU, soft.u0, soft.u1),
                      EdgeCoverage(sampler.y1 - sampler.y0, pixelsPerTexelV, soft.v0, soft.v1),
                      32768 - sampler.x0 * 65536,
                      32768 - sampler.y0 * 65536,
                      std::int32_t(std::lround(m.a * 65536.0f)),
                      std::int32_t(std::lround(m.b * 65536.0f))};
    // A picture along the axes and scaled filters each texel row across once (see
    // FilteredRows); drawn 1:1 its texels are copied instead.
    const bool filterRows =
        !kStencil && m.b == 0 && m.c == 0 && !(edges.stepU == 65536 && std::fabs(m.d) == 1.0f);
    FilteredRows rows(sampler, edges.stepU);
    for (int y = box.y0; y < box.y1; ++y) {
        const float py = float(y) + 0.5f;
        // u and v at pixel-centre x = px: base + slope * px.
        const float baseU = m.c * py + m.tx;
        const float baseV = m.d * py + m.ty;
        float lo = -kInfinity;
        float hi = kInfinity;
        narrow(baseU, m.a, lowU, highU, lo, hi, !soft.u0, !soft.u1);
        narrow(baseV, m.b, lowV, highV, lo, hi, !soft.v0, !soft.v1);
        if (!(lo < hi)) {
            continue;
        }
        const int xs = clampToInt(std::ceil(lo - 0.5f), box.x0, box.x1);
        const int xe = clampToInt(std::ceil(hi - 0.5f), box.x0, box.x1);
        if (xs >= xe) {
            continue;
        }
        // Inside this part no side is within half a pixel: no coverage to weigh.
        float innerLo = lo;
        float innerHi = hi;
        if (highU - lowU > 4 * reachU && highV - lowV > 4 * reachV) {
            innerLo = -kInfinity;
            innerHi = kInfinity;
            narrow(baseU, m.a, lowU + 2 * reachU0, highU - 2 * reachU1, innerLo, innerHi, !soft.u0,
                   !soft.u1);
            narrow(baseV, m.b, lowV + 2 * reachV0, highV - 2 * reachV1, innerLo, innerHi, !soft.v0,
                   !soft.v1);
        } else {
            innerHi = innerLo;
        }
        const int inner0 = innerLo < innerHi ? clampToInt(std::ceil(innerLo - 0.5f), xs, xe) : xe;
        const int inner1 =
            innerLo < innerHi ? clampToInt(std::ceil(innerHi - 0.5f), inner0, xe) : xe;

        const std::size_t rowStart = std::size_t(y) * target.width;
        // Sample coordinates at pixel x, computed afresh in double precision. Pixels that a
        // side fades take their own (stepping along a row drifts, and a fade depends on the
        // distance to the far side); the middle part steps from its start.
        auto startAt = [&](int x) {
            const double px = double(x) + 0.5;
            return Span{
                rowStart + std::size_t(x),
                std::int32_t(std::lround((double(baseU) + double(m.a) * px - 0.5) * 65536.0)),
                std::int32_t(std::lround((double(baseV) + double(m.b) * px - 0.5) * 65536.0))};
        };
        const Span middle = startAt(inner0);
        if (filterRows) {
            rows.setSpan(inner0, inner1, middle.u);
        }
        // Pixels [x0, x1). A run starting inside the middle part takes the coordinates that
        // stepping from the part's start reaches, so leaving pixels out changes no other.
        auto drawRun = [&](int x0, int x1) {
            for (int x = x0; x < std::min(x1, inner0); ++x) {
                runSpan<true, kMasked, kStencil, kMod>(target, sampler, edges, mod, startAt(x), 1);
            }
            const int from = std::max(x0, inner0);
            const int to = std::min(x1, inner1);
            if (from < to) {
                const std::int64_t steps = from - inner0;
                const Span span{
                    middle.index + std::size_t(steps),
                    std::int32_t(std::uint32_t(middle.u) + std::uint32_t(steps * edges.stepU)),
                    std::int32_t(std::uint32_t(middle.v) + std::uint32_t(steps * edges.stepV))};
                bool filtered = false;
                if constexpr (!kStencil) {
                    if (filterRows) {
                        drawFilteredRun<kMasked, kMod>(target, rows, mod, rowStart, from, to,
                                                       middle.v);
                        filtered = true;
                    }
                }
                if (!filtered) {
                    runSpan<false, kMasked, kStencil, kMod>(target, sampler, edges, mod, span,
                                                            to - from);
                }
            }
            for (int x = std::max(x0, inner1); x < x1; ++x) {
                runSpan<true, kMasked, kStencil, kMod>(target, sampler, edges, mod, startAt(x), 1);
            }
        };
        if (hidden.count == 0) {
            drawRun(xs, xe);
        } else {
            hidden.forEachShownRun(y, xs, xe, drawRun);
        }
    }
}

template <bool kMasked, bool kStencil>
void dispatchModulation(const RasterTarget& target, const Sampler& sampler,
                        const AffineTransform& m, const PixelRect& box, Modulation mod,
                        RegionSides soft) {
    // A stencil being written takes every pixel the draw covers.
    const HiddenAreas hidden(kStencil ? std::span<const PixelRect>{} : target.hidden, box);
    if (mod.isIdentity()) {
        rasterize<kMasked, kStencil, ModKind::None>(target, sampler, m, box, mod, soft, hidden);
    } else if (mod.isUniform()) {
        rasterize<kMasked, kStencil, ModKind::Uniform>(target, sampler, m, box, mod, soft, hidden);
    } else {
        rasterize<kMasked, kStencil, ModKind::Channels>(target, sampler, m, box, mod, soft, hidden);
    }
}

} // namespace

PixelRect drawTexturedRegion(const RasterTarget& target, const TextureRegion& region,
                             const AffineTransform& pixelToTexel, Modulation modulation,
                             RegionSides soft) {
    if (region.texels.empty() || region.words == nullptr || target.bounds.empty() ||
        modulation.a == 0) {
        return {};
    }
    // Sample coordinates and their steps are 16.16 fixed point. A picture squeezed so far
    // that one pixel spans more than kMostTexelsPerPixel texels is smaller than a few
    // pixels' worth of texels and is not drawn; beyond that, or with texel coordinates past
    // kMostTexels, the fixed-point values would overflow.
    constexpr float kMostTexelsPerPixel = 4096;
    constexpr int kMostTexels = 16384;
    const AffineTransform& m = pixelToTexel;
    if (!(std::fabs(m.a) <= kMostTexelsPerPixel && std::fabs(m.b) <= kMostTexelsPerPixel &&
          std::fabs(m.c) <= kMostTexelsPerPixel && std::fabs(m.d) <= kMostTexelsPerPixel &&
          std::isfinite(m.tx) && std::isfinite(m.ty)) ||
        region.texels.x0 < 0 || region.texels.y0 < 0 || region.texels.x1 > kMostTexels ||
        region.texels.y1 > kMostTexels) {
        return {};
    }
    const AffineTransform texelToPixel = pixelToTexel.inverted();
    const Rect expanded{float(region.texels.x0) - 0.5f, float(region.texels.y0) - 0.5f,
                        float(region.texels.x1 - region.texels.x0) + 1.0f,
                        float(region.texels.y1 - region.texels.y0) + 1.0f};
    const Rect covered = texelToPixel.apply(expanded);
    const PixelRect reach{
        clampToInt(std::floor(covered.minX()), target.bounds.x0, target.bounds.x1),
        clampToInt(std::floor(covered.minY()), target.bounds.y0, target.bounds.y1),
        clampToInt(std::ceil(covered.maxX()), target.bounds.x0, target.bounds.x1),
        clampToInt(std::ceil(covered.maxY()), target.bounds.y0, target.bounds.y1)};
    if (reach.empty()) {
        return {};
    }
    const Sampler sampler{region.words,     region.stride,    region.texels.x0,
                          region.texels.y0, region.texels.x1, region.texels.y1};
    if (target.stencil != nullptr) {
        dispatchModulation<false, true>(target, sampler, pixelToTexel, reach, modulation, soft);
    } else if (target.clipMask != nullptr) {
        dispatchModulation<true, false>(target, sampler, pixelToTexel, reach, modulation, soft);
    } else {
        dispatchModulation<false, false>(target, sampler, pixelToTexel, reach, modulation, soft);
    }
    return reach;
}

} // namespace engine
