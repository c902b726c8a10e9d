#include "ProgressFixture.h"

using LevelProgressTest = ProgressTest;

namespace {

UserLevelData& levels() {
    return *UserLevelData::getInstance();
}

void setStored(const char* key, const char* text) {
    engine::Settings::instance().setString(key, text);
}

} // namespace

TEST_F(LevelProgressTest, FirstLaunchUnlocksTheFirstTwoChaptersAndLevelOne) {
    EXPECT_EQ(levels().unlockChapterList(), (std::vector<int>{1, 2}));
    EXPECT_EQ(stored("save_unlock_chapter_list"), "1|2");
    EXPECT_TRUE(levels().isLevelUnlock(1));
    EXPECT_FALSE(levels().isLevelUnlock(2));
    for (int type = 0; type < 3; ++type) {
        EXPECT_EQ(levels().getLevelPlayData(1, type), 0);
    }
    EXPECT_EQ(levels().getTotalStar(), 0);
    EXPECT_EQ(levels().getCurSection(), 1);
    EXPECT_EQ(stored("savechapter1_unlock_section"), "1,0,0,0");
}

TEST_F(LevelProgressTest, UnlockingAnUnlockedLevelKeepsItsRecord) {
    levels().setLevelUnlock(2, 0, 0, 0);
    levels().setLevelPlayData(2, 0, 900);
    levels().setLevelPlayData(2, 1, 2);
    levels().setLevelUnlock(2, 0, 0, 0);
    EXPECT_EQ(levels().getLevelPlayData(2, 0), 900);
    EXPECT_EQ(levels().getLevelPlayData(2, 1), 2);
    EXPECT_EQ(stored("savechapter1_unlock_section"), "1,0,0,0|2,900,2,0");
    EXPECT_EQ(levels().getTotalStar(), 2);
}

TEST_F(LevelProgressTest, LevelsWithoutATableRowAreNeverUnlocked) {
    levels().setLevelUnlock(19999, 5, 3, 0);
    EXPECT_FALSE(levels().isLevelUnlock(19999));
    levels().setLevelPlayData(19999, 0, 100);
    EXPECT_EQ(levels().getLevelPlayData(19999, 0), 0);
    EXPECT_EQ(levels().getLevelPlayData(1, 7), 0);
}

TEST_F(LevelProgressTest, ChapterRulesOnAWin) {
    struct Case {
        const char* name;
        int won;
        std::vector<int> unlockedBefore;
        std::vector<int> expectedChapters;
        int expectedNewChapter;
    };
    const Case cases[] = {
        {"a win inside the range opens its group", 54, {}, {1, 2, 3, 4}, 3},
        {"an open group stays as it is", 54, {3}, {1, 2, 3}, 0},
        {"the last group has one chapter", 258, {}, {1, 2, 14}, 14},
        {"a win outside every range opens nothing", 57, {}, {1, 2}, 0},
        {"the range starts at its first level", 125, {}, {1, 2, 7, 8}, 7},
        {"three chapters in one group", 220, {}, {1, 2, 11, 12, 13}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopenStore();
        for (int chapter : {3, 4, 7, 8, 11, 12, 13, 14}) {
            levels().setUnlockChapter(chapter, false);
        }
        for (int chapter : c.unlockedBefore) {
            levels().setUnlockChapter(chapter, true);
        }
        levels().newChapter = 0;
        levels().unlockChaptersForWin(c.won);
        EXPECT_EQ(levels().unlockChapterList(), c.expectedChapters);
        EXPECT_EQ(levels().newChapter, c.expectedNewChapter);
    }
}

TEST_F(LevelProgressTest, StartUpOpensTheGroupsOfUnlockedLevels) {
    setStored("save_unlock_chapter_list", "1|2");
    setStored("savechapter3_unlock_section", "53,0,0,0");
    reloadStores();
    EXPECT_EQ(levels().unlockChapterList(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(LevelProgressTest, StoredDuplicatesAreKeptButNeverAdded) {
    setStored("save_unlock_chapter_list", "1|2|2");
    reloadStores();
    EXPECT_EQ(levels().unlockChapterList(), (std::vector<int>{1, 2, 2}));
    levels().setUnlockChapter(2, true);
    EXPECT_EQ(levels().getUnlockChapterNum(), 3);
    levels().setUnlockChapter(2, false);
    EXPECT_EQ(stored("save_unlock_chapter_list"), "1|2");
}

TEST_F(LevelProgressTest, MalformedStoredRecordsAreSkipped) {
    setStored("savechapter1_unlock_section", "1,10,1,0||2,5|x|3,700,3,0,99|4,abc,2,0");
    reloadStores();
    EXPECT_EQ(levels().getLevelPlayData(1, 0), 10);
    EXPECT_FALSE(levels().isLevelUnlock(2));
    EXPECT_EQ(levels().getLevelPlayData(3, 0), 700);
    EXPECT_EQ(levels().getLevelPlayData(3, 1), 3);
    EXPECT_TRUE(levels().isLevelUnlock(4));
    EXPECT_EQ(levels().getLevelPlayData(4, 0), 0);
    EXPECT_EQ(levels().getTotalStar(), 1 + 3 + 2);
}

TEST_F(LevelProgressTest, ChapterQueries) {
    for (int id : {5, 3, 2, 4}) {
        levels().setLevelUnlock(id, 0, 0, 0);
    }
    EXPECT_EQ(levels().getChapterMaxUnlockLevel(1), 5);
    EXPECT_EQ(levels().getChapterMaxPassLevel(1), 0);
    EXPECT_FALSE(levels().isChapterPassed(1));
    levels().setLevelPlayData(3, 0, 100);
    levels().setLevelPlayData(2, 0, 100);
    EXPECT_EQ(levels().getChapterMaxPassLevel(1), 3);
    EXPECT_TRUE(levels().isLevelPassed(3));
    EXPECT_FALSE(levels().isLevelPassed(4));
    for (int id : {1, 4, 5}) {
        levels().setLevelPlayData(id, 0, 1);
    }
    EXPECT_TRUE(levels().isChapterPassed(1));
    EXPECT_FALSE(levels().isChapterPassed(9));
    EXPECT_EQ(levels().getChapterMaxUnlockLevel(9), 0);
    EXPECT_FALSE(levels().getSectionInfo(2, 3).has_value());
    ASSERT_TRUE(levels().getSectionInfo(1, 3).has_value());
    EXPECT_EQ(levels().getSectionInfo(1, 3)->bestScore, 100);
}

TEST_F(LevelProgressTest, ProgressSurvivesARestart) {
    levels().setLevelUnlock(2, 0, 0, 0);
    levels().setLevelPlayData(2, 0, 1234);
    levels().setLevelPlayData(2, 1, 3);
    levels().setCurSection(2);
    reopenStore();
    EXPECT_EQ(levels().getLevelPlayData(2, 0), 1234);
    EXPECT_EQ(levels().getTotalStar(), 3);
    EXPECT_EQ(levels().getCurSection(), 2);
    EXPECT_EQ(levels().newChapter, 0);
    EXPECT_FALSE(levels().getSignClose());
}

TEST_F(LevelProgressTest, AWinOpensTheNextLevelsAndOnlyRaisesTheResults) {
    levels().recordWin(1, 5000, 2);
    EXPECT_TRUE(levels().isLevelUnlock(2));
    EXPECT_EQ(levels().getLevelPlayData(1, 0), 5000);
    EXPECT_EQ(levels().getLevelPlayData(1, 1), 2);

    levels().recordWin(1, 3000, 1);
    EXPECT_EQ(levels().getLevelPlayData(1, 0), 5000);
    EXPECT_EQ(levels().getLevelPlayData(1, 1), 2);

    levels().recordWin(1, 4000, 3);
    EXPECT_EQ(levels().getLevelPlayData(1, 0), 5000);
    EXPECT_EQ(levels().getLevelPlayData(1, 1), 3);

    // Level 11 opens the first challenge level as well as level 12.
    levels().setLevelUnlock(11, 0, 0, 0);
    levels().recordWin(11, 100, 1);
    EXPECT_TRUE(levels().isLevelUnlock(12));
    EXPECT_TRUE(levels().isLevelUnlock(10001));
    EXPECT_EQ(levels().getTotalStar(), 4);
}
