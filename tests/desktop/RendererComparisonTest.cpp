#include "DesktopTestSupport.h"
#include "engine/render/Framebuffer.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/PngPixels.h"
#include "tests/support/SceneSetups.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace desktop {
namespace {

// The picture of a PNG file as a framebuffer (the screens are opaque, so straight and
// premultiplied colour are the same); empty when it cannot be read.
engine::Framebuffer readPicture(const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> rgba = testing_support::readPng(file, width, height);
    engine::Framebuffer picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
            picture.row(y)[x] = engine::Framebuffer::premultiply(p[0], p[1], p[2], p[3]);
        }
    }
    return picture;
}

// Runs a set-up's script with the renderer given, ending in a screenshot; the program's
// messages when it fails.
std::string takeShot(const testing_support::SceneSetup& setup, const char* renderer,
                     const std::filesystem::path& dir, const std::filesystem::path& shot) {
    const std::filesystem::path script = dir / (std::string(renderer) + ".script");
    std::ofstream(script) << setup.script << "screenshot \"" << shot.string() << "\"\n";
    const std::filesystem::path errors = dir / (std::string(renderer) + ".err");
    std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(VELLORAN_PROGRAM) + "' script '" +
                          script.string() + "' " + testing_support::kSceneSetupOptions +
                          " --renderer " + renderer;
    if (setup.level) {
        command += " --level " + std::to_string(*setup.level);
    }
    command += " >/dev/null 2>'" + errors.string() + "'";
    if (std::system(command.c_str()) == 0) {
        return {};
    }
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    std::string tail = text.str();
    return tail.substr(tail.size() > 1500 ? tail.size() - 1500 : 0);
}

// Every scene and dialog drawn by the OpenGL ES renderer (off screen, EGL on Mesa's
// software driver) and by the software renderer, the reference: the pictures agree within
// PictureDifference's tolerance.
TEST(RendererComparison, EveryScreenLooksTheSameThroughOpenGlAndTheSoftwareRenderer) {
    for (const testing_support::SceneSetup& setup : testing_support::sceneSetups()) {
        SCOPED_TRACE(setup.name);
        testing::TemporaryDirectory dir;
        const std::filesystem::path software = dir.path() / "software.png";
        const std::filesystem::path gl = dir.path() / "gl.png";
        const std::string softwareRun = takeShot(setup, "software", dir.path(), software);
        ASSERT_EQ(softwareRun, "");
        const std::string glRun = takeShot(setup, "gl", dir.path(), gl);
        ASSERT_EQ(glRun, "");
        const engine::Framebuffer reference = readPicture(software);
        const engine::Framebuffer drawn = readPicture(gl);
        ASSERT_EQ(reference.width(), 1080);
        ASSERT_EQ(reference.height(), 1920);
        const testing_support::Difference difference = testing_support::compare(reference, drawn);
        EXPECT_TRUE(difference.withinTolerance()) << difference.describe();
        std::cout << setup.name << ": " << difference.describe() << '\n';
    }
}

} // namespace
} // namespace desktop
