/*
 * Checks how UserLevelData unlocks levels and chapters, records results and keeps both as text in
 * the settings. The chapter list is stored as "1|2", and each chapter has its own key holding
 * records of level, best score, stars and a reserved field. Some tests call the methods and
 * compare the stored text; others write text and call reloadStores, which rebuilds the state in
 * memory from it. recordWin joins the parts: it raises the results, opens the following levels and
 * may open a group of chapters.
 */
#include "ProgressFixture.h"
#include "data/swCsvMgr.h"

#include <map>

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
    // The type picks a field after the level id: 0 is the best score, 1 the stars and 2 the
    // reserved field.
    for (int type = 0; type < 3; ++type) {
        EXPECT_EQ(levels().getLevelPlayData(1, type), 0);
    }
    EXPECT_EQ(levels().getTotalStar(), 0);
    EXPECT_EQ(levels().getCurSection(), 1);
    EXPECT_EQ(stored("savechapter1_unlock_section"), "1,0,0,0");
}

TEST_F(LevelProgressTest, ALaunchAgainInTheSameProcessKeepsNothingOfTheLastRunInMemory) {
    UserLevelData& levels = *UserLevelData::getInstance();
    // Each of these calls moves a member away from its fresh value, so anything that init fails to
    // reset shows up below.
    levels.recordWin(1, 5000, 3);
    levels.setUnlockChapter(3, true);
    levels.nextSection = 2;
    levels.newChapter = 3;
    levels.setSignClose(true);

    // The app starts again on another (empty) store, with the same objects alive.
    engine::Settings::instance().close();
    ASSERT_TRUE(engine::Settings::instance().open(m_dir / "other.db"));
    // The singleton lives on while the store is swapped, so init has to drop the old state itself
    // and not just load on top of it.
    levels.init();
    EXPECT_EQ(levels.getUnlockChapterNum(), 2);
    EXPECT_FALSE(levels.isLevelPassed(1)) << "level 1 was won in the other store only";
    EXPECT_FALSE(levels.isLevelUnlock(2));
    EXPECT_EQ(levels.getTotalStar(), 0);
    EXPECT_EQ(levels.nextSection, 0) << "the map would open a start dialog by itself";
    EXPECT_EQ(levels.newChapter, 0);
    EXPECT_FALSE(levels.getSignClose());
}

TEST_F(LevelProgressTest, UnlockingAnUnlockedLevelKeepsItsRecord) {
    levels().setLevelUnlock(2, 0, 0, 0);
    levels().setLevelPlayData(2, 0, 900);
    levels().setLevelPlayData(2, 1, 2);
    // The zeros would wipe the score of 900 and the two stars if unlocking wrote over an existing
    // record. They count only when the level has no record yet.
    levels().setLevelUnlock(2, 0, 0, 0);
    EXPECT_EQ(levels().getLevelPlayData(2, 0), 900);
    EXPECT_EQ(levels().getLevelPlayData(2, 1), 2);
    EXPECT_EQ(stored("savechapter1_unlock_section"), "1,0,0,0|2,900,2,0");
    EXPECT_EQ(levels().getTotalStar(), 2);
}

TEST_F(LevelProgressTest, LevelsWithoutATableRowAreNeverUnlocked) {
    levels().setLevelUnlock(19999, 5, 3, 0);
    EXPECT_FALSE(levels().isLevelUnlock(19999));
    // A result for a level without a record is dropped instead of creating one, and a field index
    // outside the record, such as 7 below, reads as 0.
    levels().setLevelPlayData(19999, 0, 100);
    EXPECT_EQ(levels().getLevelPlayData(19999, 0), 0);
    EXPECT_EQ(levels().getLevelPlayData(1, 7), 0);
}

// A win opens a whole group when the level lies in the group's range and the group's first chapter
// is still locked; newChapter then names that first chapter. A win on level 54 opens 3 and 4 and
// sets newChapter to 3. If 3 is already unlocked, the same win changes nothing, even though 4 is
// still locked.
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
        {"the first level of a range", 52, {}, {1, 2, 3, 4}, 3},
        {"the last level of a range", 56, {}, {1, 2, 3, 4}, 3},
        {"just below a range", 51, {}, {1, 2}, 0},
        {"the second group opens from 92", 92, {}, {1, 2, 5, 6}, 5},
        {"the second group ends at 96", 97, {}, {1, 2}, 0},
        {"just below the fourth group", 124, {}, {1, 2}, 0},
        {"the fourth group ends at 130", 131, {}, {1, 2}, 0},
        {"the fifth group ends at 175", 175, {}, {1, 2, 9, 10}, 9},
        {"the sixth group starts at 215", 215, {}, {1, 2, 11, 12, 13}, 11},
        {"the last group ends at 263", 263, {}, {1, 2, 14}, 14},
        {"no win opens chapter 15", 264, {}, {1, 2}, 0},
        {"a challenge level opens nothing", 10001, {}, {1, 2}, 0},
        {"an unlocked first chapter keeps the group shut", 56, {3}, {1, 2, 3}, 0},
        {"an open group stays as it is", 54, {3}, {1, 2, 3}, 0},
        {"the last group has one chapter", 258, {}, {1, 2, 14}, 14},
        {"a win outside every range opens nothing", 57, {}, {1, 2}, 0},
        {"the range starts at its first level", 125, {}, {1, 2, 7, 8}, 7},
        {"three chapters in one group", 220, {}, {1, 2, 11, 12, 13}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopenStore();
        // Unlocked chapters are saved and come back with reopenStore, so those opened by the
        // previous case must be locked again. Chapters 1 and 2 stay, as on a first launch.
        for (int chapter : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
            levels().setUnlockChapter(chapter, false);
        }
        for (int chapter : c.unlockedBefore) {
            levels().setUnlockChapter(chapter, true);
        }
        // Starting from 0 makes a 0 after the call mean that this win announced no chapter.
        levels().newChapter = 0;
        levels().unlockChaptersForWin(c.won);
        EXPECT_EQ(levels().unlockChapterList(), c.expectedChapters);
        EXPECT_EQ(levels().newChapter, c.expectedNewChapter);
    }
}

// At start-up one particular level decides for each group, not a range as on a win: an unlocked
// level 53 opens chapters 3 and 4, while 52 or 54 opens nothing. The level need not be passed, as
// the records written here have a score of 0.
TEST_F(LevelProgressTest, StartUpOpensTheGroupsOfUnlockedLevels) {
    struct Case {
        const char* name;
        std::vector<int> unlockedLevels;
        std::vector<int> expectedChapters;
    };
    const Case cases[] = {
        {"level 53 opens chapters 3 and 4", {53}, {1, 2, 3, 4}},
        {"level 93 opens 5 and 6", {93}, {1, 2, 5, 6}},
        {"level 125 opens 7 and 8", {125}, {1, 2, 7, 8}},
        {"level 170 opens 9 and 10", {170}, {1, 2, 9, 10}},
        {"level 215 opens 11 to 13", {215}, {1, 2, 11, 12, 13}},
        {"level 258 opens 14", {258}, {1, 2, 14}},
        {"other levels open nothing", {52, 54, 92, 126, 281}, {1, 2}},
        {"groups open in their own order", {258, 93, 53}, {1, 2, 3, 4, 5, 6, 14}},
    };
    const swCsvsection& sections = *swCsvMgr::CreateInstance()->GetCsvsection();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records left by the previous case would open their groups again, so the keys of all 15
        // chapters are removed first.
        for (int chapter = 1; chapter <= 15; ++chapter) {
            engine::Settings::instance().remove("savechapter" + std::to_string(chapter) +
                                                "_unlock_section");
        }
        setStored("save_unlock_chapter_list", "1|2");
        // Collects the record text by chapter, because each chapter is stored under its own key.
        // The table gives the chapter, so level 53 becomes "53,0,0,0" under the key of chapter 3,
        // and further levels of the same chapter are appended after a bar.
        std::map<int, std::string> records;
        for (int level : c.unlockedLevels) {
            std::string& text = records[sections.Getchapter(level)];
            text += (text.empty() ? "" : "|") + std::to_string(level) + ",0,0,0";
        }
        for (const auto& [chapter, text] : records) {
            setStored(("savechapter" + std::to_string(chapter) + "_unlock_section").c_str(),
                      text.c_str());
        }
        reloadStores();
        EXPECT_EQ(levels().unlockChapterList(), c.expectedChapters);
        EXPECT_EQ(levels().newChapter, 0) << "only a win announces a chapter";
    }
}

TEST_F(LevelProgressTest, StoredDuplicatesAreKeptButNeverAdded) {
    setStored("save_unlock_chapter_list", "1|2|2");
    reloadStores();
    EXPECT_EQ(levels().unlockChapterList(), (std::vector<int>{1, 2, 2}));
    // Chapter 2 is already in the list, so nothing is appended and the count stays at 3.
    levels().setUnlockChapter(2, true);
    EXPECT_EQ(levels().getUnlockChapterNum(), 3);
    // Locking takes out a single entry: of 1, 2, 2 one 2 remains, so chapter 2 is still in the
    // list.
    levels().setUnlockChapter(2, false);
    EXPECT_EQ(stored("save_unlock_chapter_list"), "1|2");
}

TEST_F(LevelProgressTest, MalformedStoredRecordsAreSkipped) {
    // The empty piece, "2,5" with too few fields and "x" are skipped. The fifth field of level 3
    // is ignored, and the unreadable score of level 4 becomes 0 while its record and two stars are
    // kept.
    setStored("savechapter1_unlock_section", "1,10,1,0||2,5|x|3,700,3,0,99|4,abc,2,0");
    reloadStores();
    EXPECT_EQ(levels().getLevelPlayData(1, 0), 10);
    EXPECT_FALSE(levels().isLevelUnlock(2));
    EXPECT_EQ(levels().getLevelPlayData(3, 0), 700);
    EXPECT_EQ(levels().getLevelPlayData(3, 1), 3);
    EXPECT_TRUE(levels().isLevelUnlock(4));
    EXPECT_EQ(levels().getLevelPlayData(4, 0), 0);
    EXPECT_EQ(levels().getTotalStar(), 1 + 3 + 2);

    // Adding 5 stars to the largest int would overflow, so the total stops at that limit.
    setStored("savechapter1_unlock_section", "1,0,2147483647,0|2,0,5,0");
    reloadStores();
    EXPECT_EQ(levels().getTotalStar(), 2147483647) << "a damaged star count does not wrap";
}

TEST_F(LevelProgressTest, ChapterQueries) {
    // The order is mixed so that the highest level must be found by its id and not by its place in
    // the list. Level 1 has been unlocked since the first launch.
    for (int id : {5, 3, 2, 4}) {
        levels().setLevelUnlock(id, 0, 0, 0);
    }
    EXPECT_EQ(levels().getChapterMaxUnlockLevel(1), 5);
    EXPECT_EQ(levels().getChapterMaxPassLevel(1), 0);
    EXPECT_FALSE(levels().isChapterPassed(1));
    // A level counts as passed once its best score is above 0. Level 3 passes with 100, level 4 is
    // unlocked but still at 0, and further down a score of 1 is enough.
    levels().setLevelPlayData(3, 0, 100);
    levels().setLevelPlayData(2, 0, 100);
    EXPECT_EQ(levels().getChapterMaxPassLevel(1), 3);
    EXPECT_TRUE(levels().isLevelPassed(3));
    EXPECT_FALSE(levels().isLevelPassed(4));
    for (int id : {1, 4, 5}) {
        levels().setLevelPlayData(id, 0, 1);
    }
    // All five levels with a record in chapter 1 now have a score, which makes the chapter passed.
    // Chapter 9 has no records at all and counts as not passed, with 0 as its highest level.
    EXPECT_TRUE(levels().isChapterPassed(1));
    EXPECT_FALSE(levels().isChapterPassed(9));
    EXPECT_EQ(levels().getChapterMaxUnlockLevel(9), 0);
    // The chapter comes first, then the level. Level 3 belongs to chapter 1, so asking for it in
    // chapter 2 finds nothing.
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

    // Score and stars are compared separately. After 5000 and 2, a win with 3000 and 1 changes
    // neither, and one with 4000 and 3 raises only the stars.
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
    // Three stars from level 1 and one from level 11; a repeated win replaces the stars of its
    // level and does not add to them.
    EXPECT_EQ(levels().getTotalStar(), 4);
}

TEST_F(LevelProgressTest, AWinAtTheEndOfAChapterOpensTheNextChapterAndItsFirstLevel) {
    // Fills the chapters up to level 52, so that the win below falls on a level with a record.
    for (int level = 2; level <= 52; ++level) {
        levels().setLevelUnlock(level, 0, 0, 0);
    }
    // This win does two separate things: it unlocks level 53, which the table puts in chapter 3
    // and so under a new key, and it opens chapters 3 and 4, because 52 is the first level of that
    // range.
    levels().recordWin(52, 8000, 3);
    EXPECT_TRUE(levels().isLevelUnlock(53));
    EXPECT_EQ(stored("savechapter3_unlock_section"), "53,0,0,0");
    EXPECT_EQ(levels().unlockChapterList(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(levels().newChapter, 3);
    EXPECT_EQ(levels().getChapterMaxPassLevel(2), 52);
}

TEST_F(LevelProgressTest, StoredRecordsKeepTheirReservedFieldAndOnlyChaptersUpTo15Load) {
    setStored("savechapter1_unlock_section", "1,0,0,0|5,100,2,7");
    setStored("savechapter3_unlock_section", "|");
    // Loading stops at chapter 15. If this key were read, its three stars would raise the total
    // above the 2 that come from level 5.
    setStored("savechapter16_unlock_section", "1,900,3,0");
    reloadStores();
    EXPECT_EQ(levels().getLevelPlayData(5, 2), 7);
    // Changing the score writes the whole record again, so the reserved 7 must be carried along or
    // it would be lost.
    levels().setLevelPlayData(5, 0, 200);
    EXPECT_EQ(stored("savechapter1_unlock_section"), "1,0,0,0|5,200,2,7");
    // Only the fields 0 to 2 can be set; index 3 is ignored and the stored text stays the same.
    levels().setLevelPlayData(5, 3, 50);
    EXPECT_EQ(stored("savechapter1_unlock_section"), "1,0,0,0|5,200,2,7");

    // A stored list whose pieces are all empty is an entry without levels: passed.
    EXPECT_TRUE(levels().isChapterPassed(3));
    EXPECT_FALSE(levels().isChapterPassed(4));
    EXPECT_FALSE(levels().getSectionInfo(16, 1).has_value());
    EXPECT_EQ(levels().getLevelPlayData(1, 0), 0);
    EXPECT_EQ(levels().getTotalStar(), 2);
}

TEST_F(LevelProgressTest, TheCurrentLevelLivesUnderItsKey) {
    EXPECT_EQ(levels().getCurSection(), 1);
    levels().setCurSection(37);
    EXPECT_EQ(engine::Settings::instance().getInt("save_cur_play_setion", -1), 37);
    // Writes past UserLevelData straight into the store. Reading 12 afterwards shows that
    // getCurSection asks the store and does not return a remembered 37.
    ASSERT_TRUE(engine::Settings::instance().setInt("save_cur_play_setion", 12));
    EXPECT_EQ(levels().getCurSection(), 12);
}
