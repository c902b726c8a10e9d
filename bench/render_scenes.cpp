// Recorded frames of the busiest screens, drawn at 1080 x 1920 on one core by our software
// renderer, by SDL2's software renderer and by pixman on the same draw list, and memset
// of the frame as the floor. The game runs through the script driver to each screen and
// the frame it would draw is recorded; then each back end draws that list again and
// again ("ours-all" draws every call whole, leaving nothing out for being hidden under
// later opaque pictures). After the timings, each back end's time is printed as a ratio to
// ours and to memset. Goal: ours under 16.7 ms for every screen and no slower than
// SDL2's. The machine's other work shows in the figures: pin the program to one core
// (taskset -c N) and compare within one run.
//
// SDL2 and pixman draw the same pictures, polygons and glyphs with their own filtering,
// but have no stencil: they draw clipped content unclipped, and the grey of disabled
// buttons as colour. Their textures are made before timing, as ours are.

#include "desktop/Game.h"
#include "desktop/NativeCallbacks.h"
#include "desktop/ScriptRunner.h"
#include "desktop/SimulatedHost.h"
#include "engine/graphics/ImageCache.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HostRegistry.h"
#include "engine/platform/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/PictureMapping.h"
#include "engine/render/RasterCanvas.h"
#include "engine/render/Screenshot.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "tests/support/SceneSetups.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <pixman.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {

// The size of each back end's target. The heading printed by benchmarkScreen spells these numbers
// out as text and has to change with them.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// One recorded screen. The draw calls are in world units, so the visible world is kept with them:
// without it a back end could not map the list to the same pixels.
struct Scene {
    std::string name;
    DrawList frame;
    Rect visibleWorld;
};

// A screenshot canvas that keeps the frame it is asked to draw and the world it shows.
class FrameRecorder final : public FrameCanvas {
public:
    explicit FrameRecorder(Scene& scene) : m_scene(scene) {}
    [[nodiscard]] int pixelWidth() const override { return m_viewport.pixelWidth; }
    [[nodiscard]] int pixelHeight() const override { return m_viewport.pixelHeight; }
    void resize(int w, int h) override {
        m_viewport.pixelWidth = w;
        m_viewport.pixelHeight = h;
    }
    void setVisibleWorld(const Rect& world) override { m_viewport.visibleWorld = world; }
    [[nodiscard]] const Viewport& viewport() const override { return m_viewport; }
    void beginFrame(Color4) override {}
    // Nothing is rendered while recording, so the screenshot gets a 1 x 1 picture; the result that
    // counts is the list kept by drawFrame.
    void readPixels(Framebuffer& picture) override { picture = Framebuffer(1, 1); }
    // Stores the frame in the caller's Scene, where it outlives this canvas. A later call replaces
    // the earlier frame, and the visible world has to be set before the call to be recorded with
    // it.
    void drawFrame(const DrawList& frame, Color4) override {
        m_scene.frame = frame;
        m_scene.visibleWorld = m_viewport.visibleWorld;
    }
    // The single draw calls stay empty because the frame arrives whole through drawFrame.
    void drawImage(const std::string&, const Rect&, const Rect&, const AffineTransform&, Color3,
                   unsigned char, bool, bool) override {}
    void fillPolygon(std::span<const Vec2>, const AffineTransform&, Color4) override {}
    void strokePolygon(std::span<const Vec2>, bool, float, const AffineTransform&,
                       Color4) override {}
    void drawText(std::string_view, float, Vec2, const AffineTransform&, Color4) override {}
    void beginStencil(float) override {}
    void endStencil(bool) override {}
    void popClip() override {}

private:
    // Only a reference, so the Scene must live as long as the recorder is installed.
    Scene& m_scene;
    Viewport m_viewport;
};

// Runs a set-up through the script driver and records the frame at its end.
bool record(const testing_support::SceneSetup& setup, Scene& scene) {
    // The process id keeps apart the directories of the child processes, each of which records one
    // screen.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velloran-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    // The appended screenshot command is what brings the frame to the recorder. It is joined
    // straight onto the set-up's script, so that script has to end with a line break, as "wait
    // 8\n" does.
    auto script = desktop::Script::parse(
        setup.script + "screenshot \"" + (dir / "frame.png").string() + "\"\n", error);
    if (!script) {
        std::cerr << setup.name << ": " << error << '\n';
        return false;
    }
    // A fixed clock and a fixed random seed let the game reach the same frame in each run, so the
    // back ends' figures stay comparable between runs.
    engine::Clock::setOverrideMillis(1700000000LL * 1000);
    engine::seedRandom(1);
    // Must be installed before the script runs, because the screenshot command at its end draws
    // into this canvas.
    setScreenshotCanvas(std::make_unique<FrameRecorder>(scene));
    desktop::RunSettings settings;
    settings.dataDirectory = dir;
    settings.clockFollowsGameTime = true;
    settings.level = setup.level;
    desktop::NativeCallbacks callbacks;
    desktop::game::addNativeCallbacks(callbacks);
    desktop::SimulatedHost host(desktop::HostSettings{}, callbacks);
    host.install(engine::HostRegistry::install());
    std::ostringstream out;
    std::ostringstream messages;
    bool ok = false;
    {
        // The inner block ends the runner before its canvas is withdrawn and its data directory
        // deleted.
        desktop::ScriptRunner runner(settings, host, callbacks, out, messages);
        ok = runner.run(*script) == desktop::ScriptRunner::Completed;
    }
    setScreenshotCanvas(nullptr);
    std::filesystem::remove_all(dir);
    if (!ok) {
        std::cerr << setup.name << ": " << messages.str();
    }
    scene.name = setup.name;
    // A script that completes but leaves an empty list counts as a failure too, since there would
    // be nothing to time.
    return ok && !scene.frame.empty();
}

// Straight RGBA pictures of glyphs (white with the coverage as alpha) for the other back
// ends, by code point and pixel size.
const Image& glyphPicture(char32_t codePoint, int pixelSize, int& bearingX, int& bearingY) {
    // Entries are not removed, and a std::map does not move its nodes when it grows. The returned
    // reference therefore stays valid, and the back ends can use the picture's address as a
    // texture key.
    static std::map<std::pair<char32_t, int>, std::pair<Image, std::pair<int, int>>> glyphs;
    auto key = std::make_pair(codePoint, pixelSize);
    auto found = glyphs.find(key);
    if (found == glyphs.end()) {
        const GlyphBitmap& bitmap = Font::instance().glyphBitmap(codePoint, pixelSize);
        std::vector<std::uint8_t> rgba;
        // White with coverage as alpha lets one picture serve all text colours: the draw
        // multiplies it by the colour it needs.
        for (std::uint8_t c : bitmap.coverage) {
            rgba.insert(rgba.end(), {255, 255, 255, c});
        }
        found =
            glyphs
                .emplace(key, std::make_pair(Image(bitmap.width, bitmap.height, std::move(rgba)),
                                             std::make_pair(bitmap.bearingX, bitmap.bearingY)))
                .first;
    }
    bearingX = found->second.second.first;
    bearingY = found->second.second.second;
    return found->second.first;
}

// Calls each glyph of a text line as a picture draw: (picture key, picture, texel-to-pixel).
template <class Draw>
void forEachGlyph(std::string_view utf8, float fontSize, Vec2 baseline,
                  const AffineTransform& toPixels, Draw draw) {
    // Without a usable scale for this size and transform the whole line is left out.
    const std::optional<ScreenText> scale = screenText(fontSize, toPixels);
    if (!scale) {
        return;
    }
    for (const PlacedGlyph& placed : Font::instance().placeLine(decodeUtf8(utf8), fontSize)) {
        int bearingX = 0;
        int bearingY = 0;
        // The line is laid out at fontSize, while the pictures are made at the pixel size that
        // screenText chose; glyphToPixels brings the two together. The same character at two
        // screen sizes thus gives two pictures.
        const Image& picture = glyphPicture(placed.codePoint, scale->pixelSize, bearingX, bearingY);
        // A glyph without a picture, such as a space, has already had its effect on the pen
        // positions and needs no draw.
        if (picture.width() == 0) {
            continue;
        }
        draw(&picture, scale->glyphToPixels(toPixels, baseline, placed.penX, bearingX, bearingY));
    }
}

// SDL2's software renderer on a surface, drawing pictures as textured triangles.
class SdlCanvas final : public Canvas {
public:
    SdlCanvas() {
        // The renderer draws straight into this surface in memory, so no window is needed and no
        // time goes into presenting one.
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    }
    ~SdlCanvas() override {
        // Order matters: textures belong to the renderer and go first, then the renderer, and last
        // the surface it draws on.
        for (auto& [key, texture] : m_textures) {
            SDL_DestroyTexture(texture.texture);
        }
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    void setViewport(const Viewport& viewport) { m_viewport = viewport; }
    void begin() {
        // Clearing uses the renderer's current draw colour, so opaque black is set each time
        // before the clear.
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    // SDL2 may queue draw commands. The flush makes it carry them out inside the timed iteration
    // instead of leaving them for a later one.
    void finish() { SDL_RenderFlush(m_renderer); }

    void drawImage(const std::string& path, const Rect& source, const Rect& destination,
                   const AffineTransform& toWorld, Color3 tint, unsigned char opacity, bool rotated,
                   bool) override {
        const Texture* texture = textureOf(path, nullptr);
        if (texture == nullptr) {
            return;
        }
        const PixelRect texels = sourceTexels(source, texture->width, texture->height);
        if (texels.empty()) {
            return;
        }
        // The product reads from right to left: texel to node, node to world, world to pixel. The
        // tint and the opacity travel together as one colour.
        drawQuad(*texture, texels,
                 m_viewport.worldToPixels() * toWorld * texelToNode(texels, destination, rotated),
                 {tint.r, tint.g, tint.b, opacity});
    }
    void fillPolygon(std::span<const Vec2> points, const AffineTransform& toWorld,
                     Color4 color) override {
        fan(points, m_viewport.worldToPixels() * toWorld, color);
    }
    void strokePolygon(std::span<const Vec2> points, bool closed, float width,
                       const AffineTransform& toWorld, Color4 color) override {
        // A stroke is first turned into outlines, and each of these is filled like a polygon.
        for (const std::vector<Vec2>& contour : strokeContours(points, closed, width)) {
            fan(contour, m_viewport.worldToPixels() * toWorld, color);
        }
    }
    void drawText(std::string_view utf8, float fontSize, Vec2 baseline,
                  const AffineTransform& toWorld, Color4 color) override {
        forEachGlyph(
            utf8, fontSize, baseline, m_viewport.worldToPixels() * toWorld,
            [&](const Image* glyph, const AffineTransform& texelToPixel) {
                const Texture* texture = textureOf({}, glyph);
                drawQuad(*texture, {0, 0, glyph->width(), glyph->height()}, texelToPixel, color);
            });
    }
    void beginStencil(float) override {}
    void endStencil(bool) override {}
    void popClip() override {}

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // Finds or makes the texture of either a glyph picture or a picture file; path counts only
    // when picture is null. The returned pointer stays valid while more textures are added,
    // because std::map keeps its nodes in place.
    const Texture* textureOf(const std::string& path, const Image* picture) {
        // A glyph has no path, so its address serves as the key, and the prefix keeps such keys
        // apart from file paths.
        const std::string key =
            picture != nullptr ? "glyph:" + std::to_string(std::uintptr_t(picture)) : path;
        auto found = m_textures.find(key);
        if (found == m_textures.end()) {
            // Keeps a picture from the cache alive until its pixels have been copied into the
            // texture below.
            std::shared_ptr<const Image> loaded;
            if (picture == nullptr) {
                loaded = ImageCache::instance().image(path);
                picture = loaded.get();
            }
            Texture texture;
            if (picture != nullptr) {
                texture.texture =
                    SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      picture->width(), picture->height());
                // The last argument is the length of a row in bytes: four per pixel, with no
                // padding between rows.
                SDL_UpdateTexture(texture.texture, nullptr, picture->pixels().data(),
                                  picture->width() * 4);
                SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_BLEND);
                // Linear filtering matches the bilinear filter of the pixman back end, so the two
                // do comparable work per pixel.
                SDL_SetTextureScaleMode(texture.texture, SDL_ScaleModeLinear);
                texture.width = picture->width();
                texture.height = picture->height();
            }
            // A picture that could not be loaded is stored as well, with a null texture, so it is
            // not looked for again in each frame.
            found = m_textures.emplace(key, texture).first;
        }
        return found->second.texture != nullptr ? &found->second : nullptr;
    }

    void drawQuad(const Texture& texture, const PixelRect& texels,
                  const AffineTransform& texelToPixel, Color4 color) {
        SDL_Vertex corners[4];
        const Vec2 texelCorners[4] = {{float(texels.x0), float(texels.y0)},
                                      {float(texels.x1), float(texels.y0)},
                                      {float(texels.x1), float(texels.y1)},
                                      {float(texels.x0), float(texels.y1)}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = texelToPixel.apply(texelCorners[i]);
            // SDL wants texture coordinates as fractions of the whole texture: texel 256 of a
            // texture 1024 wide becomes 0.25.
            corners[i] = {{p.x, p.y},
                          {color.r, color.g, color.b, color.a},
                          {texelCorners[i].x / float(texture.width),
                           texelCorners[i].y / float(texture.height)}};
        }
        // Two triangles that share the diagonal from corner 0 to corner 2 make up the quad.
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(m_renderer, texture.texture, corners, 4, indices, 6);
    }

    // Fills an outline with triangles that all start at the first point, which is right for convex
    // shapes.
    void fan(std::span<const Vec2> points, const AffineTransform& toPixels, Color4 color) {
        std::vector<SDL_Vertex> vertices;
        for (Vec2 p : points) {
            const Vec2 q = toPixels.apply(p);
            vertices.push_back({{q.x, q.y}, {color.r, color.g, color.b, color.a}, {0, 0}});
        }
        std::vector<int> indices;
        // Five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4). Writing i + 1 < size instead of i <
        // size - 1 avoids an unsigned wrap for an empty list, and fewer than three points give no
        // triangle.
        for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
            indices.insert(indices.end(), {0, int(i), int(i + 1)});
        }
        // Geometry without a texture takes its blending from the renderer's draw state, so
        // translucent polygons need the mode set here.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(m_renderer, nullptr, vertices.data(), int(vertices.size()),
                           indices.data(), int(indices.size()));
    }

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    Viewport m_viewport;
    std::map<std::string, Texture> m_textures;
};

// pixman: each picture composited through its affine map with bilinear filtering.
class PixmanCanvas final : public Canvas {
public:
    PixmanCanvas() : m_pixels(std::size_t(kWidth) * kHeight) {
        // pixman draws directly into m_pixels and does not copy it, so the vector must not be
        // resized while m_target exists.
        m_target =
            pixman_image_create_bits(PIXMAN_a8b8g8r8, kWidth, kHeight, m_pixels.data(), kWidth * 4);
    }
    ~PixmanCanvas() override {
        for (auto& [key, texture] : m_textures) {
            pixman_image_unref(texture.image);
        }
        pixman_image_unref(m_target);
    }
    void setViewport(const Viewport& viewport) { m_viewport = viewport; }
    // Opaque black in this format, where alpha is the highest byte; it matches the colour the SDL
    // back end clears to.
    void begin() { std::fill(m_pixels.begin(), m_pixels.end(), 0xFF000000u); }

    void drawImage(const std::string& path, const Rect& source, const Rect& destination,
                   const AffineTransform& toWorld, Color3 tint, unsigned char opacity, bool rotated,
                   bool) override {
        Texture* texture = textureOf(path, nullptr);
        if (texture == nullptr) {
            return;
        }
        const PixelRect texels = sourceTexels(source, texture->width, texture->height);
        if (texels.empty()) {
            return;
        }
        composite(*texture, texels,
                  m_viewport.worldToPixels() * toWorld * texelToNode(texels, destination, rotated),
                  {tint.r, tint.g, tint.b, opacity});
    }
    void fillPolygon(std::span<const Vec2> points, const AffineTransform& toWorld,
                     Color4 color) override {
        fan(points, m_viewport.worldToPixels() * toWorld, color);
    }
    void strokePolygon(std::span<const Vec2> points, bool closed, float width,
                       const AffineTransform& toWorld, Color4 color) override {
        for (const std::vector<Vec2>& contour : strokeContours(points, closed, width)) {
            fan(contour, m_viewport.worldToPixels() * toWorld, color);
        }
    }
    void drawText(std::string_view utf8, float fontSize, Vec2 baseline,
                  const AffineTransform& toWorld, Color4 color) override {
        forEachGlyph(
            utf8, fontSize, baseline, m_viewport.worldToPixels() * toWorld,
            [&](const Image* glyph, const AffineTransform& texelToPixel) {
                Texture* texture = textureOf({}, glyph);
                composite(*texture, {0, 0, glyph->width(), glyph->height()}, texelToPixel, color);
            });
    }
    void beginStencil(float) override {}
    void endStencil(bool) override {}
    void popClip() override {}

private:
    struct Texture {
        // The image below refers to this buffer without owning it, so the buffer must neither be
        // resized nor freed before the image is released.
        std::vector<std::uint32_t> words; // premultiplied
        pixman_image_t* image = nullptr;
        int width = 0;
        int height = 0;
    };

    // Converts to pixman's 16.16 fixed point, where 1.5 becomes 98304. Whole parts beyond about
    // 32767 do not fit.
    static pixman_fixed_t fixed(float v) { return pixman_double_to_fixed(double(v)); }

    Texture* textureOf(const std::string& path, const Image* picture) {
        const std::string key =
            picture != nullptr ? "glyph:" + std::to_string(std::uintptr_t(picture)) : path;
        auto found = m_textures.find(key);
        if (found == m_textures.end()) {
            std::shared_ptr<const Image> loaded;
            if (picture == nullptr) {
                loaded = ImageCache::instance().image(path);
                picture = loaded.get();
            }
            Texture texture;
            if (picture != nullptr) {
                texture.width = picture->width();
                texture.height = picture->height();
                texture.words.resize(std::size_t(texture.width) * texture.height);
                // The cached picture has straight alpha, but pixman's OVER operator expects
                // colours already multiplied by alpha, so the conversion is done once here instead
                // of in each draw.
                for (std::size_t i = 0; i < texture.words.size(); ++i) {
                    const std::uint8_t* p = &picture->pixels()[i * 4];
                    texture.words[i] = Framebuffer::premultiply(p[0], p[1], p[2], p[3]);
                }
                texture.image =
                    pixman_image_create_bits(PIXMAN_a8b8g8r8, texture.width, texture.height,
                                             texture.words.data(), texture.width * 4);
            }
            // Moving the texture hands over the vector's heap buffer unchanged, so the pointer
            // inside the pixman image stays valid; a copy would leave it pointing at the old
            // buffer.
            found = m_textures.emplace(key, std::move(texture)).first;
        }
        return found->second.image != nullptr ? &found->second : nullptr;
    }

    // Draws one frame of a texture through an affine map, in four steps: wrap the frame as an
    // image, give it the pixel-to-texel transform, build a mask for colour and opacity, and
    // composite the box it covers on the target.
    void composite(Texture& texture, const PixelRect& texels, const AffineTransform& texelToPixel,
                   Color4 color) {
        // A determinant near zero means the picture is squeezed to a line or a point. It covers no
        // area, and the map could not be inverted below.
        if (std::fabs(texelToPixel.a * texelToPixel.d - texelToPixel.b * texelToPixel.c) < 1e-9f) {
            return;
        }
        // The frame as an image of its own, so that filtering stays inside it.
        pixman_image_t* frame = pixman_image_create_bits(
            PIXMAN_a8b8g8r8, texels.x1 - texels.x0, texels.y1 - texels.y0,
            texture.words.data() + std::size_t(texels.y0) * texture.width + texels.x0,
            texture.width * 4);
        // pixman asks for each target pixel which source texel to read, hence the inverse. The
        // shift then counts from the frame's corner: for a frame at texel (64, 32) drawn unscaled
        // with that corner at pixel (100, 200), pixel (110, 205) gives texel (74, 37) and frame
        // position (10, 5).
        const AffineTransform m =
            AffineTransform{1, 0, 0, 1, -float(texels.x0), -float(texels.y0)} *
            texelToPixel.inverted();
        // Each row computes one source coordinate, so x takes a, c and tx, and y takes b, d and
        // ty.
        pixman_transform_t transform = {{{fixed(m.a), fixed(m.c), fixed(m.tx)},
                                         {fixed(m.b), fixed(m.d), fixed(m.ty)},
                                         {0, 0, pixman_fixed_1}}};
        pixman_image_set_transform(frame, &transform);
        pixman_image_set_filter(frame, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Beyond the frame's edge the source counts as transparent, so the edges blend out instead
        // of repeating the picture.
        pixman_image_set_repeat(frame, PIXMAN_REPEAT_NONE);
        const bool tinted = color.r != 255 || color.g != 255 || color.b != 255;
        pixman_image_t* mask = nullptr;
        // With plain white at full opacity the mask would change nothing, so it is left out and
        // pixman has one multiplication less to do.
        if (tinted || color.a != 255) {
            auto channel = [&](std::uint8_t c) {
                // Multiplies the channel by the opacity and widens it from 8 to 16 bits; 257 maps
                // 255 exactly to 65535. A channel of 128 at opacity 128 gives 64, then 16448.
                return std::uint16_t((unsigned(c) * color.a / 255) * 257);
            };
            const pixman_color_t modulation{channel(color.r), channel(color.g), channel(color.b),
                                            std::uint16_t(color.a * 257)};
            mask = pixman_image_create_solid_fill(&modulation);
            // A tint has to scale red, green and blue separately, which pixman does only with
            // component alpha. For opacity alone the mask's single alpha is enough.
            pixman_image_set_component_alpha(mask, tinted ? 1 : 0);
        }
        // The upright box around the transformed frame. A turned picture does not fill it, and the
        // pixels outside the frame read as transparent.
        const Rect covered =
            texelToPixel.apply(Rect{float(texels.x0), float(texels.y0),
                                    float(texels.x1 - texels.x0), float(texels.y1 - texels.y0)});
        // Rounds outwards so that partly covered edge pixels are kept, then clips to the target: a
        // box from -3.4 to 96.2 gives the columns 0 up to, but not including, 97.
        const int x0 = std::max(0, int(std::floor(covered.minX())));
        const int y0 = std::max(0, int(std::floor(covered.minY())));
        const int x1 = std::min(kWidth, int(std::ceil(covered.maxX())));
        const int y1 = std::min(kHeight, int(std::ceil(covered.maxY())));
        if (x0 < x1 && y0 < y1) {
            // x0 and y0 are given as the source position as well as the target position, because
            // the transform expects pixels of the whole target and not offsets within the clipped
            // box.
            pixman_image_composite32(PIXMAN_OP_OVER, frame, mask, m_target, x0, y0, 0, 0, x0, y0,
                                     x1 - x0, y1 - y0);
        }
        if (mask != nullptr) {
            pixman_image_unref(mask);
        }
        // Releases only the wrapper made for this draw; the texels belong to the texture and are
        // used again.
        pixman_image_unref(frame);
    }

    // Fills an outline with a fan of triangles from its first point, as the SDL back end does, so
    // both fill the same shapes.
    void fan(std::span<const Vec2> points, const AffineTransform& toPixels, Color4 color) {
        std::vector<pixman_triangle_t> triangles;
        auto point = [&](Vec2 p) {
            const Vec2 q = toPixels.apply(p);
            return pixman_point_fixed_t{fixed(q.x), fixed(q.y)};
        };
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            triangles.push_back({point(points[0]), point(points[i]), point(points[i + 1])});
        }
        // pixman colours are 16 bits a channel and already multiplied by alpha, hence the same
        // conversion as for the mask in composite.
        const auto channel = [&](std::uint8_t c) {
            return std::uint16_t((unsigned(c) * color.a / 255) * 257);
        };
        const pixman_color_t fill{channel(color.r), channel(color.g), channel(color.b),
                                  std::uint16_t(color.a * 257)};
        pixman_image_t* solid = pixman_image_create_solid_fill(&fill);
        // The triangles go through an 8-bit coverage mask, which gives them smooth edges.
        pixman_composite_triangles(PIXMAN_OP_OVER, solid, m_target, PIXMAN_a8, 0, 0, 0, 0,
                                   int(triangles.size()), triangles.data());
        pixman_image_unref(solid);
    }

    std::vector<std::uint32_t> m_pixels;
    pixman_image_t* m_target = nullptr;
    Viewport m_viewport;
    std::map<std::string, Texture> m_textures;
};

// The viewport for the SDL and pixman canvases, built from the recorded world and the common pixel
// size so that both place the list alike.
Viewport viewportOf(const Scene& scene) {
    Viewport viewport;
    viewport.visibleWorld = scene.visibleWorld;
    viewport.pixelWidth = kWidth;
    viewport.pixelHeight = kHeight;
    return viewport;
}

void BM_Ours(benchmark::State& state, const Scene* scene) {
    RasterCanvas canvas(kWidth, kHeight);
    canvas.setVisibleWorld(scene->visibleWorld);
    // An untimed first draw, so that loading pictures does not count towards the loop.
    canvas.drawFrame(scene->frame);
    for (auto _ : state) {
        canvas.drawFrame(scene->frame);
        benchmark::DoNotOptimize(canvas.framebuffer().data());
        benchmark::ClobberMemory();
    }
    state.counters["calls"] = double(scene->frame.size());
}

// Every call drawn whole, nothing left out for being hidden: how the renderer drew before.
void BM_OursEveryCall(benchmark::State& state, const Scene* scene) {
    RasterCanvas canvas(kWidth, kHeight);
    canvas.setVisibleWorld(scene->visibleWorld);
    for (auto _ : state) {
        canvas.beginFrame();
        // Hands the list over call by call, whereas drawFrame in BM_Ours receives it whole and can
        // see which calls later ones hide.
        scene->frame.replay(canvas);
        benchmark::DoNotOptimize(canvas.framebuffer().data());
        benchmark::ClobberMemory();
    }
}

void BM_Sdl(benchmark::State& state, const Scene* scene) {
    SdlCanvas canvas;
    canvas.setViewport(viewportOf(*scene));
    canvas.begin();
    // This first pass outside the loop creates the textures and glyph pictures, which the canvas
    // then keeps for the timed passes.
    scene->frame.replay(canvas);
    for (auto _ : state) {
        canvas.begin();
        scene->frame.replay(canvas);
        canvas.finish();
        benchmark::ClobberMemory();
    }
}

void BM_Pixman(benchmark::State& state, const Scene* scene) {
    PixmanCanvas canvas;
    canvas.setViewport(viewportOf(*scene));
    canvas.begin();
    scene->frame.replay(canvas);
    for (auto _ : state) {
        // Clearing is part of the timed work, as it is for the SDL back end. No flush follows,
        // because pixman has finished drawing when its calls return.
        canvas.begin();
        scene->frame.replay(canvas);
        benchmark::ClobberMemory();
    }
}

// Writes 1080 x 1920 x 4 = 8,294,400 bytes per iteration. The unused scene parameter keeps the
// signature equal to the others, so that one table can hold all back ends.
void BM_Memset(benchmark::State& state, const Scene*) {
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    for (auto _ : state) {
        std::memset(pixels.data(), 0, pixels.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}

// Keeps each run's time per iteration by name, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as mean and deviation.
            // Only the median is let through; it is reported after the single runs and so replaces
            // their time under the same name.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            // Time per iteration in the benchmark's unit (milliseconds).
            milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> milliseconds;
};

// Records one screen and times every back end on it; in a process of its own, so that
// each screen is reached from a fresh start of the game.
int benchmarkScreen(const testing_support::SceneSetup& setup) {
    // The registered benchmarks keep a pointer to this local. That holds because they are run
    // before the function returns.
    Scene scene;
    if (!record(setup, scene)) {
        std::cerr << "the frame of \"" << setup.name << "\" was not recorded\n";
        return 1;
    }
    // Drives both the registration and the table printed at the end, so a new back end needs just
    // one entry here. The names "ours" and "memset" are looked up again below as the bases of the
    // ratios.
    const std::vector<std::pair<const char*, void (*)(benchmark::State&, const Scene*)>> backEnds =
        {{"ours", BM_Ours},
         {"ours-all", BM_OursEveryCall},
         {"sdl2", BM_Sdl},
         {"pixman", BM_Pixman},
         {"memset", BM_Memset}};
    for (const auto& [backEnd, function] : backEnds) {
        benchmark::RegisterBenchmark((scene.name + "/" + backEnd).c_str(), function, &scene)
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Looking up a back end that did not run, for instance because of a benchmark filter, gives 0.
    // The ratios test for that and print 0 instead of dividing by it.
    const double ours = reporter.milliseconds[scene.name + "/ours"];
    const double floor = reporter.milliseconds[scene.name + "/memset"];
    std::cout << "\n"
              << scene.name << " (" << scene.frame.size()
              << " calls), ms per frame at 1080 x 1920:\n";
    for (const auto& [backEnd, function] : backEnds) {
        const double ms = reporter.milliseconds[scene.name + "/" + backEnd];
        std::cout << "  " << std::left << std::setw(8) << backEnd << std::right << std::fixed
                  << std::setprecision(2) << std::setw(8) << ms << " ms  " << std::setw(6)
                  << (ours > 0 ? ms / ours : 0) << " x ours  " << std::setw(7)
                  << (floor > 0 ? ms / floor : 0) << " x memset\n";
    }
    // The flush is needed, because the child process leaves through std::_Exit, which does not
    // write out buffered output.
    std::cout << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Read before the first fork, so that each child inherits the benchmark options from the
    // command line.
    benchmark::Initialize(&argc, argv);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Three of the screens are picked by their position in the shared list, so reordering that
    // list changes what is measured here.
    const std::vector<testing_support::SceneSetup> setups = {
        {"deal of the largest level", 10042, "wait 8\n"},
        testing_support::sceneSetups()[9],  // card play idle
        testing_support::sceneSetups()[3],  // map
        testing_support::sceneSetups()[12], // win dialog with fireworks
    };
    int status = 0;
    for (const testing_support::SceneSetup& setup : setups) {
        // Text still in the buffer would be copied into the child by fork and printed twice.
        std::cout.flush();
        const pid_t child = fork();
        if (child == 0) {
            // Leaves without running static destructors or exit handlers, which the child has
            // inherited from the parent.
            std::_Exit(benchmarkScreen(setup));
        }
        int childStatus = 1;
        // A failed fork is caught before waitpid is tried, and a child ended by a signal also
        // gives a non-zero status. Waiting here runs the screens one after another, so they do not
        // compete for the processor, and a failed screen does not stop the ones after it.
        if (child < 0 || waitpid(child, &childStatus, 0) != child || childStatus != 0) {
            status = 1;
        }
    }
    return status;
}
