#include "engine/render/Screenshot.h"

#include "ChallengeFixture.h"
#include "engine/platform/Random.h"
#include "tests/support/PngPixels.h"

#include <functional>

using testing_support::readPng;

namespace {

int brightness(const std::vector<unsigned char>& pixels, int width, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return pixels[at] + pixels[at + 1] + pixels[at + 2];
}

// Pictures of the five challenge dialogs once their entry animations have ended, over the
// map or the card-play scene they belong to, written to the build tree (screenshots/) for
// people to look at. The panel stands out from the darkened screen around it.
TEST_F(ChallengeTest, ScreenshotsOfTheChallengeDialogsAfterTheirEntry) {
    const std::filesystem::path folder = std::filesystem::path(VELLORAN_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    // A level with two goals; the first met, the second not.
    auto trackers = [] {
        engine::Ref<Challenge> met(Challenge::create(12, true));
        met->showProgress(static_cast<int>(met->getChallengeContent().size()));
        return std::vector<engine::Ref<Challenge>>{
            met, engine::Ref<Challenge>(Challenge::create(13, true))};
    };
    struct Shot {
        const char* file;
        std::function<BaseDialog*()> open;
    };
    const Shot shots[] = {
        {"challenge-start.png",
         [this]() -> BaseDialog* {
             showMapAtChallenge(kTwoBlack);
             return ChallengeStart::create(kTwoGoals, 0.2f);
         }},
        {"challenge-goals.png",
         [this]() -> BaseDialog* {
             playLevel(kTwoGoals);
             return dialogNamed<ChallengeStrak>("ChallengeStrak");
         }},
        {"challenge-win.png",
         [&]() -> BaseDialog* {
             playLevel(kTwoGoals);
             acceptGoals();
             return ChallengeWin::create(0, kTwoGoals, true, Challenge::goalRows(trackers()));
         }},
        {"challenge-rewards.png",
         [this]() -> BaseDialog* {
             playLevel(kTwoGoals);
             acceptGoals();
             return WinDialogChallenge::create(kTwoGoals, 5400, 1800, 345, 0);
         }},
        {"challenge-end.png",
         [&]() -> BaseDialog* {
             playLevel(kTwoGoals);
             acceptGoals();
             return ChallengeEnd::create(0, kTwoGoals, false, Challenge::goalRows(trackers()));
         }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        engine::seedRandom(7);
        BaseDialog* dialog = shot.open();
        ASSERT_NE(dialog, nullptr);
        if (dialog->parent() == nullptr) {
            driver->runningScene()->addChild(dialog);
        }
        driver->advance(1.5f);
        const std::filesystem::path file = folder / shot.file;
        ASSERT_TRUE(engine::takeScreenshot(file));
        int width = 0;
        int height = 0;
        const std::vector<unsigned char> pixels = readPng(file, width, height);
        ASSERT_EQ(width, 720);
        ASSERT_EQ(height, 1280);
        // The backdrop darkens the screen's edge; the panel's middle is lit.
        EXPECT_LT(brightness(pixels, width, 4, 640), 200);
        EXPECT_GT(brightness(pixels, width, 360, 640), brightness(pixels, width, 4, 640));
    }
}

} // namespace
