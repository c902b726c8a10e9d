#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/RasterTarget.h"

#include <optional>
#include <span>
#include <vector>

namespace engine {

// Geometry that every back end derives the same way from a drawing call.

// The texels of a picture `textureWidth` x `textureHeight` that a source rectangle (pixels,
// origin top-left) names: rounded to whole texels and kept inside the picture.
[[nodiscard]] PixelRect sourceTexels(const Rect& sourcePixels, int textureWidth, int textureHeight);

// From texel space (picture pixels, y down) to node space: the frame's top-left texel goes
// to the destination's top-left corner. With `rotated` the frame is stored turned 90°
// clockwise in the picture, as atlases pack some frames.
[[nodiscard]] AffineTransform texelToNode(const PixelRect& texels, const Rect& destination,
                                          bool rotated);

// How a line of text is drawn at the size it appears on screen: its glyphs rendered at
// `pixelSize` pixels per em and placed with the font's design-unit pen positions, so drawn
// text matches what was measured.
struct ScreenText {
    int pixelSize = 0;
    float unit = 0; // one glyph pixel in node units

    // From a glyph bitmap's texels to frame pixels, for the glyph at `penX` on the line
    // from `baseline` with its bearings in glyph pixels.
    [[nodiscard]] AffineTransform glyphToPixels(const AffineTransform& toPixels, Vec2 baseline,
                                                float penX, int bearingX, int bearingY) const;
};
// Nothing when the text would be smaller than one pixel per em on screen.
[[nodiscard]] std::optional<ScreenText> screenText(float fontSize, const AffineTransform& toPixels);

// Below this determinant a transform flattens its picture to nothing.
inline constexpr float kDegenerateDeterminant = 1e-12f;

// The outline of a polygon stroke as contours to fill by the non-zero rule: one rectangle
// per segment and a round join at each inner vertex, in the points' space, all turning
// the same way so they add up.
[[nodiscard]] std::vector<std::vector<Vec2>> strokeContours(std::span<const Vec2> points,
                                                            bool closed, float width);

} // namespace engine
