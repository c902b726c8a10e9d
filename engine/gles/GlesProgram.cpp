/*
 * Holds the GLSL source of both shader stages and turns it into one linked program. build()
 * compiles the stages, fixes the attribute slots, links, and looks up the uniform locations that
 * the setters write to later. glUniform calls act on the program in use, so use() must come before
 * a setter whenever another program has been made current since.
 */
#include "engine/gles/GlesProgram.h"

#include <vector>

namespace engine {

namespace {

// Turns pixel positions with y down into clip space and hands the other attributes on unchanged.
// With a viewport 800 wide, x = 0 becomes -1, 400 becomes 0 and 800 becomes 1; y = 0 becomes 1,
// the top edge.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texel;
attribute vec4 a_color;
attribute vec4 a_region;
attribute vec3 a_edge;
uniform vec2 u_viewport;
varying vec2 v_texel;
varying vec4 v_color;
varying vec4 v_region;
varying vec3 v_edge;
void main() {
    v_texel = a_texel;
    v_color = a_color;
    v_region = a_region;
    v_edge = a_edge;
    gl_Position = vec4(a_position.x * 2.0 / u_viewport.x - 1.0,
                       1.0 - a_position.y * 2.0 / u_viewport.y, 0.0, 1.0);
}
)";

// Texel coordinates run to a few thousand with sub-texel fractions: high precision where
// the fragment stage has it.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform vec2 u_textureSize;
uniform float u_threshold;
varying vec2 v_texel;
varying vec4 v_color;
varying vec4 v_region;
varying vec3 v_edge;
void main() {
    // Sampling no nearer to the rectangle's sides than half a texel repeats its border.
    vec2 at = clamp(v_texel, v_region.xy + 0.5, v_region.zw - 0.5);
    vec4 texel = texture2D(u_texture, at / u_textureSize);
    if (v_edge.z > 0.5) {
        float grey = dot(texel.rgb, vec3(77.0, 150.0, 29.0) / 256.0);
        texel.rgb = vec3(grey);
    }
    // Full from half a pixel inside a side, none from half a pixel outside.
    vec2 inside = min(v_texel - v_region.xy, v_region.zw - v_texel) * v_edge.xy;
    vec2 cover = v_edge.xy == vec2(0.0) ? vec2(1.0) : clamp(inside + 0.5, 0.0, 1.0);
    gl_FragColor = texel * v_color * (cover.x * cover.y);
#ifdef STENCIL
    if (gl_FragColor.a <= u_threshold) {
        discard;
    }
#endif
}
)";

// On success the caller owns the returned shader and must delete it. On failure it is already
// deleted, `error` holds the driver's log and the result is 0, a name GL never gives to a shader.
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The driver may report a log length of 0. One zeroed byte still makes log.data() a valid
        // empty string for the message below.
        std::vector<char> log(std::size_t(std::max(length, 1)));
        glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        error = std::string("a shader does not compile: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlesProgram::~GlesProgram() {
    if (m_program != 0) {
        glDeleteProgram(m_program);
    }
}

bool GlesProgram::build(Form form, std::string& error) {
    // The define goes ahead of the source, so the preprocessor sees it before the #ifdef that
    // guards the discard.
    const std::string prefix = form == Form::Stencil ? "#define STENCIL 1\n" : "";
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (vertex == 0) {
        return false;
    }
    GLuint fragment = compile(GL_FRAGMENT_SHADER, prefix + kFragmentShader, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    // Bound locations take effect only at the next link, so these calls must stay ahead of
    // glLinkProgram. They make the Attribute values usable directly as vertex attribute indices.
    glBindAttribLocation(m_program, Position, "a_position");
    glBindAttribLocation(m_program, Texel, "a_texel");
    glBindAttribLocation(m_program, Color, "a_color");
    glBindAttribLocation(m_program, Region, "a_region");
    glBindAttribLocation(m_program, Edge, "a_edge");
    glLinkProgram(m_program);
    // An attached shader is only marked for deletion here and goes away with the program, so this
    // one pair of calls serves both the success and the failure path.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(std::size_t(std::max(length, 1)));
        glGetProgramInfoLog(m_program, GLsizei(log.size()), nullptr, log.data());
        error = std::string("the shaders do not link: ") + log.data();
        glDeleteProgram(m_program);
        // Zeroed so that the destructor does not delete the name a second time.
        m_program = 0;
        return false;
    }
    m_viewport = glGetUniformLocation(m_program, "u_viewport");
    m_textureSize = glGetUniformLocation(m_program, "u_textureSize");
    m_threshold = glGetUniformLocation(m_program, "u_threshold");
    // Setting a uniform needs the program in use. The sampler is tied to texture unit 0 once,
    // here, and the program stays current when build() returns.
    glUseProgram(m_program);
    glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
    return true;
}

void GlesProgram::use() const {
    glUseProgram(m_program);
}

void GlesProgram::setViewport(float pixelWidth, float pixelHeight) const {
    glUniform2f(m_viewport, pixelWidth, pixelHeight);
}

void GlesProgram::setTextureSize(float width, float height) const {
    glUniform2f(m_textureSize, width, height);
}

void GlesProgram::setThreshold(float alpha) const {
    // The location is -1 when the linked program has no active u_threshold, as in the Picture
    // form, where the code reading it is compiled out.
    if (m_threshold >= 0) {
        glUniform1f(m_threshold, alpha);
    }
}

} // namespace engine
