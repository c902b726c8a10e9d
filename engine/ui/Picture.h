#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Canvas.h"

#include <string>
#include <string_view>

namespace engine {

// Where a widget's picture comes from.
enum class PictureKind {
    Frame, // a sprite frame by name, from the frames already in the sprite-frame cache
    File,  // an image file by resource path ("turntable/turntable1.png")
};

// A resolved picture of a widget: which image file holds it, which pixels of that file, and
// its size in design units (for a trimmed atlas frame, the untrimmed size, with the trimmed
// pixels drawn at their offset). A value type; copying it copies the description only.
//
// Sizes are known headless: frames come from the sprite-frame cache, files from their
// headers; no pixels are loaded here.
class Picture {
public:
    Picture() = default;

    // Resolves the name. An empty name gives an empty picture silently; a frame that is not
    // in the cache or a file that cannot be read gives an empty picture and one log line.
    [[nodiscard]] static Picture load(std::string_view name, PictureKind kind);

    [[nodiscard]] bool empty() const { return m_imagePath.empty(); }
    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] PictureKind kind() const { return m_kind; }
    // Untrimmed size in design units; zero for an empty picture.
    [[nodiscard]] Size size() const { return m_size; }

    // Draws the whole picture stretched over `destination` (node space).
    void draw(Canvas& canvas, const Rect& destination, const AffineTransform& toWorld, Color3 tint,
              unsigned char opacity, bool greyscale = false) const;
    // Draws the part `region` of the picture (in the picture's own units, origin at its
    // lower-left corner, y up) over `destination`. Parts outside the picture are cut off;
    // `destination` shrinks with them in proportion, so a crop never stretches.
    void drawRegion(Canvas& canvas, const Rect& region, const Rect& destination,
                    const AffineTransform& toWorld, Color3 tint, unsigned char opacity,
                    bool greyscale = false) const;
    // Nine-slice drawing: the corners keep their size, the edges stretch along one axis and
    // the centre along both. `capInsets` is the centre part, in the picture's units. The
    // parts meet without a seam.
    void drawNineSlice(Canvas& canvas, const Rect& capInsets, const Rect& destination,
                       const AffineTransform& toWorld, Color3 tint, unsigned char opacity,
                       bool greyscale = false) const;

private:
    void drawPart(Canvas& canvas, const Rect& region, const Rect& destination,
                  const AffineTransform& toWorld, Color3 tint, unsigned char opacity,
                  bool greyscale, Canvas::PartEdges edges) const;

    std::string m_name;
    PictureKind m_kind = PictureKind::Frame;
    std::string m_imagePath;
    // The trimmed pixels in the image file (origin top-left, as stored; turned when rotated).
    Rect m_sourcePixels;
    bool m_rotated = false;
    Size m_size;
    // Where the trimmed pixels sit inside the untrimmed size (lower-left corner, y up).
    Rect m_trimmedRect;
};

} // namespace engine
