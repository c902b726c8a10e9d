#pragma once

#include "engine/base/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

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
class SdlWindow {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void focusChanged(bool focused) = 0;
        virtual void closeRequested() = 0;
    };

    // Opens a window titled `title` for a frame of `frameSize` pixels, at most
    // `screenShare` of the usable screen in each direction. Nothing, with `error` set, when
    // SDL has no video device, there is no display (only SDL's drawing-nowhere drivers,
    // unless SDL_VIDEODRIVER names one), or the window cannot be made.
    [[nodiscard]] static std::unique_ptr<SdlWindow>
    open(std::string_view title, Size frameSize, std::string& error, float screenShare = 0.9f);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] Size frameSize() const { return m_frameSize; }
    // The size in pixels to draw each picture at.
    [[nodiscard]] int drawableWidth() const { return m_drawableWidth; }
    [[nodiscard]] int drawableHeight() const { return m_drawableHeight; }
    [[nodiscard]] SDL_Window* handle() const { return m_window; }

    // Handles every pending event (input to the director's dispatchers, the rest to the
    // listener). Main thread only.
    void pumpEvents(Listener& listener);
    // Shows a picture of drawableWidth() x drawableHeight() pixels; a picture of another
    // size is stretched.
    void present(const Framebuffer& picture);

private:
    SdlWindow() = default;
    [[nodiscard]] Vec2 toFrame(int x, int y) const;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    Size m_frameSize;
    int m_drawableWidth = 0;
    int m_drawableHeight = 0;
    bool m_touching = false;
    bool m_backDown = false;
};

} // namespace engine
