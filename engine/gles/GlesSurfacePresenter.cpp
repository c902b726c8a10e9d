#include "engine/gles/GlesSurfacePresenter.h"

#include "engine/base/Log.h"
#include "engine/gles/GlesCanvas.h"

#include <EGL/egl.h>

namespace engine {

namespace {

constexpr const char* kTag = "render";

// The framebuffer the presenter was called with, in the context current then. It loses
// what is drawn at each swap, so the canvas keeps its picture in a buffer of its own.
class BoundFramebuffer final : public GlesSurface {
public:
    explicit BoundFramebuffer(const GLuint& framebuffer) : m_framebuffer(framebuffer) {}
    void bind() override { glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }
    bool resize(int, int) override { return true; }
    [[nodiscard]] bool keepsPicture() const override { return false; }

private:
    const GLuint& m_framebuffer; // the presenter's, kept up to date at each call
};

} // namespace

GlesSurfacePresenter::GlesSurfacePresenter() = default;

GlesSurfacePresenter::~GlesSurfacePresenter() = default;

bool GlesSurfacePresenter::present(const DrawList& frame, const Rect& visibleWorld, int pixelWidth,
                                   int pixelHeight) {
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
        logError(kTag, "the surface has no current GL context; nothing drawn");
        return false;
    }
    if (pixelWidth < 1 || pixelHeight < 1) {
        logError(kTag, "the surface has no size; nothing drawn");
        return false;
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    m_target = GLuint(bound);
    bool whole = false;
    if (!m_canvas) {
        std::string error;
        m_canvas = GlesCanvas::create(std::make_unique<BoundFramebuffer>(m_target), pixelWidth,
                                      pixelHeight, error);
        if (!m_canvas) {
            logError(kTag, "the GL renderer cannot draw on the surface: " + error);
            return false;
        }
        logDebug(kTag, "drawing through OpenGL ES on " + m_canvas->driverName());
        whole = true;
    } else if (m_canvas->pixelWidth() != pixelWidth || m_canvas->pixelHeight() != pixelHeight) {
        m_canvas->resize(pixelWidth, pixelHeight);
        whole = true;
    }
    m_canvas->setVisibleWorld(visibleWorld);
    if (whole || m_shown.empty()) {
        m_canvas->drawFrame(frame);
        ++m_framesDrawn;
    } else if (!m_canvas->drawChanges(frame, m_shown).empty()) {
        ++m_framesDrawn;
    }
    m_shown = frame;
    m_canvas->present();
    return true;
}

void GlesSurfacePresenter::contextCreated() {
    m_shown.clear();
    if (!m_canvas) {
        return;
    }
    // The old context's objects went with it. Their names mean nothing in the new context,
    // which holds none of ours yet, so the canvas's deletes there do nothing; it binds the
    // framebuffer bound now on its way out, which stays bound for the next frame.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        m_target = GLuint(bound);
    }
    m_canvas.reset();
}

} // namespace engine
