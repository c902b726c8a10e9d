#include "engine/render/Occlusion.h"

#include "engine/graphics/ImageCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/PictureMapping.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace engine {

namespace {

// Whether every texel of the source rectangle (rounded as the canvases round it) is opaque.
bool opaqueTexels(const std::string& path, const Rect& source) {
    using Key = std::tuple<std::string, float, float, float, float>;
    static std::map<Key, bool> known;
    const Key key{path, source.minX(), source.minY(), source.size.width, source.size.height};
    if (auto found = known.find(key); found != known.end()) {
        return found->second;
    }
    bool opaque = false;
    // Read once for the answer, not kept: the canvases hold the pictures they draw.
    const bool cached = ImageCache::instance().contains(path);
    if (std::shared_ptr<const Image> image = ImageCache::instance().image(path)) {
        const PixelRect texels = sourceTexels(source, image->width(), image->height());
        opaque = !texels.empty();
        const std::vector<std::uint8_t>& rgba = image->pixels();
        for (int y = texels.y0; opaque && y < texels.y1; ++y) {
            for (int x = texels.x0; x < texels.x1; ++x) {
                if (rgba[(std::size_t(y) * image->width() + x) * 4 + 3] != 255) {
                    opaque = false;
                    break;
                }
            }
        }
    }
    if (!cached) {
        ImageCache::instance().remove(path);
    }
    known.emplace(key, opaque);
    return opaque;
}

// Whether the destination rectangle, mapped to pixels, contains the whole viewport: then
// every pixel centre lies at least half a pixel inside it and is fully covered.
bool coversViewport(const DrawList::Command& image, const Viewport& viewport) {
    const AffineTransform toPixels = viewport.worldToPixels() * image.toWorld;
    const Rect& d = image.destination;
    const std::array<Vec2, 4> quad = {
        toPixels.apply(Vec2{d.minX(), d.minY()}), toPixels.apply(Vec2{d.maxX(), d.minY()}),
        toPixels.apply(Vec2{d.maxX(), d.maxY()}), toPixels.apply(Vec2{d.minX(), d.maxY()})};
    const float w = float(viewport.pixelWidth);
    const float h = float(viewport.pixelHeight);
    const std::array<Vec2, 4> corners = {Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}};
    float orientation = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 a = quad[i];
        const Vec2 b = quad[(i + 1) % 4];
        orientation += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(orientation) < 1e-3f) {
        return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 a = quad[i];
        const Vec2 b = quad[(i + 1) % 4];
        for (const Vec2& p : corners) {
            const float side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            if (side * orientation < 0) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::size_t firstUnhiddenCommand(const DrawList& frame, const Viewport& viewport) {
    using Kind = DrawList::Command::Kind;
    std::size_t first = 0;
    int clips = 0;
    bool writingStencil = false;
    const std::vector<DrawList::Command>& commands = frame.commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawList::Command& c = commands[i];
        switch (c.kind) {
        case Kind::BeginStencil:
            ++clips;
            writingStencil = true;
            break;
        case Kind::EndStencil:
            writingStencil = false;
            break;
        case Kind::PopClip:
            clips = std::max(0, clips - 1);
            writingStencil = false;
            break;
        case Kind::Image:
            if (clips == 0 && !writingStencil && c.color.a == 255 && coversViewport(c, viewport) &&
                opaqueTexels(c.text, c.source)) {
                first = i;
            }
            break;
        default:
            break;
        }
    }
    return first;
}

} // namespace engine
