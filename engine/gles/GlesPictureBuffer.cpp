/*
 * Keeps an off-screen colour texture with an 8-bit stencil behind one framebuffer. Resizing
 * discards the old objects and their picture, then builds new ones. Binding directs later draws to
 * them, or to framebuffer 0 while none exist.
 */
#include "engine/gles/GlesPictureBuffer.h"

namespace engine {

GlesPictureBuffer::~GlesPictureBuffer() {
    release();
}

void GlesPictureBuffer::release() {
    // The three objects are created together, so the framebuffer's name stands for all of them.
    if (m_framebuffer != 0) {
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(1, &m_stencil);
        glDeleteTextures(1, &m_color);
    }
    m_framebuffer = m_color = m_stencil = 0;
    m_width = m_height = 0;
}

void GlesPictureBuffer::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

// An empty size succeeds and leaves no buffer; false also leaves none. Success leaves the new
// framebuffer bound, with its pixels not yet defined, so clear before drawing.
bool GlesPictureBuffer::resize(int pixelWidth, int pixelHeight) {
    release();
    if (pixelWidth < 1 || pixelHeight < 1) {
        return true;
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (pixelWidth > largest || pixelHeight > largest) {
        return false;
    }
    glGenTextures(1, &m_color);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelWidth, pixelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter needs mip levels, which this texture lacks, and GLES 2.0
    // samples sizes that are not powers of two only with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &m_stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, pixelWidth, pixelHeight);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_stencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        release();
        return false;
    }
    m_width = pixelWidth;
    m_height = pixelHeight;
    return true;
}

} // namespace engine
