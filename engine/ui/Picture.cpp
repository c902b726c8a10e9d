/*
 * Resolves a picture name to an image file and a pixel rectangle, and draws all or parts of it.
 * load fills in the description, and an empty image path marks a picture that could not be
 * resolved. The drawing methods all end in drawPart, which cuts the requested region to the
 * trimmed pixels and converts it from picture units with y up to file pixels with y down.
 * Nine-slice drawing calls it up to nine times, once for each piece that has an area.
 */
#include "engine/ui/Picture.h"

#include "engine/base/Log.h"
#include "engine/graphics/ImageInfo.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/render/Canvas.h"

#include <algorithm>

namespace engine {

namespace {

[[nodiscard]] Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX());
    float y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX());
    float y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that only touch count as not overlapping, so callers need to test just the width
    // of the result.
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

Picture Picture::load(std::string_view name, PictureKind kind) {
    Picture picture;
    if (name.empty()) {
        return picture;
    }
    if (kind == PictureKind::Frame) {
        SpriteFrame* frame = SpriteFrameCache::instance().frame(name);
        if (frame == nullptr) {
            // Nothing has been assigned yet, so the returned picture still counts as empty.
            return picture;
        }
        picture.m_imagePath = frame->imagePath();
        picture.m_sourcePixels = frame->sourceRect();
        picture.m_rotated = frame->isRotated();
        picture.m_size = frame->originalSize();
        picture.m_trimmedRect = frame->trimmedRectInFrame();
    } else {
        Size size = ImageInfo::instance().imageSize(name);
        if (size.width <= 0 || size.height <= 0) {
            return picture;
        }
        picture.m_imagePath = std::string(name);
        // A plain file is untrimmed and upright, so its pixels, size and trimmed rectangle all
        // agree.
        picture.m_sourcePixels = Rect{{0, 0}, size};
        picture.m_size = size;
        picture.m_trimmedRect = Rect{{0, 0}, size};
    }
    picture.m_name = std::string(name);
    picture.m_kind = kind;
    return picture;
}

void Picture::draw(Canvas& canvas, const Rect& destination, const AffineTransform& toWorld,
                   Color3 tint, unsigned char opacity, bool greyscale) const {
    drawRegion(canvas, Rect{{0, 0}, m_size}, destination, toWorld, tint, opacity, greyscale);
}

void Picture::drawRegion(Canvas& canvas, const Rect& region, const Rect& destination,
                         const AffineTransform& toWorld, Color3 tint, unsigned char opacity,
                         bool greyscale) const {
    drawPart(canvas, region, destination, toWorld, tint, opacity, greyscale, {});
}

void Picture::drawPart(Canvas& canvas, const Rect& region, const Rect& destination,
                       const AffineTransform& toWorld, Color3 tint, unsigned char opacity,
                       bool greyscale, Canvas::PartEdges edges) const {
    if (empty() || region.size.width <= 0 || region.size.height <= 0 || opacity == 0) {
        return;
    }
    // Only the trimmed pixels exist in the image; the rest of the frame is transparent.
    Rect part = intersection(region, m_trimmedRect);
    if (part.size.width <= 0) {
        return;
    }
    // Scale from picture units to the destination. With a region 0 to 100, trimmed pixels from 10
    // to 90 and a destination 200 wide at 0, the scale is 2 and the target starts at 20 and is 160
    // wide, leaving the transparent margins free.
    float sx = destination.size.width / region.size.width;
    float sy = destination.size.height / region.size.height;
    Rect target{destination.minX() + (part.minX() - region.minX()) * sx,
                destination.minY() + (part.minY() - region.minY()) * sy, part.size.width * sx,
                part.size.height * sy};

    // Frame coordinates from the trimmed rectangle's top-left corner, y down.
    const Rect& trim = m_trimmedRect;
    float x0 = part.minX() - trim.minX();
    float x1 = part.maxX() - trim.minX();
    // Turns y over: with a trimmed rectangle from 0 to 40, a part from 10 to 40 becomes rows 0 to
    // 30.
    float y0 = trim.maxY() - part.maxY();
    float y1 = trim.maxY() - part.minY();
    Rect source;
    if (m_rotated) {
        // Stored turned 90° clockwise: the frame's top row is the stored right column.
        float h = trim.size.height;
        // Width and height change places. A trimmed frame 60 wide and 40 high is stored 40 wide
        // and 60 high; its top 10 rows are the stored columns 30 to 40, over the full 60 rows.
        source = {m_sourcePixels.minX() + h - y1, m_sourcePixels.minY() + x0, y1 - y0, x1 - x0};
    } else {
        source = {m_sourcePixels.minX() + x0, m_sourcePixels.minY() + y0, x1 - x0, y1 - y0};
    }
    // Where trimming cut the part, its side is the edge of the picture's pixels.
    edges.left = edges.left || part.minX() > region.minX();
    edges.right = edges.right || part.maxX() < region.maxX();
    edges.bottom = edges.bottom || part.minY() > region.minY();
    edges.top = edges.top || part.maxY() < region.maxY();
    canvas.drawImagePart(m_imagePath, source, target, toWorld, tint, opacity, m_rotated, greyscale,
                         edges);
}

void Picture::drawNineSlice(Canvas& canvas, const Rect& capInsets, const Rect& destination,
                            const AffineTransform& toWorld, Color3 tint, unsigned char opacity,
                            bool greyscale) const {
    if (empty()) {
        return;
    }
    Rect centre = intersection(capInsets, Rect{{0, 0}, m_size});
    if (centre.size.width <= 0) {
        // Without a usable centre, the middle third serves: a picture 90 by 60 gets a centre of 30
        // by 20 at (30, 20).
        centre = {m_size.width / 3, m_size.height / 3, m_size.width / 3, m_size.height / 3};
    }
    // Source and destination edges of the three columns and rows. Corners shrink in
    // proportion when the destination is smaller than they are.
    auto splitAxis = [](float total, float start, float end, float destStart, float destLength,
                        float(&src)[4], float(&dst)[4]) {
        float fixed = start + (total - end);
        // For a total of 90 cut at 30 and 60, a destination of 200 is cut at 30 and 170. A
        // destination of 40 is too short for the fixed 60, so the corners shrink by 2/3 to 20 each
        // and the middle vanishes.
        float shrink = fixed > destLength && fixed > 0 ? destLength / fixed : 1.0f;
        src[0] = 0;
        src[1] = start;
        src[2] = end;
        src[3] = total;
        dst[0] = destStart;
        dst[1] = destStart + start * shrink;
        dst[2] = destStart + destLength - (total - end) * shrink;
        dst[3] = destStart + destLength;
    };
    float sx[4], dx[4], sy[4], dy[4];
    splitAxis(m_size.width, centre.minX(), centre.maxX(), destination.minX(),
              destination.size.width, sx, dx);
    splitAxis(m_size.height, centre.minY(), centre.maxY(), destination.minY(),
              destination.size.height, sy, dy);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Neighbouring pieces take their common side from the same array entry, so their edges
            // are equal.
            Rect region{sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
            Rect target{dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
            // Rows count up from the bottom; only the outer sides are edges of the picture.
            const Canvas::PartEdges edges{column == 0, column == 2, row == 0, row == 2};
            // drawPart checks the region but not the target, so pieces that have shrunk to nothing
            // are dropped here.
            if (target.size.width > 0 && target.size.height > 0) {
                drawPart(canvas, region, target, toWorld, tint, opacity, greyscale, edges);
            }
        }
    }
}

} // namespace engine
