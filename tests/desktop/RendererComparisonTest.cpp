#include "DesktopTestSupport.h"
#include "desktop/SheetShots.h"
#include "engine/render/Framebuffer.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/PngPixels.h"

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

// Writes the English contact sheet at the phone's frame size with the renderer given; the
// program's messages when it fails.
std::string writeSheet(const char* renderer, const std::filesystem::path& dir) {
    const std::filesystem::path errors = dir.string() + ".err";
    const std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(VELLORAN_PROGRAM) +
                                "' sheet '" + dir.string() +
                                "' --language en --frame 1080x1920 --renderer " + renderer +
                                " >/dev/null 2>'" + errors.string() + "'";
    if (std::system(command.c_str()) == 0) {
        return {};
    }
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    std::string tail = text.str();
    return tail.substr(tail.size() > 1500 ? tail.size() - 1500 : 0);
}

// Every scene and dialog of the contact sheet drawn by the OpenGL ES renderer (off screen,
// EGL on Mesa's software driver) and by the software renderer, the reference: the pictures
// agree within PictureDifference's tolerance.
TEST(RendererComparison, EveryScreenLooksTheSameThroughOpenGlAndTheSoftwareRenderer) {
    testing::TemporaryDirectory dir;
    const std::filesystem::path software = dir.path() / "software";
    const std::filesystem::path gl = dir.path() / "gl";
    ASSERT_EQ(writeSheet("software", software), "");
    ASSERT_EQ(writeSheet("gl", gl), "");
    for (const SheetShot& shot : sheetShots()) {
        SCOPED_TRACE(shot.name);
        const std::string file = "en/" + shot.name + ".png";
        const engine::Framebuffer reference = readPicture(software / file);
        const engine::Framebuffer drawn = readPicture(gl / file);
        ASSERT_EQ(reference.width(), 1080);
        ASSERT_EQ(reference.height(), 1920);
        const testing_support::Difference difference = testing_support::compare(reference, drawn);
        EXPECT_TRUE(difference.withinTolerance()) << difference.describe();
        std::cout << shot.name << ": " << difference.describe() << '\n';
    }
}

} // namespace
} // namespace desktop
