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

// The task panel with its markers part filled, and the tutorial overlays of the collect and
// the task tutorials.
TEST_F(SceneTest, ScreenshotsOfTheTaskPanelAndOfTutorialOverlays) {
    const std::filesystem::path folder = std::filesystem::path(VELLORAN_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    UserLevelData::getInstance()->setLevelUnlock(2, 0, 0, 0);
    UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);

    // From the start card 6: a black 7, a red 8, a black 9 lying open.
    writeLevel(1, {{"1", 7, {120, 300}, 1, 0},
                   {"2", 13 + 8, {260, 300}, 1, 0},
                   {"3", 9, {400, 300}, 1, 0},
                   {"4_1_2_3", 0, {260, 150}, 0, 0}});
    startAndDeal(1);
    m_driver->advance(2);
    for (const int id : {1, 2}) {
        tapCard(card(id));
        settle();
    }
    const std::filesystem::path task = folder / "game-task-panel.png";
    ASSERT_TRUE(engine::takeScreenshot(task));
    EXPECT_EQ(taskMarkers().substr(0, 3), "br-");

    tutorialDue("guidecollect");
    startAndDeal(1); // the shipped first layout of level 1
    m_driver->advance(0.6f);
    ASSERT_NE(m_scene->rootNode()->childByName("layerGuide"), nullptr);
    const std::filesystem::path collect = folder / "game-tutorial-collect.png";
    ASSERT_TRUE(engine::takeScreenshot(collect));

    tutorialDue("guidetask");
    startAndDeal(3);
    m_driver->advance(1.3f);
    ASSERT_NE(m_scene->rootNode()->childByName("layerGuide"), nullptr);
    const std::filesystem::path taskTutorial = folder / "game-tutorial-task.png";
    ASSERT_TRUE(engine::takeScreenshot(taskTutorial));

    // The overlay darkens the table: the middle of the screen is darker than without it.
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> panel = readPng(task, width, height);
    const std::vector<unsigned char> dimmed = readPng(collect, width, height);
    ASSERT_EQ(panel.size(), dimmed.size());
    const std::size_t at = (static_cast<std::size_t>(640) * 720 + 40) * 4; // table, left edge
    EXPECT_LT(dimmed[at + 1], panel[at + 1]);
}
