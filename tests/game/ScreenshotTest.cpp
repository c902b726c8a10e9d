#include "engine/render/Screenshot.h"

#include "SceneFixture.h"
#include "game/MoveRule.h"
#include "tests/support/PngPixels.h"

using testing_support::readPng;

// Pictures of the card-play scene drawn off screen: a level just dealt, and the same level
// after some moves. They land in the build tree (screenshots/) for people to look at.
TEST_F(SceneTest, ScreenshotsOfADealtLevelAndOfAGameUnderWay) {
    const std::filesystem::path folder = std::filesystem::path(VELLORAN_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    startAndDeal(5);
    const std::filesystem::path dealt = folder / "game-dealt.png";
    ASSERT_TRUE(engine::takeScreenshot(dealt));

    for (int move = 0; move < 8; ++move) {
        settle();
        Poker* playable = nullptr;
        for (engine::Node* child : m_scene->layoutArea()->children()) {
            auto* card = dynamic_cast<Poker*>(child);
            if (card != nullptr && card->isPositive() &&
                canCollect(card->getPokerFace(), m_scene->wasteFace())) {
                playable = card;
                break;
            }
        }
        if (playable != nullptr) {
            tapCard(playable);
        } else {
            tapStock();
        }
    }
    settle();
    const std::filesystem::path underWay = folder / "game-under-way.png";
    ASSERT_TRUE(engine::takeScreenshot(underWay));

    int width = 0;
    int height = 0;
    const std::vector<unsigned char> before = readPng(dealt, width, height);
    ASSERT_EQ(width, 720);
    ASSERT_EQ(height, 1280);
    const std::vector<unsigned char> after = readPng(underWay, width, height);
    ASSERT_EQ(after.size(), before.size());
    // The layout area (the upper half of the table) has lost cards: its pixels changed.
    std::size_t changed = 0;
    for (int y = 200; y < 700; ++y) {
        for (int x = 0; x < 720; ++x) {
            const std::size_t at =
                (static_cast<std::size_t>(y) * 720 + static_cast<std::size_t>(x)) * 4;
            changed += before[at] != after[at] || before[at + 1] != after[at + 1];
        }
    }
    EXPECT_GT(changed, 5000u);
}
