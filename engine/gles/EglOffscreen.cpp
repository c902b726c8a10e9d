/*
 * Opens an EGL display, makes an OpenGL ES 2 context current without a window, and draws into a
 * framebuffer object. open() fills an Egl step by step and returns early on failure, leaving the
 * Egl destructor to undo the steps that succeeded. The finished object takes over that Egl and
 * creates its picture buffer in the now current context; later calls go through bind(), which
 * makes the context current again if another has taken its place.
 */
#include "engine/gles/EglOffscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <cstring>

namespace engine {

struct EglOffscreen::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE; // a 1 x 1 pbuffer where surfaceless is not offered

    // Copes with a partly opened Egl, as open() leaves one behind on failure. The context is
    // released from the thread first, because EGL defers destroying a context or surface that is
    // still current, and the display is terminated last since the other calls need it.
    ~Egl() {
        if (display == EGL_NO_DISPLAY) {
            return;
        }
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) {
            eglDestroyContext(display, context);
        }
        if (surface != EGL_NO_SURFACE) {
            eglDestroySurface(display, surface);
        }
        eglTerminate(display);
    }
};

namespace {

bool hasExtension(const char* list, const char* name) {
    // eglQueryString gives null when the query is not supported, which counts as offering nothing.
    if (list == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        // A match must be a whole word of the space-separated list, so a name that is merely the
        // beginning of a longer one is passed over and the search goes on one character later.
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

std::string eglError(const char* what) {
    return std::string(what) + " (EGL error 0x" + [] {
        char hex[16];
        // eglGetError also resets the error, so it is read once, right after the failing call.
        // Callers store the text before returning, ahead of the EGL calls in the Egl destructor.
        std::snprintf(hex, sizeof hex, "%04X", unsigned(eglGetError()));
        return std::string(hex);
    }() + ")";
}

} // namespace

std::unique_ptr<EglOffscreen> EglOffscreen::open(std::string& error) {
    auto egl = std::make_unique<Egl>();
    // Client extensions belong to no display and can be asked for before one exists.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    bool surfaceless = false;
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay != nullptr) {
            egl->display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            surfaceless = egl->display != EGL_NO_DISPLAY;
        }
    }
    // Reached without a display when the extension, its entry point or the surfaceless display is
    // absent.
    if (egl->display == EGL_NO_DISPLAY) {
        egl->display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    }
    if (egl->display == EGL_NO_DISPLAY ||
        eglInitialize(egl->display, nullptr, nullptr) != EGL_TRUE) {
        // Cleared so that the destructor does not terminate a display that was not initialised.
        egl->display = EGL_NO_DISPLAY;
        error = eglError("no EGL display");
        return nullptr;
    }
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        error = eglError("EGL offers no OpenGL ES");
        return nullptr;
    }
    // The surface type is stated in both cases because EGL's default asks for window support,
    // which a surfaceless display may lack; 0 asks for no kind of surface.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                       surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (eglChooseConfig(egl->display, configAttributes, &config, 1, &configs) != EGL_TRUE ||
        configs < 1) {
        error = eglError("no EGL configuration for OpenGL ES 2");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    egl->context = eglCreateContext(egl->display, config, EGL_NO_CONTEXT, contextAttributes);
    if (egl->context == EGL_NO_CONTEXT) {
        error = eglError("no OpenGL ES 2 context");
        return nullptr;
    }
    const char* displayExtensions = eglQueryString(egl->display, EGL_EXTENSIONS);
    // Without this extension a context needs some surface to become current. The drawing goes to
    // the framebuffer object, so 1 x 1 is enough.
    if (!hasExtension(displayExtensions, "EGL_KHR_surfaceless_context")) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        egl->surface = eglCreatePbufferSurface(egl->display, config, pbufferAttributes);
        if (egl->surface == EGL_NO_SURFACE) {
            error = eglError("no EGL pbuffer");
            return nullptr;
        }
    }
    if (eglMakeCurrent(egl->display, egl->surface, egl->surface, egl->context) != EGL_TRUE) {
        error = eglError("the OpenGL ES context cannot be made current");
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach. It creates GL objects, so it runs
    // after eglMakeCurrent.
    return std::unique_ptr<EglOffscreen>(new EglOffscreen(std::move(egl)));
}

EglOffscreen::EglOffscreen(std::unique_ptr<Egl> egl)
    : m_egl(std::move(egl)), m_picture(std::make_unique<GlesPictureBuffer>()) {}

EglOffscreen::~EglOffscreen() {
    // The buffer's GL objects must be freed in the context that made them, and that context ends
    // with m_egl after this body.
    bind();
    m_picture.reset();
}

void EglOffscreen::bind() {
    // Switching contexts is costly, so it is skipped when this one is already current.
    if (eglGetCurrentContext() != m_egl->context) {
        eglMakeCurrent(m_egl->display, m_egl->surface, m_egl->surface, m_egl->context);
    }
    m_picture->bind();
}

bool EglOffscreen::resize(int pixelWidth, int pixelHeight) {
    bind();
    const bool made = m_picture->resize(pixelWidth, pixelHeight);
    // Makes the picture the drawing target again, whatever resize() left bound.
    m_picture->bind();
    return made;
}

} // namespace engine
