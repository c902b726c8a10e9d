#include "engine/sdl/SdlWindow.h"

#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Framebuffer.h"
#include "engine/scene/Director.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr const char* kTag = "window";

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

// Without a display SDL falls back to a video driver that draws nowhere, and a window on it
// would run unseen. Only a driver asked for by name (SDL_VIDEODRIVER, as tests do) may.
bool hasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    const std::string_view name(driver);
    if (name != "offscreen" && name != "dummy") {
        return true;
    }
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked != nullptr && *asked != '\0';
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(std::string_view title, Size frameSize,
                                           std::string& error, float screenShare) {
    if (frameSize.width < 1 || frameSize.height < 1) {
        error = "the frame size is empty";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video device: ") + SDL_GetError();
        return nullptr;
    }
    if (!hasDisplay()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY "
                "leads to one)";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow);
    window->m_frameSize = frameSize;

    float scale = 1;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        scale = std::min({1.0f, usable.w * screenShare / frameSize.width,
                          usable.h * screenShare / frameSize.height});
    }
    int width = std::max(1, static_cast<int>(std::lround(frameSize.width * scale)));
    int height = std::max(1, static_cast<int>(std::lround(frameSize.height * scale)));
    std::string name(title);
    window->m_window =
        SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->m_window == nullptr) {
        error = std::string("the window cannot be made: ") + SDL_GetError();
        return nullptr;
    }
    window->m_renderer = SDL_CreateRenderer(window->m_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (window->m_renderer == nullptr) {
        window->m_renderer = SDL_CreateRenderer(window->m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window->m_renderer == nullptr) {
        error = std::string("the window has no renderer: ") + SDL_GetError();
        return nullptr;
    }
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

SdlWindow::~SdlWindow() {
    if (m_texture != nullptr) {
        SDL_DestroyTexture(m_texture);
    }
    if (m_renderer != nullptr) {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 SdlWindow::toFrame(int x, int y) const {
    float fx = (static_cast<float>(x) + 0.5f) * m_frameSize.width / m_drawableWidth;
    float fy = (static_cast<float>(y) + 0.5f) * m_frameSize.height / m_drawableHeight;
    return {std::clamp(fx, 0.0f, m_frameSize.width), std::clamp(fy, 0.0f, m_frameSize.height)};
}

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
                if (m_touching) {
                    m_touching = false;
                    director.touchDispatcher().cancelAllTouches();
                }
                listener.focusChanged(false);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                listener.focusChanged(true);
            } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                listener.closeRequested();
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
    if (picture.empty()) {
        return;
    }
    if (m_texture == nullptr || m_textureWidth != picture.width() ||
        m_textureHeight != picture.height()) {
        if (m_texture != nullptr) {
            SDL_DestroyTexture(m_texture);
        }
        // RGBA32 names the byte order R, G, B, A: the framebuffer's layout.
        m_texture =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                              picture.width(), picture.height());
        if (m_texture == nullptr) {
            logError(kTag, std::string("no texture for the picture: ") + SDL_GetError());
            return;
        }
        m_textureWidth = picture.width();
        m_textureHeight = picture.height();
        // Frames are opaque (cleared to black), so no blending is needed.
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(m_texture, nullptr, picture.data(),
                      picture.width() * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

} // namespace engine
