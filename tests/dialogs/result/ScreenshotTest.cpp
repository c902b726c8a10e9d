#include "engine/render/Screenshot.h"

#include "ResultFixture.h"
#include "engine/platform/Random.h"
#include "tests/support/PngPixels.h"

using testing_support::readPng;

namespace {

int brightness(const std::vector<unsigned char>& pixels, int width, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return pixels[at] + pixels[at + 1] + pixels[at + 2];
}

// Pictures of the two result dialogs once their entry animations have ended, written to the
// build tree (screenshots/) for people to look at. The panel stands out from the darkened
// table around it.
TEST_F(ResultTest, ScreenshotsOfTheResultDialogsAfterTheirEntry) {
    const std::filesystem::path folder = std::filesystem::path(VELLORAN_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    struct Shot {
        const char* file;
        bool won;
    };
    for (const Shot& shot : {Shot{"win-dialog.png", true}, Shot{"fail-dialog.png", false}}) {
        SCOPED_TRACE(shot.file);
        engine::seedRandom(7);
        BaseDialog* dialog = shot.won ? static_cast<BaseDialog*>(win(9, 9000, 2, 345))
                                      : static_cast<BaseDialog*>(fail(9, 345, 0));
        ASSERT_NE(dialog, nullptr);
        driver->advance(2.2f);
        const std::filesystem::path file = folder / shot.file;
        ASSERT_TRUE(engine::takeScreenshot(file));
        int width = 0;
        int height = 0;
        const std::vector<unsigned char> pixels = readPng(file, width, height);
        ASSERT_EQ(width, 720);
        ASSERT_EQ(height, 1280);
        // The backdrop darkens the screen's edge; the panel's middle is lit.
        EXPECT_LT(brightness(pixels, width, 10, 640), 200);
        EXPECT_GT(brightness(pixels, width, 360, 640), brightness(pixels, width, 10, 640));
    }
}

} // namespace
