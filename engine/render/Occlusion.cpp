#include "engine/render/Occlusion.h"

#include "engine/graphics/ImageCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/PictureMapping.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace engine {

namespace {

// What the opaque check found for one picture's source rectangle: its texels (rounded as
// the canvases round them) and the largest rectangle inset evenly from their sides in
// which every texel is opaque (empty when none).
struct OpaqueTexels {
    PixelRect texels;
    PixelRect core;
};

using OpaqueKey = std::tuple<std::string, float, float, float, float>;

OpaqueKey opaqueKey(const std::string& path, const Rect& source) {
    return {path, source.minX(), source.minY(), source.size.width, source.size.height};
}

// What the checks found, per picture and source rectangle.
std::map<OpaqueKey, OpaqueTexels>& knownOpaqueTexels() {
    static std::map<OpaqueKey, OpaqueTexels> known;
    return known;
}

// `alphaAt(x, y)` is the picture's alpha at texel (x, y).
template <class Alpha>
OpaqueTexels checkOpaqueTexels(int width, int height, const Rect& source, Alpha alphaAt) {
    OpaqueTexels result;
    const PixelRect t = sourceTexels(source, width, height);
    result.texels = t;
    // The inset must pass every clear or translucent texel: one ring beyond the innermost
    // one.
    int inset = 0;
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = t.x0; x < t.x1; ++x) {
            if (alphaAt(x, y) != 255) {
                const int ring = std::min({x - t.x0, t.x1 - 1 - x, y - t.y0, t.y1 - 1 - y});
                inset = std::max(inset, ring + 1);
            }
        }
    }
    result.core = {t.x0 + inset, t.y0 + inset, t.x1 - inset, t.y1 - inset};
    if (result.core.empty()) {
        result.core = {};
    }
    return result;
}

OpaqueTexels checkOpaqueTexels(const Image& image, const Rect& source) {
    const std::vector<std::uint8_t>& rgba = image.pixels();
    return checkOpaqueTexels(image.width(), image.height(), source, [&](int x, int y) {
        return rgba[(std::size_t(y) * image.width() + x) * 4 + 3];
    });
}

OpaqueTexels checkOpaqueTexels(const Texture& texture, const Rect& source) {
    return checkOpaqueTexels(texture.width(), texture.height(), source, [&](int x, int y) {
        return texture.data()[std::size_t(y) * texture.width() + x] >> 24;
    });
}

// Read through ImageCache for the answer, not kept: the canvases hold the pictures they
// draw.
const OpaqueTexels& opaqueTexels(const std::string& path, const Rect& source) {
    std::map<OpaqueKey, OpaqueTexels>& known = knownOpaqueTexels();
    const OpaqueKey key = opaqueKey(path, source);
    if (auto found = known.find(key); found != known.end()) {
        return found->second;
    }
    const bool cached = ImageCache::instance().contains(path);
    const std::shared_ptr<const Image> image = ImageCache::instance().image(path);
    const OpaqueTexels result = image ? checkOpaqueTexels(*image, source) : OpaqueTexels{};
    if (!cached) {
        ImageCache::instance().remove(path);
    }
    return known.emplace(key, result).first->second;
}

bool wholeTexelsOpaque(const std::string& path, const Rect& source) {
    const OpaqueTexels& found = opaqueTexels(path, source);
    return !found.texels.empty() && found.core == found.texels;
}

// The pixels that an image command paints over in full (empty when none): those whose
// filter reads only opaque texels, and which lie far enough inside the picture's sides that
// no edge fades them. Only pictures drawn axis-aligned (turned by a multiple of 90° at most)
// and at full opacity count.
PixelRect paintedOver(const DrawList::Command& image, const Viewport& viewport) {
    if (image.color.a != 255 || image.destination.size.width <= 0 ||
        image.destination.size.height <= 0) {
        return {};
    }
    const OpaqueTexels& opaque = opaqueTexels(image.text, image.source);
    if (opaque.core.empty()) {
        return {};
    }
    const AffineTransform m = viewport.worldToPixels() * image.toWorld *
                              texelToNode(opaque.texels, image.destination, image.rotated);
    const bool straight = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    const bool turned = std::fabs(m.a) < 1e-6f && std::fabs(m.d) < 1e-6f;
    if (!straight && !turned) {
        return {};
    }
    // Texels per pixel along each texel axis, to keep half a pixel off the picture's sides.
    const float texelsPerPixelU = 1.0f / std::max(std::hypot(m.a, m.b), 1e-6f);
    const float texelsPerPixelV = 1.0f / std::max(std::hypot(m.c, m.d), 1e-6f);
    // A pixel's sample reads the texels around its centre, half a texel to each side; the
    // slack covers the fixed-point stepping of the span loops.
    constexpr float kSlack = 1.0f / 16;
    const PixelRect& t = opaque.texels;
    const PixelRect& c = opaque.core;
    const float marginU = 0.5f * texelsPerPixelU + kSlack;
    const float marginV = 0.5f * texelsPerPixelV + kSlack;
    const float u0 = std::max(float(c.x0) + 0.5f, float(t.x0) + marginU) + kSlack;
    const float u1 = std::min(float(c.x1) - 0.5f, float(t.x1) - marginU) - kSlack;
    const float v0 = std::max(float(c.y0) + 0.5f, float(t.y0) + marginV) + kSlack;
    const float v1 = std::min(float(c.y1) - 0.5f, float(t.y1) - marginV) - kSlack;
    if (!(u0 < u1 && v0 < v1)) {
        return {};
    }
    const Vec2 p = m.apply(Vec2{u0, v0});
    const Vec2 q = m.apply(Vec2{u1, v1});
    // Pixels whose centres lie inside: centre x + 0.5 in [min, max].
    const float limit = 1 << 20;
    const auto first = [&](float low) {
        return int(std::ceil(std::clamp(low, -limit, limit) - 0.5f));
    };
    const auto past = [&](float high) {
        return int(std::floor(std::clamp(high, -limit, limit) - 0.5f)) + 1;
    };
    const PixelRect area{std::max(first(std::min(p.x, q.x)), 0),
                         std::max(first(std::min(p.y, q.y)), 0),
                         std::min(past(std::max(p.x, q.x)), viewport.pixelWidth),
                         std::min(past(std::max(p.y, q.y)), viewport.pixelHeight)};
    return area.empty() ? PixelRect{} : area;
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

// For each command, whether it is a picture drawn onto the frame outside any clip and while
// no stencil is being written.
std::vector<bool> unclippedPictures(const std::vector<DrawList::Command>& commands) {
    using Kind = DrawList::Command::Kind;
    std::vector<bool> unclipped(commands.size(), false);
    int clips = 0;
    bool writingStencil = false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        switch (commands[i].kind) {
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
            unclipped[i] = clips == 0 && !writingStencil;
            break;
        default:
            break;
        }
    }
    return unclipped;
}

} // namespace

std::size_t firstUnhiddenCommand(const DrawList& frame, const Viewport& viewport) {
    const std::vector<DrawList::Command>& commands = frame.commands();
    const std::vector<bool> unclipped = unclippedPictures(commands);
    std::size_t first = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawList::Command& c = commands[i];
        if (unclipped[i] && c.color.a == 255 && coversViewport(c, viewport) &&
            wholeTexelsOpaque(c.text, c.source)) {
            first = i;
        }
    }
    return first;
}

HiddenPixels::HiddenPixels(const DrawList& frame, const Viewport& viewport,
                           const PictureOf& pictureOf) {
    const std::vector<DrawList::Command>& commands = frame.commands();
    const std::vector<bool> unclipped = unclippedPictures(commands);
    // The pictures that may paint over others, checked once each.
    std::map<OpaqueKey, OpaqueTexels>& known = knownOpaqueTexels();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawList::Command& c = commands[i];
        if (unclipped[i] && c.color.a == 255 && !known.contains(opaqueKey(c.text, c.source))) {
            const Texture* texture = pictureOf(c);
            known.emplace(opaqueKey(c.text, c.source), texture != nullptr
                                                           ? checkOpaqueTexels(*texture, c.source)
                                                           : OpaqueTexels{});
        }
    }
    // Small areas save less than looking at them costs.
    constexpr int kSmallest = 16;
    m_countAfter.resize(commands.size());
    for (std::size_t i = commands.size(); i-- > 0;) {
        m_countAfter[i] = std::uint32_t(m_areas.size());
        if (!unclipped[i]) {
            continue;
        }
        const PixelRect area = paintedOver(commands[i], viewport);
        if (area.x1 - area.x0 >= kSmallest && area.y1 - area.y0 >= kSmallest) {
            m_areas.push_back(area);
        }
    }
}

} // namespace engine
