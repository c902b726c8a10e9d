/*
 * Opens an SDL window, shows the game's picture in it and turns SDL events into touches, key
 * presses and listener calls. Opening settles one of two paths for the window's life: an SDL
 * renderer with a streaming texture fed by present(), or an OpenGL ES 2 context drawn on through
 * glSurface() and shown by swapGl(). Both paths keep the picture's size in m_drawableWidth and
 * m_drawableHeight, which toFrame() uses to map the mouse back to the frame. Exposing or resizing
 * the window raises a flag that takeRedrawRequest() reads and clears.
 */
#include "engine/sdl/SdlWindow.h"

#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Framebuffer.h"
#include "engine/scene/Director.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#ifdef VELLORAN_HAS_GLES
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#endif

namespace engine {

namespace {

constexpr const char* kTag = "window";

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

// Without a display SDL falls back to a video driver that draws nowhere, and a window on it
// would run unseen. Only a driver asked for by name (SDL_VIDEODRIVER, as tests do) may.
bool hasDisplay() {
    // Null until a video driver has been started, so this check has to follow SDL_InitSubSystem.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    const std::string_view name(driver);
    if (name != "offscreen" && name != "dummy") {
        return true;
    }
    // The hint covers the environment variable too. On the "dummy" driver with nothing asked for,
    // the answer is false and open() fails; with SDL_VIDEODRIVER=dummy it is true.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked != nullptr && *asked != '\0';
}

#ifdef VELLORAN_HAS_GLES
// The window's default framebuffer, letterboxed, for a GlesCanvas.
class WindowSurface final : public GlesSurface {
public:
    WindowSurface(SDL_Window* window, SDL_GLContext context, const int& originX, const int& originY,
                  bool keepsPicture)
        : m_window(window), m_context(context), m_originX(originX), m_originY(originY),
          m_keepsPicture(keepsPicture) {}
    void bind() override {
        // glBindFramebuffer acts on whichever context is current, so this window's must be made
        // current first.
        if (SDL_GL_GetCurrentContext() != m_context) {
            SDL_GL_MakeCurrent(m_window, m_context);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The window decides the size, through fitGlPicture(), so there is nothing to allocate here.
    bool resize(int, int) override { return true; }
    [[nodiscard]] bool keepsPicture() const override { return m_keepsPicture; }
    [[nodiscard]] int originX() const override { return m_originX; }
    [[nodiscard]] int originY() const override { return m_originY; }

private:
    SDL_Window* m_window;
    SDL_GLContext m_context;
    const int& m_originX; // the window's, kept up to date on resizes
    const int& m_originY;
    bool m_keepsPicture;
};

// Asks EGL to keep the back buffer's picture across swaps, so that a frame redraws only
// the pixels that changed and nothing is copied over; whether the driver agreed.
bool keepPictureAcrossSwaps() {
    // Works on the current surface, so it must run after SDL_GL_CreateContext, which makes the new
    // context current. A context that did not come from EGL leaves no surface here, and the answer
    // is false.
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) {
        return false;
    }
    EGLint behaviour = 0;
    return eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) ==
               EGL_TRUE &&
           eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE &&
           behaviour == EGL_BUFFER_PRESERVED;
}
#endif

// Asks for an OpenGL ES 2 context with an 8-bit stencil, through EGL so that the GLES
// library's calls reach it.
void requestGlContext() {
    // SDL reads these settings while it makes the window and the context, so they must be in place
    // before SDL_CreateWindow.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(std::string_view title, Size frameSize,
                                           std::string& error, float screenShare,
                                           Presentation presentation) {
    // Both sides are divisors later, in the scale below and in fitGlPicture().
    if (frameSize.width < 1 || frameSize.height < 1) {
        error = "the frame size is empty";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video device: ") + SDL_GetError();
        return nullptr;
    }
    if (!hasDisplay()) {
        // No SdlWindow exists yet whose destructor would undo the SDL_InitSubSystem above.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY "
                "leads to one)";
        return nullptr;
    }
    // From here on a failed return destroys this object, and its destructor frees whatever was
    // made so far and quits the video subsystem. The constructor is private, so std::make_unique
    // cannot be used.
    std::unique_ptr<SdlWindow> window(new SdlWindow);
    window->m_frameSize = frameSize;

    float scale = 1;
    SDL_Rect usable{};
    // The picture is shrunk to fit but not enlarged. For a 1080 x 1920 frame, a usable area of
    // 1920 x 1000 and a share of 0.9, the candidates are 1, 1.6 and 0.46875; the last wins and the
    // window becomes 506 x 900. Without usable bounds the scale stays 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        scale = std::min({1.0f, usable.w * screenShare / frameSize.width,
                          usable.h * screenShare / frameSize.height});
    }
    int width = std::max(1, static_cast<int>(std::lround(frameSize.width * scale)));
    int height = std::max(1, static_cast<int>(std::lround(frameSize.height * scale)));
    // SDL needs a terminated string, which a string_view does not promise.
    std::string name(title);
    const bool openGl = presentation == Presentation::OpenGl;
#ifndef VELLORAN_HAS_GLES
    if (openGl) {
        error = "this build has no OpenGL ES renderer";
        return nullptr;
    }
#endif
    if (openGl) {
        requestGlContext();
    }
    window->m_window = SDL_CreateWindow(
        name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (openGl ? SDL_WINDOW_OPENGL : 0));
    if (window->m_window == nullptr) {
        error = std::string("the window cannot be made: ") + SDL_GetError();
        return nullptr;
    }
    if (openGl) {
        window->m_context = SDL_GL_CreateContext(window->m_window);
        if (window->m_context == nullptr) {
            error = std::string("no OpenGL ES 2 context: ") + SDL_GetError();
            return nullptr;
        }
        int stencil = 0;
        // The size asked for in requestGlContext() is only a request, so what the context really
        // got is read back.
        SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
        if (stencil < 8) {
            error = "the OpenGL context has no 8-bit stencil";
            return nullptr;
        }
        // Swaps wait for the display; without it they do not, and still frames are not
        // drawn anyway.
        SDL_GL_SetSwapInterval(1);
#ifdef VELLORAN_HAS_GLES
        window->m_keepsPicture = keepPictureAcrossSwaps();
        logDebug("window", window->m_keepsPicture
                               ? "the window keeps its picture across swaps: only changed pixels "
                                 "are drawn"
                               : "the window loses its picture at each swap: the kept picture "
                                 "is copied over");
#endif
        window->fitGlPicture();
        return window;
    }
    // A renderer that waits for the display is preferred; the software one is the fallback when
    // none can be made.
    window->m_renderer = SDL_CreateRenderer(window->m_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (window->m_renderer == nullptr) {
        window->m_renderer = SDL_CreateRenderer(window->m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window->m_renderer == nullptr) {
        error = std::string("the window has no renderer: ") + SDL_GetError();
        return nullptr;
    }
    // With high DPI the output can have more pixels than the window has points, so the size is
    // asked for, not assumed. It then stays fixed for a software window; SDL scales to later
    // window sizes.
    if (SDL_GetRendererOutputSize(window->m_renderer, &window->m_drawableWidth,
                                  &window->m_drawableHeight) != 0 ||
        window->m_drawableWidth < 1 || window->m_drawableHeight < 1) {
        window->m_drawableWidth = width;
        window->m_drawableHeight = height;
    }
    // Mouse events arrive in these logical units whatever the window's size is later.
    SDL_RenderSetLogicalSize(window->m_renderer, window->m_drawableWidth, window->m_drawableHeight);
    return window;
}

// Must run again after each size change, before the next picture is drawn or mouse position
// mapped. For a 1080 x 1920 frame in a drawable of 1000 x 960 pixels the scale is min(0.926, 0.5)
// = 0.5, the picture 540 x 960 and the left margin (1000 - 540) / 2 = 230.
void SdlWindow::fitGlPicture() {
    int pixelsWide = 0;
    int pixelsHigh = 0;
    SDL_GL_GetDrawableSize(m_window, &pixelsWide, &pixelsHigh);
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(m_window, &pointsWide, &pointsHigh);
    pixelsWide = std::max(pixelsWide, 1);
    pixelsHigh = std::max(pixelsHigh, 1);
    m_pixelsPerPoint = pointsWide > 0 ? float(pixelsWide) / float(pointsWide) : 1.0f;
    const float scale =
        std::min(float(pixelsWide) / m_frameSize.width, float(pixelsHigh) / m_frameSize.height);
    // Rounding must not push the picture past the drawable, which could make a margin negative,
    // nor down to 0, since toFrame() divides by these sizes.
    m_drawableWidth = std::clamp(int(std::lround(m_frameSize.width * scale)), 1, pixelsWide);
    m_drawableHeight = std::clamp(int(std::lround(m_frameSize.height * scale)), 1, pixelsHigh);
    m_originX = (pixelsWide - m_drawableWidth) / 2;
    m_originY = (pixelsHigh - m_drawableHeight) / 2;
    // GL counts rows from the bottom and the mouse from the top, so both margins are kept. They
    // differ when the spare height is odd: 41 spare rows give 20 below and 21 above.
    m_topMargin = pixelsHigh - m_drawableHeight - m_originY;
}

// The flag starts out true, so the first call asks for a draw; several exposures between two calls
// count as one.
bool SdlWindow::takeRedrawRequest() {
    const bool redraw = m_redraw;
    m_redraw = false;
    return redraw;
}

std::unique_ptr<GlesSurface> SdlWindow::glSurface() {
#ifdef VELLORAN_HAS_GLES
    if (m_context != nullptr) {
        // The origins go in by reference, so a surface handed out earlier follows later resizes.
        return std::make_unique<WindowSurface>(m_window, m_context, m_originX, m_originY,
                                               m_keepsPicture);
    }
#endif
    return nullptr;
}

void SdlWindow::swapGl() {
    if (m_context != nullptr) {
        SDL_GL_SwapWindow(m_window);
    }
}

// Also runs for a half-opened window, hence the null checks. The texture belongs to the renderer,
// and the renderer and the context to the window, so the order is from the inside out.
SdlWindow::~SdlWindow() {
    if (m_texture != nullptr) {
        SDL_DestroyTexture(m_texture);
    }
    if (m_renderer != nullptr) {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_context != nullptr) {
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    // SDL counts the starts of a subsystem, so this undoes only the one made in open().
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 SdlWindow::toFrame(int x, int y) const {
    // Aims at the middle of the mouse's unit, not its corner. With a 1080 wide frame shown 540
    // wide, x = 100 in the picture gives 100.5 * 1080 / 540 = 201.
    float px = static_cast<float>(x) + 0.5f;
    float py = static_cast<float>(y) + 0.5f;
    if (m_context != nullptr) {
        // Window points to the letterboxed picture's pixels (y from the top).
        px = px * m_pixelsPerPoint - float(m_originX);
        py = py * m_pixelsPerPoint - float(m_topMargin);
    }
    float fx = px * m_frameSize.width / m_drawableWidth;
    float fy = py * m_frameSize.height / m_drawableHeight;
    // Points in the black margins, or outside the window during a drag, land on the nearest edge
    // of the frame.
    return {std::clamp(fx, 0.0f, m_frameSize.width), std::clamp(fy, 0.0f, m_frameSize.height)};
}

// The listener and the dispatchers are called from inside the loop, which goes on using this
// object, so they must not destroy the window.
void SdlWindow::pumpEvents(Listener& listener) {
    Director& director = Director::instance();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            listener.closeRequested();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The button may be released where this window does not see it. Clearing the flag
                // also makes a late release be ignored, so a cancelled touch is not ended as well.
                if (m_touching) {
                    m_touching = false;
                    director.touchDispatcher().cancelAllTouches();
                }
                listener.focusChanged(false);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                listener.focusChanged(true);
            } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                // SDL also sends SDL_QUIT when the last window is closed, so one click can reach
                // the listener twice.
                listener.closeRequested();
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (m_context != nullptr) {
                    // Refitted at once, because mouse events later in the same queue are mapped
                    // with the new margins.
                    fitGlPicture();
                }
                m_redraw = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !m_touching) {
                m_touching = true;
                director.touchDispatcher().touchBegan(0, toFrame(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_touching) {
                director.touchDispatcher().touchMoved(0, toFrame(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_touching) {
                m_touching = false;
                director.touchDispatcher().touchEnded(0, toFrame(event.button.x, event.button.y));
            }
            break;
        case SDL_KEYDOWN:
            // Both back keys share one state: if the second goes down while the first is held, it
            // is ignored, and the first release of either ends the press.
            if (isBackKey(event.key.keysym.sym) && event.key.repeat == 0 && !m_backDown) {
                m_backDown = true;
                director.keyDispatcher().keyPressed(KeyCode::Back);
            }
            break;
        case SDL_KEYUP:
            if (isBackKey(event.key.keysym.sym) && m_backDown) {
                m_backDown = false;
                director.keyDispatcher().keyReleased(KeyCode::Back);
            }
            break;
        default:
            break;
        }
    }
}

void SdlWindow::present(const Framebuffer& picture) {
    const PixelRect whole{0, 0, picture.width(), picture.height()};
    present(picture, std::span<const PixelRect>(&whole, 1));
}

// The texture holds the picture from earlier calls, so `changed` must cover everything that
// differs from it; an area left out keeps showing its old pixels.
void SdlWindow::present(const Framebuffer& picture, std::span<const PixelRect> changed) {
    if (picture.empty()) {
        return;
    }
    // Declared outside the block below because `changed` may point at it until the loop is done.
    const PixelRect whole{0, 0, picture.width(), picture.height()};
    if (m_texture == nullptr || m_textureWidth != picture.width() ||
        m_textureHeight != picture.height()) {
        if (m_texture != nullptr) {
            SDL_DestroyTexture(m_texture);
        }
        // RGBA32 names the byte order R, G, B, A: the framebuffer's layout.
        m_texture =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                              picture.width(), picture.height());
        // The member is null now, so the next call tries again and the destructor has nothing to
        // free twice.
        if (m_texture == nullptr) {
            logError(kTag, std::string("no texture for the picture: ") + SDL_GetError());
            return;
        }
        m_textureWidth = picture.width();
        m_textureHeight = picture.height();
        // A new texture has no picture yet, so the caller's areas are not enough.
        changed = std::span<const PixelRect>(&whole, 1);
        // Frames are opaque (cleared to black), so no blending is needed.
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    }
    for (const PixelRect& changedArea : changed) {
        // Clipped so that no pixels outside the picture are read: in a 540 wide picture, columns
        // 500 to 600 become 500 to 540.
        const PixelRect area = changedArea.intersected(whole);
        if (area.empty()) {
            continue;
        }
        const SDL_Rect rect{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
        // The source starts at the area's first pixel, but the step between rows is that of the
        // whole picture, in bytes: 540 pixels make 2160.
        SDL_UpdateTexture(m_texture, &rect, picture.row(area.y0) + area.x0,
                          picture.width() * static_cast<int>(sizeof(std::uint32_t)));
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    // Done on each call, even with nothing changed, as the back buffer's content is not kept after
    // a present. The clear also blackens the bars around the logical size.
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

} // namespace engine
