#include "engine/render/RasterCanvas.h"

#include "engine/base/Log.h"
#include "engine/render/PolygonRasterizer.h"
#include "engine/render/QuadRasterizer.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Below this determinant a transform flattens its picture to nothing.
constexpr float kDegenerate = 1e-12f;

std::uint32_t premultiplied(Color4 c) {
    return Framebuffer::premultiply(c.r, c.g, c.b, c.a);
}

// Orients a contour counter-clockwise (in y-up space) so that contours of one stroke add up
// under the non-zero rule instead of cancelling.
void orientCounterClockwise(std::vector<Vec2>& contour) {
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

RasterCanvas::RasterCanvas(int pixelWidth, int pixelHeight) {
    m_viewport.visibleWorld =
        Rect{0, 0, float(std::max(pixelWidth, 0)), float(std::max(pixelHeight, 0))};
    resize(pixelWidth, pixelHeight);
}

void RasterCanvas::resize(int pixelWidth, int pixelHeight) {
    m_framebuffer = Framebuffer(pixelWidth, pixelHeight);
    m_viewport.pixelWidth = m_framebuffer.width();
    m_viewport.pixelHeight = m_framebuffer.height();
    m_stencil.reset(m_framebuffer.width(), m_framebuffer.height());
}

void RasterCanvas::setVisibleWorld(const Rect& visibleWorld) {
    m_viewport.visibleWorld = visibleWorld;
}

void RasterCanvas::beginFrame(Color4 clearColor) {
    m_framebuffer.clear(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    m_stencil.reset(m_framebuffer.width(), m_framebuffer.height());
    m_stencilScratch = nullptr;
    m_clips.clear();
    m_drawCount = 0;
}

RasterTarget RasterCanvas::target() {
    RasterTarget t;
    t.pixels = m_framebuffer.data();
    t.width = m_framebuffer.width();
    t.height = m_framebuffer.height();
    if (m_stencilScratch != nullptr) {
        t.bounds = {0, 0, t.width, t.height};
        t.stencil = m_stencilScratch;
    } else {
        t.bounds = m_stencil.bounds();
        t.clipMask = m_stencil.clipMask();
    }
    return t;
}

void RasterCanvas::finishDraw(const PixelRect& touched) {
    ++m_drawCount;
    if (m_stencilScratch != nullptr) {
        m_stencil.noteWritten(touched);
    }
}

void RasterCanvas::drawImage(const std::string& imagePath, const Rect& sourcePixels,
                             const Rect& destination, const AffineTransform& toWorld, Color3 tint,
                             unsigned char opacity, bool rotated, bool greyscale) {
    drawImagePart(imagePath, sourcePixels, destination, toWorld, tint, opacity, rotated, greyscale,
                  {});
}

void RasterCanvas::drawImagePart(const std::string& imagePath, const Rect& sourcePixels,
                                 const Rect& destination, const AffineTransform& toWorld,
                                 Color3 tint, unsigned char opacity, bool rotated, bool greyscale,
                                 PartEdges edges) {
    if (opacity == 0 || m_framebuffer.empty()) {
        return;
    }
    const Texture* texture = m_textures.texture(imagePath, greyscale);
    if (texture == nullptr) {
        return;
    }
    auto clampTexel = [](float v, int high) { return std::clamp(int(std::lround(v)), 0, high); };
    const PixelRect texels{clampTexel(sourcePixels.minX(), texture->width()),
                           clampTexel(sourcePixels.minY(), texture->height()),
                           clampTexel(sourcePixels.maxX(), texture->width()),
                           clampTexel(sourcePixels.maxY(), texture->height())};
    if (texels.empty() || destination.size.width <= 0 || destination.size.height <= 0) {
        return;
    }
    // Texel space (picture pixels, y down) to node space: the frame's top-left texel goes to
    // the destination's top-left corner.
    const float sw = float(texels.x1 - texels.x0);
    const float sh = float(texels.y1 - texels.y0);
    const float left = destination.minX();
    const float top = destination.maxY();
    AffineTransform texelToNode;
    if (!rotated) {
        const float kx = destination.size.width / sw;
        const float ky = destination.size.height / sh;
        texelToNode = {kx, 0, 0, -ky, left - float(texels.x0) * kx, top + float(texels.y0) * ky};
    } else {
        // Stored turned 90 degrees clockwise: the frame's rows run down the stored columns
        // from the right, so the frame is sh wide and sw high.
        const float kx = destination.size.width / sh;
        const float ky = destination.size.height / sw;
        texelToNode = {
            0, ky, kx, 0, left - float(texels.y0) * kx, top - (sw + float(texels.x0)) * ky};
    }
    const AffineTransform texelToPixel = m_viewport.worldToPixels() * toWorld * texelToNode;
    if (std::fabs(texelToPixel.a * texelToPixel.d - texelToPixel.b * texelToPixel.c) <
        kDegenerate) {
        return;
    }
    const TextureRegion region{texture->data(), texture->width(), texels};
    // Texel sides: y runs down the picture; a turned frame's rows run down its columns.
    const RegionSides soft = rotated
                                 ? RegionSides{edges.bottom, edges.top, edges.left, edges.right}
                                 : RegionSides{edges.left, edges.right, edges.top, edges.bottom};
    finishDraw(drawTexturedRegion(target(), region, texelToPixel.inverted(),
                                  Modulation::of(tint.r, tint.g, tint.b, opacity), soft));
}

void RasterCanvas::fillContoursInWorld(std::vector<std::vector<Vec2>>& contours,
                                       const AffineTransform& toWorld, Color4 color) {
    const AffineTransform toPixels = m_viewport.worldToPixels() * toWorld;
    for (std::vector<Vec2>& contour : contours) {
        for (Vec2& p : contour) {
            p = toPixels.apply(p);
        }
    }
    finishDraw(fillContours(target(), contours, premultiplied(color)));
}

void RasterCanvas::fillPolygon(std::span<const Vec2> points, const AffineTransform& toWorld,
                               Color4 color) {
    if (color.a == 0 || points.size() < 3 || m_framebuffer.empty()) {
        return;
    }
    std::vector<std::vector<Vec2>> contours{std::vector<Vec2>(points.begin(), points.end())};
    fillContoursInWorld(contours, toWorld, color);
}

void RasterCanvas::strokePolygon(std::span<const Vec2> points, bool closed, float width,
                                 const AffineTransform& toWorld, Color4 color) {
    if (color.a == 0 || points.size() < 2 || !(width > 0) || m_framebuffer.empty()) {
        return;
    }
    // The stroke is the union of one rectangle per segment and a round join at each inner
    // vertex, built in node space so the width scales with the node.
    const float half = width * 0.5f;
    std::vector<std::vector<Vec2>> contours;
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        Vec2 a = points[i];
        Vec2 b = points[(i + 1) % points.size()];
        Vec2 along = b - a;
        float length = along.length();
        if (length <= 0) {
            continue;
        }
        Vec2 normal = Vec2{-along.y, along.x} * (half / length);
        std::vector<Vec2> quad{a - normal, b - normal, b + normal, a + normal};
        orientCounterClockwise(quad);
        contours.push_back(std::move(quad));
    }
    constexpr int kJoinSides = 12;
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
    fillContoursInWorld(contours, toWorld, color);
}

void RasterCanvas::drawText(std::string_view utf8, float fontSize, Vec2 baselineStart,
                            const AffineTransform& toWorld, Color4 color) {
    if (color.a == 0 || utf8.empty() || !(fontSize > 0) || m_framebuffer.empty()) {
        return;
    }
    Font& font = Font::instance();
    const AffineTransform toPixels = m_viewport.worldToPixels() * toWorld;
    const float pixelsPerUnit =
        std::sqrt(std::fabs(toPixels.a * toPixels.d - toPixels.b * toPixels.c));
    const int pixelSize = int(std::lround(fontSize * pixelsPerUnit));
    if (pixelSize < 1) {
        return;
    }
    // One glyph pixel in node units: glyphs are rendered at the size they appear on screen
    // and placed with the font's design-unit pen positions, so drawn text matches measures.
    const float unit = fontSize / float(pixelSize);
    const Modulation modulation = Modulation::of(color.r, color.g, color.b, color.a);
    PixelRect touched;
    for (const PlacedGlyph& placed : font.placeLine(decodeUtf8(utf8), fontSize)) {
        const GlyphCache::Glyph& glyph = m_glyphs.glyph(font, placed.codePoint, pixelSize);
        if (glyph.texture.empty()) {
            continue;
        }
        const float left = baselineStart.x + placed.penX + float(glyph.bearingX) * unit;
        const float top = baselineStart.y + float(glyph.bearingY) * unit;
        const AffineTransform texelToPixel =
            toPixels * AffineTransform{unit, 0, 0, -unit, left, top};
        const TextureRegion region{glyph.texture.data(), glyph.texture.width(),
                                   PixelRect{0, 0, glyph.texture.width(), glyph.texture.height()}};
        const PixelRect drawn =
            drawTexturedRegion(target(), region, texelToPixel.inverted(), modulation);
        if (!drawn.empty()) {
            touched =
                touched.empty()
                    ? drawn
                    : PixelRect{std::min(touched.x0, drawn.x0), std::min(touched.y0, drawn.y0),
                                std::max(touched.x1, drawn.x1), std::max(touched.y1, drawn.y1)};
        }
    }
    finishDraw(touched);
}

void RasterCanvas::beginStencil(float alphaThreshold) {
    ClipEntry entry;
    entry.threshold = std::clamp(alphaThreshold, 0.0f, 1.0f);
    if (m_stencilScratch != nullptr) {
        logError("render", "a stencil began while another was being written; its draws join "
                           "the outer stencil");
    } else {
        m_stencilScratch = m_stencil.beginWrite();
        entry.real = m_stencilScratch != nullptr;
    }
    m_clips.push_back(entry);
}

void RasterCanvas::endStencil(bool inverted) {
    auto open =
        std::find_if(m_clips.rbegin(), m_clips.rend(), [](const ClipEntry& e) { return !e.ended; });
    if (open == m_clips.rend()) {
        logError("render", "endStencil() without beginStencil(); ignored");
        return;
    }
    open->ended = true;
    if (open->real) {
        m_stencil.endWrite(std::uint8_t(std::lround(open->threshold * 255.0f)), inverted);
        m_stencilScratch = nullptr;
    }
}

void RasterCanvas::popClip() {
    if (m_clips.empty()) {
        logError("render", "popClip() without a clip; ignored");
        return;
    }
    ClipEntry entry = m_clips.back();
    m_clips.pop_back();
    if (!entry.real) {
        return;
    }
    if (!entry.ended) {
        logError("render", "popClip() before endStencil(); the stencil is dropped");
        m_stencil.endWrite(255, false);
        m_stencilScratch = nullptr;
    }
    m_stencil.pop();
}

} // namespace engine
