#pragma once

#include <GLES2/gl2.h>

namespace engine {

// A framebuffer object that keeps a picture between frames: RGBA8 colour in a texture
// (RGBA8 renderbuffers are an extension in ES 2, textures are not) and an 8-bit stencil.
// The context must be current for every call, and when it is destroyed.
class GlesPictureBuffer {
public:
    GlesPictureBuffer() = default;
    ~GlesPictureBuffer();
    GlesPictureBuffer(const GlesPictureBuffer&) = delete;
    GlesPictureBuffer& operator=(const GlesPictureBuffer&) = delete;

    // Reallocates the buffers (the picture is lost); false when the driver refuses the size.
    bool resize(int pixelWidth, int pixelHeight);
    // Binds the framebuffer (0, the default one, before a successful resize).
    void bind() const;
    [[nodiscard]] GLuint texture() const { return m_color; }
    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }

private:
    void release();

    GLuint m_framebuffer = 0;
    GLuint m_color = 0;
    GLuint m_stencil = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace engine
