#pragma once

#include "engine/gles/GlesPictureBuffer.h"
#include "engine/gles/GlesSurface.h"

#include <memory>
#include <string>

namespace engine {

// An OpenGL ES 2.0 context with no window: EGL on Mesa's surfaceless platform where it is
// offered, else the default display with a small pbuffer; the picture goes into a
// framebuffer object (RGBA8 colour, 8-bit stencil) of the canvas's size. For tests,
// benchmarks and GL screenshots on machines without a display or a GPU (Mesa's llvmpipe
// draws then).
class EglOffscreen final : public GlesSurface {
public:
    // Nothing, with `error` set, when no ES 2 context can be made.
    [[nodiscard]] static std::unique_ptr<EglOffscreen> open(std::string& error);
    ~EglOffscreen() override;
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    void bind() override;
    bool resize(int pixelWidth, int pixelHeight) override;

private:
    struct Egl;
    explicit EglOffscreen(std::unique_ptr<Egl> egl);

    std::unique_ptr<Egl> m_egl; // first: the context outlives the buffers
    std::unique_ptr<GlesPictureBuffer> m_picture;
};

} // namespace engine
