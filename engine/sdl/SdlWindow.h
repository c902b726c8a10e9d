#pragma once

#include "engine/base/Geometry.h"
#include "engine/gles/GlesSurface.h"
#include "engine/render/RasterTarget.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
typedef void* SDL_GLContext;

namespace engine {

class Framebuffer;

// A desktop window that shows the software framebuffer and turns the mouse and the
// keyboard into the engine's input:
//   - left button down, motion while held, up: touch 0 began, moved, ended, at the
//     matching point of the game's frame (pixels, origin top-left);
//   - Escape and the back key of a keyboard: the back key (KeyCode::Back), press and
//     release; key repeats are dropped;
//   - focus lost (which also cancels a touch in progress) and regained, and a request to
//     close the window, go to the listener.
//
// The game's frame keeps its size (e.g. 1080 x 1920); the window shows it scaled down to
// fit the screen, and the canvas (drawableSize) is the window's size in pixels, so the
// frame is drawn once at the resolution that is actually shown. A resized window
// letterboxes the picture and keeps the mouse mapping right.
//
// A window shows either software pictures (present(), through an SDL renderer) or what a
// GL canvas draws on its OpenGL ES 2 context (glSurface(), then swapGl()).
class SdlWindow {
public:
    enum class Presentation { Software, OpenGl };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void focusChanged(bool focused) = 0;
        virtual void closeRequested() = 0;
    };

    // Opens a window titled `title` for a frame of `frameSize` pixels, at most
    // `screenShare` of the usable screen in each direction. Nothing, with `error` set, when
    // SDL has no video device, there is no display (only SDL's drawing-nowhere drivers,
    // unless SDL_VIDEODRIVER names one), or the window (or, for OpenGl, its ES 2 context
    // with an 8-bit stencil) cannot be made.
    [[nodiscard]] static std::unique_ptr<SdlWindow>
    open(std::string_view title, Size frameSize, std::string& error, float screenShare = 0.9f,
         Presentation presentation = Presentation::Software);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] Size frameSize() const { return m_frameSize; }
    // The size in pixels to draw each picture at.
    [[nodiscard]] int drawableWidth() const { return m_drawableWidth; }
    [[nodiscard]] int drawableHeight() const { return m_drawableHeight; }
    [[nodiscard]] SDL_Window* handle() const { return m_window; }

    [[nodiscard]] Presentation presentation() const {
        return m_context != nullptr ? Presentation::OpenGl : Presentation::Software;
    }

    // Handles every pending event (input to the director's dispatchers, the rest to the
    // listener). Main thread only.
    void pumpEvents(Listener& listener);
    // True once after the window was uncovered or resized: what it shows must be drawn
    // again even if the frame did not change. The drawable size may have changed.
    [[nodiscard]] bool takeRedrawRequest();

    // Software windows: shows a picture of drawableWidth() x drawableHeight() pixels; a
    // picture of another size is stretched. Only the `changed` areas are sent anew when
    // the picture's size is the one shown before.
    void present(const Framebuffer& picture);
    void present(const Framebuffer& picture, std::span<const PixelRect> changed);
    // OpenGL windows: the window's framebuffer for a GlesCanvas, letterboxed to the frame's
    // shape; it must not outlive the window. nullptr for a software window.
    [[nodiscard]] std::unique_ptr<GlesSurface> glSurface();
    // OpenGL windows: shows what was drawn since the last swap.
    void swapGl();

private:
    SdlWindow() = default;
    [[nodiscard]] Vec2 toFrame(int x, int y) const;
    // OpenGL windows: the drawable size and the letterboxed rectangle in it.
    void fitGlPicture();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    Size m_frameSize;
    SDL_GLContext m_context = nullptr;
    bool m_keepsPicture = false; // the GL back buffer survives swaps
    int m_drawableWidth = 0;
    int m_drawableHeight = 0;
    // OpenGL windows: the picture's lower-left corner in the drawable (pixels from the
    // bottom-left), and drawable pixels per window point (mouse events come in points).
    int m_originX = 0;
    int m_originY = 0;
    int m_topMargin = 0;
    float m_pixelsPerPoint = 1;
    bool m_redraw = true;
    bool m_touching = false;
    bool m_backDown = false;
};

} // namespace engine
