#pragma once

#include "engine/gles/GlesGlyphAtlas.h"
#include "engine/gles/GlesPictureBuffer.h"
#include "engine/gles/GlesProgram.h"
#include "engine/gles/GlesSurface.h"
#include "engine/gles/GlesTextureCache.h"
#include "engine/render/FrameCanvas.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A Canvas drawing through OpenGL ES 2.0: the phone's renderer, and the desktop window's.
// It draws what the software renderer draws, to within rounding: pictures filtered
// bilinearly inside their atlas frames with anti-aliased sides, tint, opacity and the
// grey of disabled buttons in one shader; premultiplied blending; stencil clipping with
// alpha thresholds, nested and inverted, in the 8-bit stencil buffer.
//
// Pictures are uploaded once (see GlesTextureCache), glyphs once into atlas pages; draws
// are batched while the texture and the stencil state stay the same, and sent at the
// next change, at readPixels() or flush(). Rectangles along the axes (panels, the fade)
// are drawn as quads with anti-aliased sides; other polygons and strokes, rare in the
// game, are covered on the CPU as the software renderer covers them and drawn as a
// picture.
//
// Only GLES 2.0 calls are used. The surface's context must stay current on the drawing
// thread while the canvas lives.
class GlesCanvas final : public FrameCanvas {
public:
    // Builds the shaders on the bound surface; nullptr with `error` set when the driver
    // refuses them.
    [[nodiscard]] static std::unique_ptr<GlesCanvas> create(std::unique_ptr<GlesSurface> surface,
                                                            int pixelWidth, int pixelHeight,
                                                            std::string& error);
    // A canvas on an off-screen EGL context of its own (see EglOffscreen).
    [[nodiscard]] static std::unique_ptr<GlesCanvas>
    createOffscreen(int pixelWidth, int pixelHeight, std::string& error);
    ~GlesCanvas() override;
    GlesCanvas(const GlesCanvas&) = delete;
    GlesCanvas& operator=(const GlesCanvas&) = delete;

    [[nodiscard]] int pixelWidth() const override { return m_width; }
    [[nodiscard]] int pixelHeight() const override { return m_height; }
    void resize(int pixelWidth, int pixelHeight) override;
    void setVisibleWorld(const Rect& visibleWorld) override;
    [[nodiscard]] const Viewport& viewport() const override { return m_viewport; }
    void beginFrame(Color4 clearColor) override;
    void readPixels(Framebuffer& picture) override;
    // Redraws only the changed pixels (scissored) in the kept picture.
    [[nodiscard]] std::vector<PixelRect> drawChanges(const DrawList& frame, const DrawList& shown,
                                                     Color4 clearColor = {0, 0, 0, 255}) override;
    // Sends the batched draws to the driver.
    void flush();
    // Finishes the frame on the surface: flushes, and on a surface that does not keep its
    // picture copies the kept one over. Call before the window swaps.
    void present();

    // The GL driver's name (GL_RENDERER), for log lines.
    [[nodiscard]] std::string driverName();
    // Batches sent since beginFrame(), for statistics.
    [[nodiscard]] unsigned batchCount() const { return m_batches; }

    void drawImage(const std::string& imagePath, const Rect& sourcePixels, const Rect& destination,
                   const AffineTransform& toWorld, Color3 tint, unsigned char opacity,
                   bool rotated = false, bool greyscale = false) override;
    void drawImagePart(const std::string& imagePath, const Rect& sourcePixels,
                       const Rect& destination, const AffineTransform& toWorld, Color3 tint,
                       unsigned char opacity, bool rotated, bool greyscale,
                       PartEdges edges) override;
    void fillPolygon(std::span<const Vec2> points, const AffineTransform& toWorld,
                     Color4 color) override;
    void strokePolygon(std::span<const Vec2> points, bool closed, float width,
                       const AffineTransform& toWorld, Color4 color) override;
    void drawText(std::string_view utf8, float fontSize, Vec2 baselineStart,
                  const AffineTransform& toWorld, Color4 color) override;
    void beginStencil(float alphaThreshold) override;
    void endStencil(bool inverted) override;
    void popClip() override;

private:
    struct Vertex {
        float x, y;               // pixels, y down
        float u, v;               // texels
        float r, g, b, a;         // premultiplied multiplier
        float rx0, ry0, rx1, ry1; // texel rectangle
        float perU, perV, grey;   // pixels per texel (0: no fade), grey flag
    };
    // What a batch shares; a draw with another state sends the batch first.
    struct State {
        GLuint texture = 0;
        int textureWidth = 1;
        int textureHeight = 1;
        bool writesColor = true;
        bool stencilForm = false; // the discarding program (threshold applies)
        float threshold = 0;
        bool stencilTest = false;
        GLenum func = GL_ALWAYS;
        GLint ref = 0;
        GLenum pass = GL_KEEP;
        bool operator==(const State&) const = default;
    };
    struct ClipEntry {
        bool real = false; // false: refused because another stencil was being written
        bool ended = false;
        bool inverted = false;
        float threshold = 0;
    };
    struct Quad {
        AffineTransform texelToPixel;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // the texel rectangle
        float perU = 0, perV = 0;             // pixels per texel along u and v; 0 draws hard sides
        float grey = 0;
        // Which texel sides (u0, u1, v0, v1) fade; a side that joins the next part of the
        // picture is hard, so that the parts' triangles share it and meet exactly.
        bool fadeU0 = true, fadeU1 = true, fadeV0 = true, fadeV1 = true;
    };

    GlesCanvas(std::unique_ptr<GlesSurface> surface, int pixelWidth, int pixelHeight);

    // The state of a draw with this texture under the current clips.
    [[nodiscard]] State drawState(GLuint texture, int width, int height) const;
    void use(const State& state);
    void addQuad(const Quad& quad, const float color[4]);
    // Covers contours (pixels) on the CPU and draws the coverage tinted by the colour.
    void fillCovered(std::vector<std::vector<Vec2>>& contours, Color4 color);
    // A stencil pass over the whole frame: where the stencil equals `ref`, apply `op`.
    void stencilPass(GLint ref, GLenum op);
    void applyState(const State& state);
    // Makes the context current and binds where frames are drawn: the kept picture, or the
    // surface itself when it keeps what is drawn.
    void bindTarget();
    [[nodiscard]] int targetOriginX() const { return m_kept ? 0 : m_surface->originX(); }
    [[nodiscard]] int targetOriginY() const { return m_kept ? 0 : m_surface->originY(); }
    // Resets the frame's state and clears the target (within the scissor, when set).
    void startFrame(Color4 clearColor);

    std::unique_ptr<GlesSurface> m_surface;    // first: released after every GL object
    std::unique_ptr<GlesPictureBuffer> m_kept; // when the surface loses its picture
    GlesProgram m_picture;
    GlesProgram m_stencilWriter;
    GlesTextureCache m_textures;
    GlesGlyphAtlas m_glyphs;
    GLuint m_white = 0;
    GLuint m_covered = 0; // the last CPU-covered polygon
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    std::vector<Vertex> m_vertices;
    std::vector<GLushort> m_indices;
    State m_state;
    bool m_stateApplied = false;
    Viewport m_viewport;
    int m_width = 0;
    int m_height = 0;
    std::vector<ClipEntry> m_clips;
    int m_depth = 0;        // clip levels in force: the stencil holds m_depth where shown
    bool m_writing = false; // a stencil of level m_depth + 1 is being written
    float m_writeThreshold = 0;
    unsigned m_batches = 0;
};

} // namespace engine
