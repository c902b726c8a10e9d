/*
 * Builds the chapter map from the tables and from saved progress, then checks what ends up on
 * screen. Progress is set first and showMap called afterwards, because the map reflects the
 * progress it finds. Cells are recycled once out of view, so scrollToChapter comes before a look
 * at a chapter's picture or buttons, and a button has to be fetched again after scrolling.
 * Chapters stack upwards from 0, while the table's offset runs from 0 at the bottom end to a
 * negative minimum at the top.
 */
#include "MapFixture.h"
#include "engine/animation/Armature.h"
#include "map/MapGeometry.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// The count is the first odd number above the unlocked chapters, but at least 3 and at most the
// chapter total. With 4 unlocked it is 5, with 5 it is already 7, and with 0 the lower bound lifts
// 1 to 3. With 15 unlocked the rule would give 17, so the total cuts it to 15.
TEST(MapGeometry, CellCountsRiseToTheNextOddNumberUpToFifteen) {
    const struct {
        int unlocked;
        int cells;
    } cases[] = {{0, 3},  {1, 3},   {2, 3},   {3, 5},   {4, 5},   {5, 7},   {6, 7},  {8, 9},
                 {9, 11}, {11, 13}, {12, 13}, {13, 15}, {14, 15}, {15, 15}, {40, 15}};
    for (const auto& c : cases) {
        EXPECT_EQ(mapCellCount(c.unlocked, 15), c.cells) << c.unlocked << " unlocked";
    }
    EXPECT_EQ(mapCellCount(14, 12), 12) << "never more cells than chapters";
}

TEST_F(MapTest, EveryChapterCellShowsItsPictureWithItsButtonsInPlace) {
    unlockChapters(15);
    showMap();
    ASSERT_NE(map, nullptr);
    engine::TableView* table = map->table();
    ASSERT_EQ(table->numberOfCells(), 15);

    // Sum of the picture heights of the chapters already visited, which is where the next cell
    // must begin: 0 for chapter 1, the first picture's height for chapter 2. This needs records()
    // to run in rising chapter order.
    float below = 0;
    for (const auto& [chapter, row] : chapters().records()) {
        SCOPED_TRACE("chapter " + std::to_string(chapter));
        scrollToChapter(chapter);
        engine::ImageView* picture = pictureOf(chapter);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->picture().name(), row.tex);
        EXPECT_GT(picture->contentSize().height, 0);
        EXPECT_EQ(table->cellPosition(chapter - 1).y, below) << "chapters stack bottom-up";
        // Cell indices start at 0 and chapters at 1. The z order falls by one per chapter, from 9
        // for chapter 1 to -5 for chapter 15, so a lower chapter ranks above the one stacked on
        // it.
        EXPECT_EQ(table->cellAtIndex(chapter - 1)->localZOrder(), 10 - chapter);
        below += picture->contentSize().height;

        std::vector<int> ids;
        for (int level = row.startid; level <= row.endid; ++level) {
            ids.push_back(level);
        }
        ids.insert(ids.end(), row.challengeid.begin(), row.challengeid.end());
        for (int id : ids) {
            auto* button = dynamic_cast<engine::Button*>(picture->childByTag(id));
            ASSERT_NE(button, nullptr) << "level " << id;
            EXPECT_EQ(button->position(), sections().Getscenepos(id)) << "level " << id;
            // Ids above 10000 are challenges and show their remainder with at least two digits:
            // 10001 gives "01" and 10012 would give "12", while level 24 stays "24".
            const std::string text = id > 10000
                                         ? (id % 10000 < 10 ? "0" : "") + std::to_string(id % 10000)
                                         : std::to_string(id);
            EXPECT_EQ(labelOf(button), text) << "level " << id;
        }
    }
    EXPECT_FLOAT_EQ(map->chapterHeightSum(), below);
}

// Table rows whose ranges run to the largest id: the map may only make what exists.
TEST_F(MapTest, RangesFromTheTablesAreBoundedByTheRowsThatExist) {
    const std::filesystem::path tables = m_dir / "tables";
    std::filesystem::create_directories(tables / "csv");
    // Writes a copy of a shipped table with the first match of one text swapped for another. A
    // text that isn't found fails the test, so a changed table can't pass unnoticed.
    const auto copyWith = [&](const char* table, const std::string& from, const std::string& to) {
        std::ifstream in(std::filesystem::path(VELLORAN_ASSET_DIR) / "csv" / table,
                         std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(tables / "csv" / table, std::ios::binary) << text;
    };
    // Stretches chapter 1 from level 24 to the largest int, an end that an int counter could not
    // step past. The leading newline ties the match to the start of a row.
    copyWith("chapter.csv", "\n1,section/chapter_1.png,1,24,",
             "\n1,section/chapter_1.png,1,2147483647,");
    copyWith("section.csv", "\n24,1,", "\n24,2147483647,");
    std::vector<std::filesystem::path> paths = engine::Files::instance().searchPaths();
    // The altered copies go in front so that they are found before the shipped files. The loaded
    // tables must be dropped after this, or the map would go on using the rows read earlier.
    paths.insert(paths.begin(), tables);
    engine::Files::instance().setSearchPaths(paths);
    swCsvMgr::DestroyInstance();
    levels().setCurSection(24);

    showMap();
    ASSERT_NE(map, nullptr);
    std::size_t normalRows = 0;
    // Chapter 1 now covers every normal id, so its picture should carry a button for each normal
    // row, including those of other chapters. Challenges, above 10000, are left out of both
    // counts.
    for (const auto& [id, row] : sections().records()) {
        normalRows += id <= 10000 ? 1 : 0;
    }
    scrollToChapter(1);
    engine::ImageView* picture = pictureOf(1);
    ASSERT_NE(picture, nullptr);
    std::size_t buttons = 0;
    for (engine::Node* child : picture->children()) {
        buttons += dynamic_cast<engine::Button*>(child) != nullptr && child->tag() <= 10000;
    }
    EXPECT_EQ(buttons, normalRows) << "one button per level row in the range, none beyond";

    // Level 24 now lies in chapter 2147483647, above every chapter: the list opens at its top.
    map->updateSectionBtn();
    EXPECT_FLOAT_EQ(map->table()->contentOffset().y, map->table()->minContentOffset().y);

    swCsvMgr::DestroyInstance(); // the next test reads the shipped tables again
}

// For 2 unlocked chapters there are 3 cells, and index 2 is chapter 3, the first locked one. The
// cases stop at 14 of 15, since with all chapters open no cell would be left for a cloud.
TEST_F(MapTest, TheCountOfCellsFollowsTheUnlockedChaptersWithTheCloudOnTheFirstLockedOne) {
    const struct {
        int unlocked;
        int cells;
    } cases[] = {{2, 3}, {4, 5}, {13, 15}, {14, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.unlocked) + " chapters unlocked");
        unlockChapters(c.unlocked);
        showMap();
        ASSERT_EQ(map->table()->numberOfCells(), c.cells);
        scrollToChapter(c.unlocked + 1);
        engine::TableViewCell* cell = map->table()->cellAtIndex(c.unlocked);
        ASSERT_NE(cell, nullptr);
        engine::Armature* cloud = nullptr;
        for (engine::Node* child : cell->children()) {
            cloud = cloud != nullptr ? cloud : dynamic_cast<engine::Armature*>(child);
        }
        ASSERT_NE(cloud, nullptr) << "the first locked chapter lies under the cloud";
        EXPECT_FALSE(cloud->animation().isPlaying()) << "the cloud stays still";
        EXPECT_EQ(cloud->localZOrder(), 2);
        EXPECT_EQ(cloud->position(),
                  (engine::Vec2{cell->contentSize().width / 2, cell->contentSize().height}));
        scrollToChapter(c.unlocked);
        for (engine::Node* child : map->table()->cellAtIndex(c.unlocked - 1)->children()) {
            EXPECT_EQ(dynamic_cast<engine::Armature*>(child), nullptr) << "an open chapter";
        }
    }
}

// Progress as play leaves it: levels 1 to 4 won with 3, 2, 1 and 3 stars, level 5 open, the
// first challenge opened by its level, the second still locked.
TEST_F(MapTest, ButtonsShowLockedPlayableAndWonLevelsWithTheirStars) {
    levels().recordWin(1, 3000, 3);
    levels().recordWin(2, 2500, 2);
    levels().recordWin(3, 2000, 1);
    levels().recordWin(4, 9000, 3);
    levels().setLevelUnlock(10001, 0, 0, 0);
    levels().setCurSection(5);
    showMap();
    ASSERT_NE(map, nullptr);

    // One of the two shadows is visible in each case: shadowcur on the open level, shadow
    // elsewhere. A won level can still be touched and played again, a locked one can't.
    const struct {
        int level;
        const char* picture;
        bool shadowCur;
        bool shadow;
        bool touch;
        int stars;
    } cases[] = {
        {1, "unlockbutton.png", false, true, true, 3},
        {2, "unlockbutton.png", false, true, true, 2},
        {3, "unlockbutton.png", false, true, true, 1},
        {4, "unlockbutton.png", false, true, true, 3},
        {5, "curbutton.png", true, false, true, 0},
        {6, "notbutton.png", false, true, false, 0},
        {24, "notbutton.png", false, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::Button* button = map->sectionButton(c.level);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->normalPicture().name(), c.picture);
        EXPECT_EQ(part(button, "shadowcur")->isVisible(), c.shadowCur);
        EXPECT_EQ(part(button, "shadow")->isVisible(), c.shadow);
        EXPECT_EQ(button->isTouchEnabled(), c.touch);
        EXPECT_FALSE(button->isSwallowingTouches());
        for (int k = 1; k <= 3; ++k) {
            engine::Node* star = part(button, ("star" + std::to_string(k)).c_str());
            EXPECT_TRUE(star->isVisible());
            EXPECT_EQ(frameOf(star), k <= c.stars ? "xingxing_1.png" : "xingxing_2.png")
                << "star " << k;
        }
        const engine::Size size = button->contentSize();
        EXPECT_EQ(part(button, "level_text")->position(),
                  (engine::Vec2{size.width / 2, size.height / 2 + 17}));
    }
    EXPECT_EQ(map->sectionButton(6)->localZOrder(), 0);

    // Challenges: an open one drops in after 0.8 s, a locked one stays hidden.
    auto* open = map->sectionButton(10001);
    auto* locked = map->sectionButton(10002);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(open->normalPicture().name(), "challengebtn.png");
    EXPECT_EQ(open->localZOrder(), 1);
    EXPECT_EQ(labelOf(open), "01");
    EXPECT_FALSE(part(open, "star1")->isVisible());
    EXPECT_FALSE(open->isVisible());
    EXPECT_FLOAT_EQ(open->scale(), 3.5f);
    // 0.75 s falls short of the 0.8 s delay. Another 0.6 s makes 1.35 s, by which time the scale
    // has come down from 3.5 to 1 and the shake is over.
    driver->advance(0.75f);
    EXPECT_FALSE(open->isVisible());
    driver->advance(0.6f);
    EXPECT_TRUE(open->isVisible());
    EXPECT_FLOAT_EQ(open->scale(), 1);
    EXPECT_EQ(open->position(), sections().Getscenepos(10001)) << "the shake ends in place";
    EXPECT_FALSE(locked->isVisible());
    const engine::Size size = open->contentSize();
    EXPECT_EQ(part(open, "level_text")->position(),
              (engine::Vec2{size.width / 2, size.height / 2 + 10}));
}

TEST_F(MapTest, AWonChallengeShowsItsClearedPictureWithoutDroppingIn) {
    // The zeros open the challenge, and the play data set after it makes it a won one. Level 30 as
    // the current level opens the list where the cell of 10003 is live, which sectionButton needs.
    levels().setLevelUnlock(10003, 0, 0, 0);
    levels().setLevelPlayData(10003, 0, 500);
    levels().setCurSection(30);
    showMap();
    auto* won = map->sectionButton(10003);
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->normalPicture().name(), "challengeclear.png");
    EXPECT_TRUE(won->isVisible());
    EXPECT_EQ(labelOf(won), "03");
}

// The list can't scroll below its bottom end, so level 1 keeps its place low on the screen instead
// of reaching the middle. Levels 12 and 40 and challenge 10004 lie high enough to be centred.
TEST_F(MapTest, TheCurrentLevelIsMarkedAndCentredInView) {
    winLevels(1, 39, 2);
    const struct {
        int current;
        bool centred; // else the list sits at its bottom end
    } cases[] = {{1, false}, {12, true}, {40, true}, {10004, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.current));
        levels().setLevelUnlock(c.current, 0, 0, 0);
        levels().setCurSection(c.current);
        showMap();
        engine::Button* button = map->sectionButton(c.current);
        ASSERT_NE(button, nullptr) << "the current level's cell is in view";
        engine::Node* marker = part(button, "identification");
        // currentMarker names whichever node points out the current level: the mark on its button
        // while that is in view, else one of the two arrows.
        EXPECT_EQ(map->currentMarker(), marker);
        EXPECT_TRUE(marker->isVisible());
        EXPECT_NE(marker->actionByTag(SectionScene::kPulseTag), nullptr);
        EXPECT_EQ(button->localZOrder(), 10);
        EXPECT_FLOAT_EQ(marker->position().x, button->contentSize().width / 2);
        EXPECT_FALSE(map->layout()->childByName("toptag")->isVisible());
        EXPECT_FALSE(map->layout()->childByName("bottomtag")->isVisible());
        const engine::Rect box = button->worldBoundingBox();
        const float y = box.origin.y + box.size.height / 2;
        if (c.centred) {
            EXPECT_NEAR(y, 640, 1);
        } else {
            EXPECT_EQ(map->table()->contentOffset().y, 0);
            // At offset 0 chapter 1 starts at the bottom of the window, so the world height equals
            // the table's own coordinate.
            EXPECT_NEAR(y, sections().Getscenepos(c.current).y, 1);
        }
    }
}

TEST_F(MapTest, ACurrentLevelWithoutARowScrollsToTheTopEnd) {
    levels().setCurSection(9999);
    showMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->table()->contentOffset().y, map->table()->minContentOffset().y);
    // Proves that the content is taller than the view; otherwise the top and bottom ends would
    // coincide and the check above would say nothing.
    EXPECT_LT(map->table()->minContentOffset().y, 0);
}

TEST_F(MapTest, ScrollingTheCurrentLevelAwayShowsTheArrowAndTheArrowBringsItBack) {
    unlockChapters(5);
    winLevels(1, 30, 1);
    levels().setCurSection(31);
    showMap();
    engine::Node* top = map->layout()->childByName("toptag");
    engine::Node* bottom = map->layout()->childByName("bottomtag");
    const float centred = map->table()->contentOffset().y;

    // Moving up to chapter 4 leaves level 31 below the view, so the bottom arrow shows; moving
    // down to chapter 1 leaves it above, so the top one does.
    const struct {
        const char* what;
        int chapter;
        engine::Node* arrow;
    } cases[] = {{"the level left downwards", 4, bottom}, {"the level left upwards", 1, top}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scrollToChapter(c.chapter);
        ASSERT_EQ(map->sectionButton(31), nullptr);
        EXPECT_TRUE(c.arrow->isVisible());
        EXPECT_FALSE((c.arrow == top ? bottom : top)->isVisible());
        EXPECT_EQ(map->currentMarker(), c.arrow);
        // At the right edge, clear of the road's buttons; the upper one below the head bar.
        EXPECT_EQ(c.arrow->position(),
                  c.arrow == top ? (engine::Vec2{656, 1096}) : (engine::Vec2{656, 64}));
        const std::size_t before = effectPlays("sound/btntouch.mp3");
        tap(*c.arrow);
        EXPECT_EQ(effectPlays("sound/btntouch.mp3"), before + 1);
        EXPECT_EQ(map->table()->contentOffset().y, centred);
        ASSERT_NE(map->sectionButton(31), nullptr);
        EXPECT_FALSE(top->isVisible());
        EXPECT_FALSE(bottom->isVisible());
        EXPECT_EQ(map->currentMarker(), part(map->sectionButton(31), "identification"));
    }
}

TEST_F(MapTest, ButtonsOfRecycledCellsAreReusedBeforeNewOnesAreCloned) {
    unlockChapters(15);
    showMap();
    std::set<engine::Node*> seen;
    // A second pass would add new pointers if returned buttons were left in the pool and others
    // cloned in their place. Tag 1 is the child that holds a chapter's buttons.
    for (int pass = 0; pass < 2; ++pass) {
        for (int chapter = 1; chapter <= 15; ++chapter) {
            scrollToChapter(chapter);
            for (engine::TableViewCell* cell : map->table()->liveCells()) {
                for (engine::Node* child : cell->childByTag(1)->children()) {
                    seen.insert(child);
                }
            }
        }
    }
    std::size_t live = 0;
    for (engine::TableViewCell* cell : map->table()->liveCells()) {
        live += cell->childByTag(1)->childCount();
    }
    EXPECT_EQ(seen.size(), live + map->pooledButtons())
        << "every button ever shown is on screen or in the pool";
    EXPECT_LT(seen.size(), 150u) << "far fewer buttons than the 300 levels and challenges";
}

TEST_F(MapTest, TheHeadShowsTheGoldNarrowedToItsBox) {
    // The box is 145 wide. A text twice that width, 290, would need a scale of 0.5, while a
    // narrower one stays at 1 and isn't enlarged. The largest case has ten digits and still fits
    // an int.
    const struct { int gold; } cases[] = {{0}, {15000}, {2000000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        engine::Settings::instance().setInt("Coin_Save", c.gold);
        showMap();
        auto* number =
            dynamic_cast<engine::TextAtlas*>(driver->find("SectionScene/head/goldback/num"));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text(), std::to_string(c.gold));
        EXPECT_LE(number->contentSize().width * number->scale(), 145.01f);
        if (number->contentSize().width <= 145) {
            EXPECT_EQ(number->scale(), 1);
        }
    }
    engine::Node* gold = driver->find("SectionScene/head/goldback/gold");
    const engine::Rect box = gold->worldBoundingBox();
    EXPECT_NEAR(map->getGoldPos().x, box.origin.x + box.size.width / 2, 0.01);
    EXPECT_NEAR(map->getGoldPos().y, box.origin.y + box.size.height / 2, 0.01);
    EXPECT_GT(map->getGoldPos().y, 1100) << "the head sits at the top of the window";
}

} // namespace
