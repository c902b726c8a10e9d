/*
 * Works out the affine transforms that carry picture texels and glyph bitmaps to where they are
 * drawn, and turns polylines into fillable contours. Texel space has y down and node space y up,
 * so the mappings for pictures and glyphs flip the y axis. For text, screenText() picks the glyph
 * size first, and the ScreenText it returns then places each glyph through glyphToPixels().
 */
#include "engine/render/PictureMapping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Orients a contour counter-clockwise (in y-up space) so that contours of one stroke add up
// under the non-zero rule instead of cancelling.
void orientCounterClockwise(std::vector<Vec2>& contour) {
    // The shoelace sum gives twice the signed area; a negative one means clockwise, and reversing
    // the points flips the sign without changing the shape.
    float area = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        Vec2 a = contour[i];
        Vec2 b = contour[(i + 1) % contour.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) {
        std::reverse(contour.begin(), contour.end());
    }
}

} // namespace

PixelRect sourceTexels(const Rect& sourcePixels, int textureWidth, int textureHeight) {
    // Rounding comes before clamping: in a picture 64 wide, sides at -0.6 and 64.5 become -1 and
    // 65, then 0 and 64. A source wholly outside collapses to an empty rectangle.
    auto clampTexel = [](float v, int high) { return std::clamp(int(std::lround(v)), 0, high); };
    return {clampTexel(sourcePixels.minX(), textureWidth),
            clampTexel(sourcePixels.minY(), textureHeight),
            clampTexel(sourcePixels.maxX(), textureWidth),
            clampTexel(sourcePixels.maxY(), textureHeight)};
}

// The texel rectangle must not be empty, since both its extents are divisors.
AffineTransform texelToNode(const PixelRect& texels, const Rect& destination, bool rotated) {
    const float sw = float(texels.x1 - texels.x0);
    const float sh = float(texels.y1 - texels.y0);
    const float left = destination.minX();
    const float top = destination.maxY();
    if (!rotated) {
        const float kx = destination.size.width / sw;
        const float ky = destination.size.height / sh;
        return {kx, 0, 0, -ky, left - float(texels.x0) * kx, top + float(texels.y0) * ky};
    }
    // Stored turned 90 degrees clockwise: the frame's rows run down the stored columns from
    // the right, so the frame is sh wide and sw high.
    const float kx = destination.size.width / sh;
    // The stored right column becomes the frame's top row. With 40 x 20 texels at the origin and a
    // 10 x 20 destination at the origin, kx and ky are 0.5: texel corner (40, 0) lands on (0, 20),
    // the top left, and (0, 20) on (10, 0), the bottom right.
    const float ky = destination.size.height / sw;
    return {0, ky, kx, 0, left - float(texels.y0) * kx, top - (sw + float(texels.x0)) * ky};
}

std::vector<std::vector<Vec2>> strokeContours(std::span<const Vec2> points, bool closed,
                                              float width) {
    std::vector<std::vector<Vec2>> contours;
    if (points.size() < 2 || !(width > 0)) {
        return contours;
    }
    const float half = width * 0.5f;
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        Vec2 a = points[i];
        Vec2 b = points[(i + 1) % points.size()];
        Vec2 along = b - a;
        float length = along.length();
        // A repeated point has no direction, and the normal below divides by the length.
        if (length <= 0) {
            continue;
        }
        // The normal is half the stroke width long: from (0, 0) to (10, 0) at width 4 it is (0,
        // 2), so the quad spans y from -2 to 2.
        Vec2 normal = Vec2{-along.y, along.x} * (half / length);
        std::vector<Vec2> quad{a - normal, b - normal, b + normal, a + normal};
        orientCounterClockwise(quad);
        contours.push_back(std::move(quad));
    }
    constexpr int kJoinSides = 12;
    // An open line gets no join at its two end points, so its ends are cut square; a closed one
    // gets a join at each point.
    const std::size_t firstJoin = closed ? 0 : 1;
    const std::size_t lastJoin = closed ? points.size() : points.size() - 1;
    for (std::size_t i = firstJoin; i < lastJoin; ++i) {
        std::vector<Vec2> join;
        for (int k = 0; k < kJoinSides; ++k) {
            float angle = float(k) * 2.0f * std::numbers::pi_v<float> / kJoinSides;
            join.push_back(points[i] + Vec2{std::cos(angle), std::sin(angle)} * half);
        }
        contours.push_back(std::move(join));
    }
    return contours;
}

std::optional<ScreenText> screenText(float fontSize, const AffineTransform& toPixels) {
    // The square root of the determinant is the mean scale, so a stretch of 2 by 0.5 counts as 1.
    const float pixelsPerUnit =
        std::sqrt(std::fabs(toPixels.a * toPixels.d - toPixels.b * toPixels.c));
    const int pixelSize = int(std::lround(fontSize * pixelsPerUnit));
    if (pixelSize < 1) {
        return std::nullopt;
    }
    // The unit absorbs the rounding: size 10 at scale 1.26 gives 12.6, so 13 pixels of 10/13
    // units, which is 10 units again.
    return ScreenText{pixelSize, fontSize / float(pixelSize)};
}

AffineTransform ScreenText::glyphToPixels(const AffineTransform& toPixels, Vec2 baseline,
                                          float penX, int bearingX, int bearingY) const {
    const float left = baseline.x + penX + float(bearingX) * unit;
    const float top = baseline.y + float(bearingY) * unit;
    return toPixels * AffineTransform{unit, 0, 0, -unit, left, top};
}

} // namespace engine
