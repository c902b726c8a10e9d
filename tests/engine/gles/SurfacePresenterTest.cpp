#include "engine/actions/Actions.h"
#include "engine/android/AndroidGlue.h"
#include "engine/android/Application.h"
#include "engine/gles/EglOffscreen.h"
#include "engine/gles/GlesSurfacePresenter.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PictureDifference.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <cstring>

using namespace engine;

namespace {

constexpr std::int64_t kFrame = 1'000'000'000 / 60;
constexpr int kWidth = 270;
constexpr int kHeight = 480;

// A screen of pictures and text: a panel, a turned and scaled picture, a line of text, and
// a picture that moves to the right while `moving` is set.
class PictureApp : public Application {
public:
    explicit PictureApp(std::string picture) : m_picture(std::move(picture)) {}
    bool launch() override {
        Director& director = Director::instance();
        director.setDesignResolution({720, 1280}, ResolutionPolicy::FixedWidth);
        Scene* scene = Scene::create();
        Panel* panel = Panel::create(director.designSize());
        panel->setBackgroundColor({30, 60, 90});
        panel->setBackgroundOpacity(255);
        scene->addChild(panel);
        Sprite* turned = Sprite::createWithFile(m_picture);
        turned->setPosition({360, 800});
        turned->setRotation(30);
        turned->setScale(3);
        scene->addChild(turned);
        Text* line = Text::create("Level 12", 60);
        line->setPosition({360, 300});
        scene->addChild(line);
        mover = Sprite::createWithFile(m_picture);
        mover->setPosition({100, 500});
        mover->setScale(2);
        scene->addChild(mover);
        director.runFirstScene(scene);
        return true;
    }
    void enterBackground() override {}
    void enterForeground() override {}

    Sprite* mover = nullptr;

private:
    std::string m_picture;
};

class SurfacePresenterTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Director::instance().reset();
        const std::string picture = makePng("card.png", 40, 56, [](int x, int y) {
            return Color4{std::uint8_t(60 + 4 * x), std::uint8_t(250 - 4 * y), 40,
                          std::uint8_t(x < 3 ? 120 : 255)};
        });
        m_app = std::make_unique<PictureApp>(picture);
        m_glue.setApplication(m_app.get());
        auto presenter = std::make_unique<GlesSurfacePresenter>();
        m_presenter = presenter.get();
        m_glue.setSurfacePresenter(std::move(presenter));
    }
    void TearDown() override {
        m_glue.setSurfacePresenter(nullptr);
        Director::instance().reset();
        Settings::instance().close();
        Files::instance().setSearchPaths(Files::defaultSearchPaths());
        Device::setLanguageOverride(std::nullopt);
        RenderFixture::TearDown();
    }

    // A surface standing for the surface view's: a GL context of its own, current, with
    // a framebuffer of the frame's size bound.
    std::unique_ptr<EglOffscreen> openSurface() {
        std::string error;
        std::unique_ptr<EglOffscreen> surface = EglOffscreen::open(error);
        EXPECT_TRUE(surface) << error;
        if (surface) {
            EXPECT_TRUE(surface->resize(kWidth, kHeight));
            surface->bind();
        }
        return surface;
    }

    void start() {
        ASSERT_TRUE(
            m_glue.start({{dir()}, dir() / "files", "en_US", Size{float(kWidth), float(kHeight)}}));
        step();
    }
    void step() {
        m_now += kFrame;
        m_glue.frame(m_now);
    }

    // What the bound framebuffer holds, rows from the top.
    static Framebuffer surfacePicture() {
        Framebuffer picture(kWidth, kHeight);
        std::vector<std::uint32_t> rows(std::size_t(kWidth) * kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        for (int y = 0; y < kHeight; ++y) {
            std::memcpy(picture.row(y), rows.data() + std::size_t(kHeight - 1 - y) * kWidth,
                        kWidth * sizeof(std::uint32_t));
        }
        return picture;
    }
    // The software renderer's picture of the same frame, through the glue's fallback.
    Framebuffer softwarePicture() {
        std::vector<std::int32_t> argb(std::size_t(kWidth) * kHeight);
        EXPECT_TRUE(m_glue.copyPicture(argb));
        Framebuffer picture(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const auto c = std::uint32_t(argb[std::size_t(y) * kWidth + x]);
                picture.row(y)[x] =
                    Framebuffer::premultiply(std::uint8_t(c >> 16), std::uint8_t(c >> 8),
                                             std::uint8_t(c), std::uint8_t(c >> 24));
            }
        }
        return picture;
    }
    void expectTheSoftwarePicture() {
        const Framebuffer gl = surfacePicture();
        const testing_support::Difference difference =
            testing_support::compare(gl, softwarePicture());
        EXPECT_TRUE(difference.withinTolerance()) << difference.describe();
        EXPECT_GT(testing_support::changedFromClear(gl, {30, 60, 90, 255}), 5000U)
            << "the pictures and the text show";
    }

    std::unique_ptr<PictureApp> m_app;
    AndroidGlue m_glue;
    GlesSurfacePresenter* m_presenter = nullptr;
    std::int64_t m_now = 3'000'000'000;
};

// The GL path draws what the software renderer draws; a still frame is shown again
// without being drawn, a changed one is drawn; after a new context (the surface view's,
// after a pause) the pictures are uploaded to it again and the frame is drawn whole.
TEST_F(SurfacePresenterTest, TheGlPathShowsTheSoftwarePictureAndSurvivesANewContext) {
    std::unique_ptr<EglOffscreen> surface = openSurface();
    ASSERT_TRUE(surface);
    start();
    ASSERT_TRUE(m_glue.drawSurface());
    expectTheSoftwarePicture();
    EXPECT_EQ(m_presenter->framesDrawn(), 1U);

    glClearColor(0, 0, 0, 1); // a swap leaves the back buffer undefined
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(m_glue.drawSurface());
    EXPECT_EQ(m_presenter->framesDrawn(), 1U) << "a still frame is not drawn again";
    expectTheSoftwarePicture();

    m_app->mover->setPosition({160, 520});
    step();
    ASSERT_TRUE(m_glue.drawSurface());
    EXPECT_EQ(m_presenter->framesDrawn(), 2U);
    expectTheSoftwarePicture();

    // The surface view's context is lost on a pause and made anew on the resume: a context
    // of its own, sharing nothing with the first (kept alive, as the display is shared).
    std::unique_ptr<EglOffscreen> next = openSurface();
    ASSERT_TRUE(next);
    m_glue.surfaceCreated();
    ASSERT_TRUE(m_glue.drawSurface());
    EXPECT_EQ(m_presenter->framesDrawn(), 3U);
    expectTheSoftwarePicture();
    m_glue.setSurfacePresenter(nullptr); // while its context is current
}

// Without a current context, or without a presenter, the GL path says so and draws
// nothing; the app then shows the software picture.
TEST_F(SurfacePresenterTest, WithoutAContextOrAPresenterTheGlPathFailsWithALine) {
    start();
    ASSERT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    {
        testing_support::LogCapture log;
        EXPECT_FALSE(m_glue.drawSurface());
        EXPECT_TRUE(log.contains("no current GL context"));
    }
    m_glue.setSurfacePresenter(nullptr);
    testing_support::LogCapture log;
    EXPECT_FALSE(m_glue.drawSurface());
    EXPECT_TRUE(log.contains("software renderer only"));
}

} // namespace
