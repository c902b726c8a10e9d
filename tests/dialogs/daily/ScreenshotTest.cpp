#include "engine/render/Screenshot.h"

#include "DailyFixture.h"

#include <filesystem>

namespace {

// Pictures of the sign-in and the wheel over the map once they have popped in, written to
// the build tree (screenshots/) for people to look at.
TEST_F(DailyTest, ScreenshotsOfTheSignInAndTheWheel) {
    const std::filesystem::path folder = std::filesystem::path(VELLORAN_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    startDayAfter(3);
    showMap();
    ASSERT_NE(dialogOnMap<SignInDialog>("SignInDialog"), nullptr);
    driver->advance(1.0f);
    EXPECT_TRUE(engine::takeScreenshot(folder / "signin-dialog.png"));

    tap(under(dialogOnMap<SignInDialog>("SignInDialog"), "btn_close"));
    driver->advance(1.0f);
    ASSERT_NE(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
    EXPECT_TRUE(engine::takeScreenshot(folder / "daily-dialog.png"));
    levels().setSignClose(false);
}

} // namespace
