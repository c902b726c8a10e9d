#pragma once

#include <GLES2/gl2.h>
#include <string>

namespace engine {

// The shader program of the GL canvas, in one of its two forms: drawing pictures, or
// writing a stencil (fragments at or below the alpha threshold are discarded).
//
// Every draw is a textured triangle with, per vertex: the position (pixels, y down), the
// texel coordinates, the premultiplied colour it is multiplied by, the texel rectangle the
// bilinear filter must not leave (so atlas neighbours never bleed in), the pixels per
// texel along both texel axes (the width of the anti-aliased fade at the rectangle's
// sides; 0 turns the fade off) and the grey flag of disabled buttons. Written in GLSL ES
// 1.00, so the same source runs on a phone and in a desktop GL context.
class GlesProgram {
public:
    enum class Form { Picture, Stencil };
    enum Attribute : GLuint { Position = 0, Texel, Color, Region, Edge, AttributeCount };

    GlesProgram() = default;
    ~GlesProgram();
    GlesProgram(const GlesProgram&) = delete;
    GlesProgram& operator=(const GlesProgram&) = delete;

    // Compiles and links; false with `error` set when the driver refuses.
    [[nodiscard]] bool build(Form form, std::string& error);
    void use() const;
    void setViewport(float pixelWidth, float pixelHeight) const;
    void setTextureSize(float width, float height) const;
    // Stencil form: the alpha (0 to 1) a fragment must exceed to enter the stencil.
    void setThreshold(float alpha) const;

private:
    GLuint m_program = 0;
    GLint m_viewport = -1;
    GLint m_textureSize = -1;
    GLint m_threshold = -1;
};

} // namespace engine
