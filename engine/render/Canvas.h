#pragma once

#include "engine/base/Geometry.h"

#include <span>
#include <string>
#include <string_view>

namespace engine {

// What a node may draw. The renderer walks the scene graph (Node::visit) and hands each
// node a canvas; back ends (the off-screen PNG renderer, the window) implement it. The
// game never calls a canvas itself.
//
// Coordinates: a node draws in its own space (design units, y up, origin at its
// lower-left corner) and passes the transform from that space to world (scene) space;
// the back end maps world space to its pixels.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Draws the `sourcePixels` rectangle of the picture file `imagePath` (pixels, origin at
    // the picture's top-left) onto `destination` (node space), tinted by `tint` and faded
    // by `opacity` (0 to 255). When `rotated` is set the source is stored turned 90°
    // clockwise in the picture, as atlases pack some frames. When `greyscale` is set the
    // picture is drawn in grey (luminance of each pixel, before the tint), as disabled
    // buttons are.
    virtual void drawImage(const std::string& imagePath, const Rect& sourcePixels,
                           const Rect& destination, const AffineTransform& toWorld, Color3 tint,
                           unsigned char opacity, bool rotated = false, bool greyscale = false) = 0;

    // The sides of one part of a picture drawn in parts (the nine parts of a nine-slice), in
    // node space: true where the side is an edge of the whole picture, false where it joins
    // the next part. Parts must meet without a seam and without drawing a pixel twice, which
    // would show through a translucent picture.
    struct PartEdges {
        bool left = true;
        bool right = true;
        bool bottom = true;
        bool top = true;
    };
    // drawImage for one part. Back ends whose parts meet exactly anyway (hard-edged
    // rasterisation) keep this default.
    virtual void drawImagePart(const std::string& imagePath, const Rect& sourcePixels,
                               const Rect& destination, const AffineTransform& toWorld, Color3 tint,
                               unsigned char opacity, bool rotated, bool greyscale,
                               PartEdges edges) {
        (void)edges;
        drawImage(imagePath, sourcePixels, destination, toWorld, tint, opacity, rotated, greyscale);
    }

    // A filled convex or concave polygon (non-zero winding), points in node space.
    virtual void fillPolygon(std::span<const Vec2> points, const AffineTransform& toWorld,
                             Color4 color) = 0;
    // A polygon outline of the given width (design units).
    virtual void strokePolygon(std::span<const Vec2> points, bool closed, float width,
                               const AffineTransform& toWorld, Color4 color) = 0;

    // One line of UTF-8 text in the engine's font (with its fallback for characters the
    // main font lacks), `fontSize` in design units, starting at `baselineStart`.
    virtual void drawText(std::string_view utf8, float fontSize, Vec2 baselineStart,
                          const AffineTransform& toWorld, Color4 color) = 0;

    // Stencil clipping, nestable. Draws between beginStencil() and endStencil() write the
    // mask instead of the picture: a pixel is in the mask where the drawn alpha exceeds
    // `alphaThreshold` (0 to 1). Draws after endStencil() show only inside the mask, or
    // only outside it when `inverted`, until popClip().
    virtual void beginStencil(float alphaThreshold) = 0;
    virtual void endStencil(bool inverted) = 0;
    virtual void popClip() = 0;
};

} // namespace engine
