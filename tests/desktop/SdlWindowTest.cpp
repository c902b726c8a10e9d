/*
 * Drives a window through SDL's own event queue and checks what reaches the game. The helpers push
 * made-up mouse, key and window events; pumpEvents then turns them into touches and keys, which
 * the listeners set up in SetUp write to m_input, and into focus and close calls, which go to
 * m_recorder. Nothing is recorded until pumpEvents runs, so a test queues its events first and
 * then pumps once. The last test goes the other way and reads back the pixels of a presented
 * picture.
 */
#include "engine/sdl/SdlWindow.h"

#include "engine/input/KeyListener.h"
#include "engine/input/TouchListener.h"
#include "engine/render/Framebuffer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace desktop {
namespace {

// Keeps focus and close calls in order of arrival, apart from m_input, so a test can check both
// lists after one pump.
struct Recorder : engine::SdlWindow::Listener {
    void focusChanged(bool focused) override { events.push_back(focused ? "focus" : "blur"); }
    void closeRequested() override { events.push_back("close"); }
    std::vector<std::string> events;
};

// A window on SDL's off-screen video driver (no display needed) over a scene that
// records what its touch and key listeners hear, in design units.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it has to be set before the
        // window is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        // The layer covers the whole 720 x 1280 design area, so a touch at any point of the frame
        // falls on it.
        layer->setContentSize({720, 1280});
        scene->addChild(layer, 0, "layer");
        auto* touches = engine::TouchListener::create(layer);
        touches->onBegan = [this](const engine::Touch& t) {
            note("began", t.worldPoint);
            // Accepts the touch; the tests count on the later moved, ended or cancelled calls for
            // it.
            return true;
        };
        touches->onMoved = [this](const engine::Touch& t) { note("moved", t.worldPoint); };
        touches->onEnded = [this](const engine::Touch& t) { note("ended", t.worldPoint); };
        touches->onCancelled = [this](const engine::Touch&) { m_input.push_back("cancelled"); };
        engine::Director::instance().touchDispatcher().addListener(touches);
        auto* keys = engine::KeyListener::create(layer);
        keys->onPressed = [this](engine::KeyCode k) {
            // Key codes are recorded as their enum numbers, so the expected strings in the key
            // test depend on the order of engine::KeyCode.
            m_input.push_back("pressed " + std::to_string(static_cast<int>(k)));
        };
        keys->onReleased = [this](engine::KeyCode k) {
            m_input.push_back("released " + std::to_string(static_cast<int>(k)));
        };
        engine::Director::instance().keyDispatcher().addListener(keys);
        engine::Director::instance().runFirstScene(scene);

        std::string error;
        m_window = engine::SdlWindow::open("Velloran", {1080, 1920}, error);
        if (!m_window) {
            // A skip in SetUp keeps the test body from running, so the bodies may use m_window
            // without checking it. TearDown still runs, and resetting an empty pointer does
            // nothing.
            GTEST_SKIP() << "no off-screen video driver: " << error;
        }
    }
    void TearDown() override {
        // Closes the window while the driver, the scene's listeners and m_input still exist.
        m_window.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    void note(const char* phase, engine::Vec2 p) {
        m_input.push_back(std::string(phase) + " " + std::to_string(std::lround(p.x)) + " " +
                          std::to_string(std::lround(p.y)));
    }

    // Pushes a mouse event at the drawable point that shows frame point (fx, fy).
    void mouse(Uint32 type, float fx, float fy, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        // The window may be smaller than the frame, so the point is scaled and cut to whole
        // pixels. If the drawable were 500 wide, frame x 270 would become 125, which stands for
        // frame x 270 again; x 271 would also give 125.
        int x = static_cast<int>(fx * m_window->drawableWidth() / 1080);
        int y = static_cast<int>(fy * m_window->drawableHeight() / 1920);
        // SDL_Event is a union: motion and button events keep their position in different members,
        // so the one that matches the type must be filled.
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = SDL_GetWindowID(m_window->handle());
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.windowID = SDL_GetWindowID(m_window->handle());
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        // SDL copies the event into its queue, so the local variable may go out of scope before
        // the pump.
        SDL_PushEvent(&event);
    }
    // A repeat other than 0 marks the key-down events that a held key goes on producing.
    void key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }
    void window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.windowID = SDL_GetWindowID(m_window->handle());
        SDL_PushEvent(&event);
    }

    // Frame size, then design size: 1.5 frame pixels per design unit. Declared before m_window, so
    // it is built first and destroyed last.
    engine::HeadlessDriver m_driver{{1080, 1920}, {720, 1280}};
    std::unique_ptr<engine::SdlWindow> m_window;
    std::vector<std::string> m_input;
    Recorder m_recorder;
};

// The window may shrink to fit the screen but must keep the shape. 1080 / 1920 is 0.5625, and the
// 0.01 leaves room for rounding to whole pixels; a window cut to 1080 x 1080 would give 1.0 and
// fail.
TEST_F(SdlWindowTest, TheWindowIsTitledAndFitsThePhoneFrameOnTheScreen) {
    EXPECT_STREQ(SDL_GetWindowTitle(m_window->handle()), "Velloran");
    EXPECT_LE(m_window->drawableWidth(), 1080);
    EXPECT_LE(m_window->drawableHeight(), 1920);
    double aspect = double(m_window->drawableWidth()) / m_window->drawableHeight();
    EXPECT_NEAR(aspect, 1080.0 / 1920.0, 0.01) << "scaled, not cut";
}

TEST_F(SdlWindowTest, TheMouseTouchesAtTheMatchingDesignPoint) {
    mouse(SDL_MOUSEMOTION, 100, 100); // no button held: not a touch
    mouse(SDL_MOUSEBUTTONDOWN, 540, 960);
    mouse(SDL_MOUSEMOTION, 270, 480);
    mouse(SDL_MOUSEBUTTONUP, 270, 480);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT); // only the left button touches
    m_window->pumpEvents(m_recorder);
    // Frame 1080 x 1920 shows design 720 x 1280 (y up): (540, 960) is (360, 640); the
    // drawable grid is coarser than the frame, so allow a few design units.
    ASSERT_EQ(m_input.size(), 3u) << ::testing::PrintToString(m_input);
    // Splits a recorded line such as "moved 180 960" and allows 4 units on either axis. Worked
    // through for frame (270, 480): x is 270 / 1.5 = 180, and y is 1280 - 480 / 1.5 = 960 because
    // design y grows upwards. The %15s leaves room for the end of the string in name.
    auto near = [](const std::string& line, const char* phase, int x, int y) {
        int gotX = 0, gotY = 0;
        char name[16] = {};
        std::sscanf(line.c_str(), "%15s %d %d", name, &gotX, &gotY);
        return std::string(name) == phase && std::abs(gotX - x) <= 4 && std::abs(gotY - y) <= 4;
    };
    EXPECT_TRUE(near(m_input[0], "began", 360, 640)) << m_input[0];
    EXPECT_TRUE(near(m_input[1], "moved", 180, 960)) << m_input[1];
    EXPECT_TRUE(near(m_input[2], "ended", 180, 960)) << m_input[2];
}

// Escape and Android's back key must both arrive as key code 6. Six events give four lines: the
// repeated key-down and the letter add nothing.
TEST_F(SdlWindowTest, EscapeIsTheBackKeyAndRepeatsAreDropped) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, 1);
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_a);
    key(SDL_KEYDOWN, SDLK_AC_BACK);
    key(SDL_KEYUP, SDLK_AC_BACK);
    m_window->pumpEvents(m_recorder);
    EXPECT_EQ(m_input,
              (std::vector<std::string>{"pressed 6", "released 6", "pressed 6", "released 6"}));
}

TEST_F(SdlWindowTest, FocusAndClosingGoToTheListenerAndLosingFocusCancelsATouch) {
    mouse(SDL_MOUSEBUTTONDOWN, 540, 960);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    mouse(SDL_MOUSEBUTTONUP, 540, 960); // the touch is over already
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_CLOSE);
    m_window->pumpEvents(m_recorder);
    // The two lines are the "began" and the "cancelled"; a button release that still reached the
    // scene would make a third.
    ASSERT_EQ(m_input.size(), 2u) << ::testing::PrintToString(m_input);
    EXPECT_EQ(m_input[1], "cancelled");
    EXPECT_EQ(m_recorder.events, (std::vector<std::string>{"blur", "focus", "close"}));
}

TEST_F(SdlWindowTest, APresentedPictureIsWhatTheWindowShows) {
    // Made exactly as large as the drawable, so no scaling blends neighbouring pixels and exact
    // colours can be compared.
    engine::Framebuffer picture(m_window->drawableWidth(), m_window->drawableHeight());
    picture.clear(200, 40, 10);
    // One blue row on a plain ground tells top from bottom: shown upside down, the top pixel would
    // have blue 10 instead of 255.
    for (int x = 0; x < picture.width(); ++x) {
        picture.row(0)[x] = engine::Framebuffer::premultiply(0, 0, 255, 255);
    }
    m_window->present(picture);
    SDL_Renderer* renderer = SDL_GetRenderer(m_window->handle());
    ASSERT_NE(renderer, nullptr);
    Uint8 shown[4] = {};
    // A single pixel is read, so four bytes are enough for the buffer and for the row pitch.
    // RGBA32 gives them in memory as red, green, blue, alpha.
    SDL_Rect middle{picture.width() / 2, picture.height() / 2, 1, 1};
    // Read back what was drawn before the present (the software renderer keeps it).
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &middle, SDL_PIXELFORMAT_RGBA32, shown, 4), 0)
        << SDL_GetError();
    EXPECT_EQ(shown[0], 200);
    EXPECT_EQ(shown[1], 40);
    EXPECT_EQ(shown[2], 10);
    SDL_Rect top{picture.width() / 2, 0, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &top, SDL_PIXELFORMAT_RGBA32, shown, 4), 0);
    EXPECT_EQ(shown[2], 255) << "the first row is the top of the window";
}

} // namespace
} // namespace desktop
