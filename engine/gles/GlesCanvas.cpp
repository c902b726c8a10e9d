/*
 * Draws images, polygons, strokes and text with OpenGL ES 2 by turning them into textured quads in
 * pixel coordinates. A draw call builds a Quad, hands the state it needs to use() and appends it
 * with addQuad(); flush() sends the collected quads as one indexed draw. Clips are levels in the
 * stencil buffer, tracked by m_depth and m_clips, and drawState() makes each draw obey them. A
 * frame starts with beginFrame() or drawChanges() and ends with present(), which copies the kept
 * picture to the surface where the surface does not keep its own.
 */
#include "engine/gles/GlesCanvas.h"

#include "engine/base/Log.h"
#include "engine/gles/EglOffscreen.h"
#include "engine/render/Damage.h"
#include "engine/render/DrawList.h"
#include "engine/render/Occlusion.h"
#include "engine/render/PictureMapping.h"
#include "engine/render/PolygonRasterizer.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// The premultiplied multiplier of a straight colour and an opacity.
void multiplier(Color3 tint, unsigned char opacity, float out[4]) {
    // Colours are scaled by alpha here because startFrame() sets blending for premultiplied
    // colour. Red 255 at opacity 51 gives a = 0.2 and out[0] = 0.2.
    const float a = float(opacity) / 255.0f;
    out[0] = float(tint.r) / 255.0f * a;
    out[1] = float(tint.g) / 255.0f * a;
    out[2] = float(tint.b) / 255.0f * a;
    out[3] = a;
}

// Pixels per texel across the sides of constant u (first) and of constant v (second), from
// the map of pixels to texels; as the software renderer measures them.
std::pair<float, float> pixelsPerTexel(const AffineTransform& pixelToTexel) {
    // The hypotenuse is how many texels u changes per pixel across its sides, so its inverse is
    // pixels per texel: a picture drawn at double size has a = 0.5 and c = 0, which gives 2. The
    // floor of 1e-6 avoids a division by zero.
    return {1.0f / std::max(std::hypot(pixelToTexel.a, pixelToTexel.c), 1e-6f),
            1.0f / std::max(std::hypot(pixelToTexel.b, pixelToTexel.d), 1e-6f)};
}

// Whether four points are the corners of a rectangle along the axes, in order.
bool isAxisAlignedRectangle(std::span<const Vec2> p) {
    if (p.size() != 4) {
        return false;
    }
    // Compared exactly and for either direction of the first side. A rectangle turned by a small
    // angle fails both tests and is filled through the coverage texture instead.
    const bool firstHorizontal =
        p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    const bool firstVertical =
        p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    return firstHorizontal || firstVertical;
}

// A multiple of 4, so a full batch holds 16383 whole quads and its highest index, 65531, fits in a
// GLushort.
constexpr std::size_t kMostVertices = 65532; // 16-bit indices

} // namespace

std::unique_ptr<GlesCanvas> GlesCanvas::create(std::unique_ptr<GlesSurface> surface, int pixelWidth,
                                               int pixelHeight, std::string& error) {
    if (!surface) {
        error = "no GL surface";
        return nullptr;
    }
    // The constructor already creates textures and buffers, so the context has to be current
    // before it runs.
    surface->bind();
    std::unique_ptr<GlesCanvas> canvas(new GlesCanvas(std::move(surface), pixelWidth, pixelHeight));
    if (!canvas->m_picture.build(GlesProgram::Form::Picture, error) ||
        !canvas->m_stencilWriter.build(GlesProgram::Form::Stencil, error)) {
        return nullptr;
    }
    // Clip levels use the lower half of an 8-bit stencil and inverted clips the upper half, so
    // fewer bits would mix them up.
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (stencilBits < 8) {
        error =
            "the GL surface has " + std::to_string(stencilBits) + " stencil bits; clipping needs 8";
        return nullptr;
    }
    return canvas;
}

std::unique_ptr<GlesCanvas> GlesCanvas::createOffscreen(int pixelWidth, int pixelHeight,
                                                        std::string& error) {
    std::unique_ptr<EglOffscreen> surface = EglOffscreen::open(error);
    if (!surface) {
        return nullptr;
    }
    return create(std::move(surface), pixelWidth, pixelHeight, error);
}

GlesCanvas::GlesCanvas(std::unique_ptr<GlesSurface> surface, int pixelWidth, int pixelHeight)
    : m_surface(std::move(surface)) {
    // drawChanges() repaints parts of the last picture and needs the rest intact. Where the
    // surface gives no such promise, drawing goes to this buffer and present() copies it over.
    if (!m_surface->keepsPicture()) {
        m_kept = std::make_unique<GlesPictureBuffer>();
    }
    const std::uint32_t white = 0xFFFFFFFFu;
    m_white = GlesTextureCache::upload(1, 1, &white);
    // Apart from m_white, because fillCovered() replaces this texture's size and contents.
    m_covered = GlesTextureCache::upload(1, 1, &white);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    // Until setVisibleWorld() is called, one world unit is one pixel.
    m_viewport.visibleWorld =
        Rect{0, 0, float(std::max(pixelWidth, 0)), float(std::max(pixelHeight, 0))};
    resize(pixelWidth, pixelHeight);
}

GlesCanvas::~GlesCanvas() {
    // The GL objects below must be freed while their context is current, so they are released here
    // by hand and not left to the members' destructors.
    m_surface->bind();
    m_kept.reset();
    glDeleteTextures(1, &m_white);
    glDeleteTextures(1, &m_covered);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    m_textures.clear();
    m_glyphs.clear();
}

std::string GlesCanvas::driverName() {
    // glGetString needs a current context and gives null without one.
    m_surface->bind();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name != nullptr ? name : "an unnamed driver";
}

void GlesCanvas::resize(int pixelWidth, int pixelHeight) {
    // Negative sizes become 0, at which the draw calls return early.
    m_width = std::max(pixelWidth, 0);
    m_height = std::max(pixelHeight, 0);
    m_viewport.pixelWidth = m_width;
    m_viewport.pixelHeight = m_height;
    m_surface->bind();
    // Computed ahead of the condition below, so both buffers are resized even if one of them
    // fails.
    const bool kept = !m_kept || m_kept->resize(m_width, m_height);
    if (!m_surface->resize(m_width, m_height) || !kept) {
        logError("render", "the GL surface cannot take " + std::to_string(m_width) + " x " +
                               std::to_string(m_height) + " pixels");
    }
}

void GlesCanvas::setVisibleWorld(const Rect& visibleWorld) {
    // Affects later draws only; quads already batched hold pixel positions.
    m_viewport.visibleWorld = visibleWorld;
}

void GlesCanvas::bindTarget() {
    // The surface comes first even when m_kept is the real target, as binding it is what makes the
    // context current.
    m_surface->bind();
    if (m_kept) {
        m_kept->bind();
    }
}

void GlesCanvas::beginFrame(Color4 clearColor) {
    flush(); // the last frame's draws still batched
    bindTarget();
    // glClear obeys the scissor, so one left on by drawChanges() would confine the clear to its
    // area.
    glDisable(GL_SCISSOR_TEST);
    startFrame(clearColor);
}

std::vector<PixelRect> GlesCanvas::drawChanges(const DrawList& frame, const DrawList& shown,
                                               Color4 clearColor) {
    // The target must still hold the picture of `shown`, because pixels outside the returned areas
    // are not repainted.
    const std::vector<PixelRect> changed = changedAreas(frame, shown, m_viewport);
    if (changed.empty()) {
        return {};
    }
    const std::size_t first = firstUnhiddenCommand(frame, m_viewport);
    flush(); // the last frame's draws, unscissored
    bindTarget();
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& area : changed) {
        // Quads are clipped by the scissor in force when they are sent, so the previous area's go
        // out before it moves. For a height of 600, an area of rows 100 to 150 gets the scissor y
        // 600 - 150 = 450 and height 50. The last area's quads stay batched until a later flush,
        // with its scissor still set.
        flush();
        // GL counts rows from the bottom.
        glScissor(targetOriginX() + area.x0, targetOriginY() + m_height - area.y1,
                  area.x1 - area.x0, area.y1 - area.y0);
        startFrame(clearColor);
        frame.replay(*this, first);
    }
    return changed;
}

void GlesCanvas::present() {
    // Must come before the surface is bound, since the batched quads belong in the kept picture.
    flush();
    if (!m_kept) {
        return;
    }
    m_surface->bind();
    glDisable(GL_SCISSOR_TEST);
    // The copy replaces the surface's pixels; blending would let its old contents show through
    // where the picture is not opaque.
    glDisable(GL_BLEND);
    glViewport(m_surface->originX(), m_surface->originY(), m_width, m_height);
    // The kept picture's rows run from the bottom, as the window's do: texel row v shows
    // on pixel row height - v.
    State copy;
    copy.texture = m_kept->texture();
    copy.textureWidth = m_width;
    copy.textureHeight = m_height;
    use(copy);
    Quad whole;
    whole.texelToPixel = {1, 0, 0, -1, 0, float(m_height)};
    whole.u1 = float(m_width);
    whole.v1 = float(m_height);
    const float white[4] = {1, 1, 1, 1};
    addQuad(whole, white);
    flush();
    glEnable(GL_BLEND);
    // The batch is empty here, so the state can be reset without affecting a waiting quad.
    m_state = State{};
}

void GlesCanvas::startFrame(Color4 clearColor) {
    // Batched quads are dropped, not drawn, so callers flush first. The clips start afresh too, as
    // each replay in drawChanges() sets up its own.
    m_vertices.clear();
    m_indices.clear();
    m_clips.clear();
    m_depth = 0;
    m_writing = false;
    m_batches = 0;
    m_state = State{};
    glViewport(targetOriginX(), targetOriginY(), m_width, m_height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    // For premultiplied colour: the source is added as it is and the destination is scaled by 1 -
    // alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // glClear obeys the colour and stencil masks, and a stencil draw may have left colour writing
    // off, so both masks are opened before the clear.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    const float a = float(clearColor.a) / 255.0f;
    // Premultiplied like everything else in the target.
    glClearColor(float(clearColor.r) / 255.0f * a, float(clearColor.g) / 255.0f * a,
                 float(clearColor.b) / 255.0f * a, a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    for (GLuint attribute = 0; attribute < GlesProgram::AttributeCount; ++attribute) {
        glEnableVertexAttribArray(attribute);
    }
}

void GlesCanvas::readPixels(Framebuffer& picture) {
    // Sends the waiting quads to the target they were meant for, so that the picture read is
    // complete.
    flush();
    bindTarget();
    picture = Framebuffer(m_width, m_height);
    if (picture.empty()) {
        return;
    }
    std::vector<std::uint32_t> rows(std::size_t(m_width) * m_height);
    // Pixels take 4 bytes, so rows come without padding and can be read as one block of m_width *
    // m_height values.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(targetOriginX(), targetOriginY(), m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE,
                 rows.data());
    // GL counts rows from the bottom.
    for (int y = 0; y < m_height; ++y) {
        // With a height of 3, picture row 0 is copied from GL row 2 and row 2 from GL row 0.
        const std::uint32_t* from = rows.data() + std::size_t(m_height - 1 - y) * m_width;
        std::copy(from, from + m_width, picture.row(y));
    }
}

GlesCanvas::State GlesCanvas::drawState(GLuint texture, int width, int height) const {
    State state;
    state.texture = texture;
    state.textureWidth = width;
    state.textureHeight = height;
    // While a stencil is being written, draws change the stencil and leave the colours alone. The
    // test wants exactly m_depth, so a pixel that one shape has raised to m_depth + 1 fails it for
    // the next, and overlapping shapes raise a pixel once.
    if (m_writing) {
        // Raises the shown level by one under the stencil's shapes.
        state.writesColor = false;
        state.stencilForm = true;
        state.threshold = m_writeThreshold;
        state.stencilTest = true;
        state.func = GL_EQUAL;
        state.ref = m_depth;
        state.pass = GL_INCR;
    } else if (m_depth > 0) {
        // Shows the draw only on pixels inside every open clip, as those alone hold m_depth. With
        // no clip the test stays off.
        state.stencilTest = true;
        state.func = GL_EQUAL;
        state.ref = m_depth;
    }
    return state;
}

void GlesCanvas::use(const State& state) {
    // Draws with equal state share a batch. A change sends the waiting quads first, which keeps
    // the drawing order and gives them the state they were added under. Call this before
    // addQuad().
    if (!(state == m_state)) {
        flush();
        m_state = state;
    }
}

void GlesCanvas::applyState(const State& state) {
    const GlesProgram& program = state.stencilForm ? m_stencilWriter : m_picture;
    // Set in full for each batch, so code that binds textures or changes masks between batches
    // need not restore them.
    program.use();
    program.setViewport(float(m_width), float(m_height));
    program.setTextureSize(float(state.textureWidth), float(state.textureHeight));
    program.setThreshold(state.threshold);
    glBindTexture(GL_TEXTURE_2D, state.texture);
    const GLboolean color = state.writesColor ? GL_TRUE : GL_FALSE;
    glColorMask(color, color, color, color);
    if (state.stencilTest) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(state.func, state.ref, 0xFF);
        // Pixels that fail the test keep their value; state.pass acts on those that pass.
        glStencilOp(GL_KEEP, GL_KEEP, state.pass);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

void GlesCanvas::flush() {
    // An empty batch leaves GL untouched, so extra flushes cost almost nothing.
    if (m_indices.empty()) {
        m_vertices.clear();
        return;
    }
    applyState(m_state);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Giving the buffer new storage for each batch lets the driver avoid waiting for an earlier
    // draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_indices.size() * sizeof(GLushort)),
                 m_indices.data(), GL_STREAM_DRAW);
    // With a buffer bound, GL takes the pointer arguments as byte offsets into it; the nullptr in
    // glDrawElements is likewise offset 0 of the index buffer.
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    const auto stride = GLsizei(sizeof(Vertex));
    glVertexAttribPointer(GlesProgram::Position, 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Vertex, x)));
    glVertexAttribPointer(GlesProgram::Texel, 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Vertex, u)));
    glVertexAttribPointer(GlesProgram::Color, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Vertex, r)));
    glVertexAttribPointer(GlesProgram::Region, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Vertex, rx0)));
    glVertexAttribPointer(GlesProgram::Edge, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Vertex, perU)));
    glDrawElements(GL_TRIANGLES, GLsizei(m_indices.size()), GL_UNSIGNED_SHORT, nullptr);
    ++m_batches;
    m_vertices.clear();
    m_indices.clear();
}

void GlesCanvas::addQuad(const Quad& quad, const float color[4]) {
    // m_state is untouched by the flush, so the quad continues in a new batch under the same
    // state.
    if (m_vertices.size() + 4 > kMostVertices) {
        flush();
    }
    // Beyond the fading sides by half a pixel, where the anti-aliased fade ends.
    const float reachU = quad.perU > 0 ? 0.5f / quad.perU : 0;
    const float reachV = quad.perV > 0 ? 0.5f / quad.perV : 0;
    // At 2 pixels per texel the half pixel is 0.25 texel, so a quad from 10 to 20 that fades on
    // both sides is drawn from 9.75 to 20.25.
    const float u0 = quad.u0 - (quad.fadeU0 ? reachU : 0);
    const float u1 = quad.u1 + (quad.fadeU1 ? reachU : 0);
    const float v0 = quad.v0 - (quad.fadeV0 ? reachV : 0);
    const float v1 = quad.v1 + (quad.fadeV1 ? reachV : 0);
    // A hard side's region lies far enough out that the fade is full up to it; sampling
    // there may reach the next part's texels, which continue the same picture.
    const float farU = quad.perU > 0 ? 1 + 1 / quad.perU : 0;
    // One texel plus one pixel, measured in texels: at 2 pixels per texel a hard side at 10 gets
    // its region bound at 8.5, while the quad itself still ends at 10.
    const float farV = quad.perV > 0 ? 1 + 1 / quad.perV : 0;
    const float r0 = quad.u0 - (quad.fadeU0 ? 0 : farU);
    const float r1 = quad.u1 + (quad.fadeU1 ? 0 : farU);
    const float s0 = quad.v0 - (quad.fadeV0 ? 0 : farV);
    const float s1 = quad.v1 + (quad.fadeV1 ? 0 : farV);
    // Read after the possible flush above, which restarts the numbering at 0.
    const auto base = GLushort(m_vertices.size());
    // Each corner carries its own texel position but the same region and scale, so those stay
    // constant over the quad while the position is interpolated.
    for (Vec2 texel : {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}}) {
        const Vec2 p = quad.texelToPixel.apply(texel);
        m_vertices.push_back({p.x, p.y, texel.x, texel.y, color[0], color[1], color[2], color[3],
                              r0, s0, r1, s1, quad.perU, quad.perV, quad.grey});
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        m_indices.push_back(GLushort(base + i));
    }
}

void GlesCanvas::drawImage(const std::string& imagePath, const Rect& sourcePixels,
                           const Rect& destination, const AffineTransform& toWorld, Color3 tint,
                           unsigned char opacity, bool rotated, bool greyscale) {
    drawImagePart(imagePath, sourcePixels, destination, toWorld, tint, opacity, rotated, greyscale,
                  {});
}

void GlesCanvas::drawImagePart(const std::string& imagePath, const Rect& sourcePixels,
                               const Rect& destination, const AffineTransform& toWorld, Color3 tint,
                               unsigned char opacity, bool rotated, bool greyscale,
                               PartEdges edges) {
    if (opacity == 0 || m_width == 0 || m_height == 0) {
        return;
    }
    const GlesTextureCache::Entry* texture = m_textures.texture(imagePath);
    if (texture == nullptr) {
        return;
    }
    const PixelRect texels = sourceTexels(sourcePixels, texture->width, texture->height);
    if (texels.empty() || destination.size.width <= 0 || destination.size.height <= 0) {
        return;
    }
    Quad quad;
    // Read from right to left: texels to the node's space, then to the world, then to pixels.
    quad.texelToPixel =
        m_viewport.worldToPixels() * toWorld * texelToNode(texels, destination, rotated);
    const AffineTransform& m = quad.texelToPixel;
    // A picture squeezed to a line or a point covers nothing, and the inverse needed below would
    // be useless.
    if (std::fabs(m.a * m.d - m.b * m.c) < kDegenerateDeterminant) {
        return;
    }
    quad.u0 = float(texels.x0);
    quad.v0 = float(texels.y0);
    quad.u1 = float(texels.x1);
    quad.v1 = float(texels.y1);
    std::tie(quad.perU, quad.perV) = pixelsPerTexel(m.inverted());
    quad.grey = greyscale ? 1.0f : 0.0f;
    // Texel sides: v runs down the picture; a turned frame's rows run down its columns.
    if (rotated) {
        // In a turned frame u runs from the part's bottom to its top and v from its left to its
        // right, so the edge flags change places with the axes.
        quad.fadeU0 = edges.bottom;
        quad.fadeU1 = edges.top;
        quad.fadeV0 = edges.left;
        quad.fadeV1 = edges.right;
    } else {
        quad.fadeU0 = edges.left;
        quad.fadeU1 = edges.right;
        quad.fadeV0 = edges.top;
        quad.fadeV1 = edges.bottom;
    }
    float color[4];
    multiplier(tint, opacity, color);
    use(drawState(texture->texture, texture->width, texture->height));
    addQuad(quad, color);
}

void GlesCanvas::fillPolygon(std::span<const Vec2> points, const AffineTransform& toWorld,
                             Color4 color) {
    if (color.a == 0 || points.size() < 3 || m_width == 0 || m_height == 0) {
        return;
    }
    const AffineTransform toPixels = m_viewport.worldToPixels() * toWorld;
    std::vector<Vec2> pixels;
    pixels.reserve(points.size());
    for (Vec2 p : points) {
        // Transformed before the rectangle test, so that a rectangle turned by the transform is
        // judged by how it lies on the screen.
        pixels.push_back(toPixels.apply(p));
    }
    if (isAxisAlignedRectangle(pixels)) {
        // The rectangle in pixels stands for the texel rectangle of the white texture, one
        // texel a pixel, so its sides fade as a picture's do.
        Quad quad;
        // Corners 0 and 2 are opposite each other in either winding, and the minimum and maximum
        // also put mirrored rectangles in order.
        quad.u0 = std::min(pixels[0].x, pixels[2].x);
        quad.v0 = std::min(pixels[0].y, pixels[2].y);
        quad.u1 = std::max(pixels[0].x, pixels[2].x);
        quad.v1 = std::max(pixels[0].y, pixels[2].y);
        // Written as a negated "less than" so that NaN coordinates are rejected along with
        // rectangles of no width or height.
        if (!(quad.u0 < quad.u1 && quad.v0 < quad.v1)) {
            return;
        }
        quad.perU = 1;
        quad.perV = 1;
        float multiplied[4];
        multiplier({color.r, color.g, color.b}, color.a, multiplied);
        use(drawState(m_white, 1, 1));
        addQuad(quad, multiplied);
        return;
    }
    // Other shapes are rasterised on the CPU and drawn as a texture.
    std::vector<std::vector<Vec2>> contours{std::move(pixels)};
    fillCovered(contours, color);
}

void GlesCanvas::strokePolygon(std::span<const Vec2> points, bool closed, float width,
                               const AffineTransform& toWorld, Color4 color) {
    if (color.a == 0 || points.size() < 2 || !(width > 0) || m_width == 0 || m_height == 0) {
        return;
    }
    // The outline is built in the polygon's own units and transformed afterwards, so the line
    // width scales with the polygon.
    std::vector<std::vector<Vec2>> contours = strokeContours(points, closed, width);
    const AffineTransform toPixels = m_viewport.worldToPixels() * toWorld;
    for (std::vector<Vec2>& contour : contours) {
        for (Vec2& p : contour) {
            p = toPixels.apply(p);
        }
    }
    fillCovered(contours, color);
}

void GlesCanvas::fillCovered(std::vector<std::vector<Vec2>>& contours, Color4 color) {
    // Starting from the far edges makes a shape outside the canvas come out empty: with x from -5
    // to -1, x1 stays 0 and the box has no width.
    float x0 = float(m_width);
    float y0 = float(m_height);
    float x1 = 0;
    float y1 = 0;
    for (const std::vector<Vec2>& contour : contours) {
        for (Vec2 p : contour) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    // Rounded outwards to take in partly covered pixels, then held to the canvas: x from 2.3 to
    // 7.6 gives columns 2 to 8, a texture 6 wide.
    const PixelRect box =
        PixelRect{int(std::floor(std::max(x0, 0.0f))), int(std::floor(std::max(y0, 0.0f))),
                  int(std::ceil(std::min(x1, float(m_width)))),
                  int(std::ceil(std::min(y1, float(m_height))))};
    if (box.empty()) {
        return;
    }
    const int w = box.x1 - box.x0;
    const int h = box.y1 - box.y0;
    for (std::vector<Vec2>& contour : contours) {
        for (Vec2& p : contour) {
            // Moves the contours, in the caller's vector, so that the box's corner is the origin
            // of the coverage picture.
            p = p - Vec2{float(box.x0), float(box.y0)};
        }
    }
    std::vector<std::uint32_t> coverage(std::size_t(w) * h, 0);
    RasterTarget target;
    target.pixels = coverage.data();
    target.width = w;
    target.height = h;
    target.bounds = {0, 0, w, h};
    // Filled in white, so the texture holds coverage and the colour comes from the quad's
    // multiplier.
    if (fillContours(target, contours, 0xFFFFFFFFu).empty()) {
        return;
    }
    // The coverage texture is reused: what was batched with its last contents goes first.
    flush();
    glBindTexture(GL_TEXTURE_2D, m_covered);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, coverage.data());
    Quad quad;
    // Puts texel (0, 0) back on the box's corner, one texel to a pixel.
    quad.texelToPixel = {1, 0, 0, 1, float(box.x0), float(box.y0)};
    quad.u1 = float(w);
    quad.v1 = float(h);
    float multiplied[4];
    multiplier({color.r, color.g, color.b}, color.a, multiplied);
    use(drawState(m_covered, w, h));
    addQuad(quad, multiplied);
    // Draws the quad while the texture still holds this shape.
    flush();
}

void GlesCanvas::drawText(std::string_view utf8, float fontSize, Vec2 baselineStart,
                          const AffineTransform& toWorld, Color4 color) {
    if (color.a == 0 || utf8.empty() || !(fontSize > 0) || m_width == 0 || m_height == 0) {
        return;
    }
    Font& font = Font::instance();
    const AffineTransform toPixels = m_viewport.worldToPixels() * toWorld;
    const std::optional<ScreenText> scale = screenText(fontSize, toPixels);
    if (!scale) {
        return;
    }
    float multiplied[4];
    multiplier({color.r, color.g, color.b}, color.a, multiplied);
    for (const PlacedGlyph& placed : font.placeLine(decodeUtf8(utf8), fontSize)) {
        const GlesGlyphAtlas::Glyph& glyph =
            m_glyphs.glyph(font, placed.codePoint, scale->pixelSize);
        // Nothing to draw for this glyph; the others keep their places, since each carries its own
        // penX.
        if (glyph.texture == 0) {
            continue;
        }
        Quad quad;
        // The quad's texel coordinates count from the corner of the atlas page, while the glyph's
        // transform counts from the glyph's own corner, so the glyph's place on the page is
        // subtracted first.
        quad.texelToPixel = scale->glyphToPixels(toPixels, baselineStart, placed.penX,
                                                 glyph.bearingX, glyph.bearingY) *
                            AffineTransform{1, 0, 0, 1, -float(glyph.x), -float(glyph.y)};
        const AffineTransform& m = quad.texelToPixel;
        if (std::fabs(m.a * m.d - m.b * m.c) < kDegenerateDeterminant) {
            continue;
        }
        quad.u0 = float(glyph.x);
        quad.v0 = float(glyph.y);
        quad.u1 = float(glyph.x + glyph.width);
        quad.v1 = float(glyph.y + glyph.height);
        std::tie(quad.perU, quad.perV) = pixelsPerTexel(m.inverted());
        // Glyphs on the same page have equal state, so neighbouring ones go out in one batch.
        use(drawState(glyph.texture, GlesGlyphAtlas::kPageSize, GlesGlyphAtlas::kPageSize));
        addQuad(quad, multiplied);
    }
}

void GlesCanvas::stencilPass(GLint ref, GLenum op) {
    // Applies op to the pixels of the whole canvas whose stencil equals ref, leaving colours
    // alone. use() first sends the quads that depend on the stencil as it was, and the closing
    // flush keeps two passes from merging into one draw.
    State state;
    state.texture = m_white;
    state.writesColor = false;
    state.stencilTest = true;
    state.func = GL_EQUAL;
    state.ref = ref;
    state.pass = op;
    use(state);
    Quad whole;
    // Stretches the unit square over the canvas.
    whole.texelToPixel = {float(m_width), 0, 0, float(m_height), 0, 0};
    whole.u1 = 1;
    whole.v1 = 1;
    const float white[4] = {1, 1, 1, 1};
    addQuad(whole, white);
    flush();
}

// Clip levels in the stencil: the pixels shown under k clips hold k. A stencil for level
// k raises its shapes from k - 1 to k; inverting it then moves the shapes to 255 - k (out
// of every level's reach) and raises the rest of level k - 1 to k. Popping undoes this.
void GlesCanvas::beginStencil(float alphaThreshold) {
    ClipEntry entry;
    entry.threshold = std::clamp(alphaThreshold, 0.0f, 1.0f);
    if (m_writing) {
        logError("render", "a stencil began while another was being written; its draws join "
                           "the outer stencil");
    } else if (m_depth >= 127) {
        // The deepest level is 127, whose inverse is 255 - 127 = 128, so inverted values stay
        // above the levels in use.
        logError("render", "more than 127 clips in one another; this one is not applied");
    } else {
        entry.real = true;
        // The half added to the threshold byte keeps an equal alpha byte out: 0.5 rounds to 128
        // and is compared as 128.5, so 129 enters and 128 does not. A threshold of 1 lets nothing
        // in.
        m_writing = true;
        // A fragment enters where its alpha byte exceeds the threshold byte.
        m_writeThreshold = (std::round(entry.threshold * 255.0f) + 0.5f) / 255.0f;
    }
    // Refused stencils are pushed as well, so that their endStencil() and popClip() find a
    // matching entry and do not close an outer clip.
    m_clips.push_back(entry);
}

void GlesCanvas::endStencil(bool inverted) {
    // Finds the innermost stencil still being written; clips that have ended but are not popped
    // yet lie in the same list and are passed over.
    auto open =
        std::find_if(m_clips.rbegin(), m_clips.rend(), [](const ClipEntry& e) { return !e.ended; });
    if (open == m_clips.rend()) {
        logError("render", "endStencil() without beginStencil(); ignored");
        return;
    }
    open->ended = true;
    // A refused stencil changed nothing, so an outer one goes on being written.
    if (!open->real) {
        return;
    }
    m_writing = false;
    const int level = m_depth + 1;
    if (inverted) {
        open->inverted = true;
        // The order matters: raising the rest first would put it on the shapes' level and make the
        // two indistinguishable. At level 1 the shapes go from 1 to 254, then the rest goes from 0
        // to 1.
        stencilPass(level, GL_INVERT);
        stencilPass(level - 1, GL_INCR);
    }
    // From here on, draws show where the stencil equals the new level.
    m_depth = level;
}

void GlesCanvas::popClip() {
    if (m_clips.empty()) {
        logError("render", "popClip() without a clip; ignored");
        return;
    }
    const ClipEntry entry = m_clips.back();
    m_clips.pop_back();
    if (!entry.real) {
        return;
    }
    if (!entry.ended) {
        logError("render", "popClip() before endStencil(); the stencil is dropped");
        m_writing = false;
        // m_depth was not raised yet, so the shapes drawn so far lie one level above it and are
        // lowered back.
        stencilPass(m_depth + 1, GL_DECR);
        return;
    }
    const int level = m_depth;
    // Lowers the shown pixels to the outer level, which completes a plain clip.
    stencilPass(level, GL_DECR);
    if (entry.inverted) {
        // Brings back the shapes an inverted clip had hidden. At level 1 the shown pixels have
        // just gone from 1 to 0; the shapes now go from 254 to 1 and then to 0, and the area is
        // uniform again.
        stencilPass(255 - level, GL_INVERT);
        stencilPass(level, GL_DECR);
    }
    m_depth = level - 1;
}

} // namespace engine
