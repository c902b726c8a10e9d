#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
} // namespace engine

// The player's progress through the levels: unlocked chapters, each chapter's unlocked
// levels with best score and stars, the level last chosen on the map, and three values
// the map and the level dialogs pass each other during one run. Every change is written
// through to the store at once.
//
// Stored as "save_unlock_chapter_list" ("1|2|3"), "savechapter%d_unlock_section"
// ("id,best,stars,reserved|...") per chapter and "save_cur_play_setion".
class UserLevelData {
public:
    struct SectionInfo {
        int sectionId = 0;
        int bestScore = 0; // play-data type 0; > 0 once the level was won
        int stars = 0;     // play-data type 1
        int reserved = 0;  // play-data type 2
    };
    static bool compareUnlockSection(const SectionInfo& a, const SectionInfo& b);

    static UserLevelData* getInstance();
    static void destroyInstance();

    // Loads everything and applies the start-up chapter rules; always true. Starts from
    // nothing: a second launch in the same process keeps nothing of the first run in memory
    // (records, nextSection, newChapter, the sign-close flag).
    bool init();

    void readUnlockChapterList();
    void saveUnlockChapterList() const;
    void readUnlockSectionList(int chapter);
    void saveUnlockSectionList(int chapter) const;

    [[nodiscard]] bool getUnlockChapter(int chapter) const;
    void setUnlockChapter(int chapter, bool unlocked);
    [[nodiscard]] int getUnlockChapterNum() const;
    [[nodiscard]] const std::vector<int>& unlockChapterList() const { return m_unlockChapters; }

    [[nodiscard]] bool isLevelUnlock(int id) const;
    // Does nothing for a level that is unlocked already or has no section-table row.
    void setLevelUnlock(int id, int bestScore, int stars, int reserved);
    [[nodiscard]] std::optional<SectionInfo> getSectionInfo(int chapter, int id) const;

    [[nodiscard]] int getLevelPlayData(int id, int type) const;
    void setLevelPlayData(int id, int type, int value);

    [[nodiscard]] bool isLevelPassed(int id) const;
    [[nodiscard]] bool isChapterPassed(int chapter) const;
    [[nodiscard]] int getChapterMaxPassLevel(int chapter) const;
    [[nodiscard]] int getChapterMaxUnlockLevel(int chapter) const;
    // Stars of every unlocked level; a sum past the int range stops at its end.
    [[nodiscard]] int getTotalStar() const;

    [[nodiscard]] int getCurSection() const;
    void setCurSection(int id);

    [[nodiscard]] bool getSignClose() const { return m_signClose; }
    void setSignClose(bool closed) { m_signClose = closed; }

    // Unlocks the chapter group whose win range holds the won level, unless its first
    // chapter is unlocked already; sets newChapter to that first chapter then.
    void unlockChaptersForWin(int wonLevel);

    // Everything a won level changes: the next level and the level's `unlocklevel` open,
    // the best score and the stars are raised (never lowered), then the chapter rule.
    // Returns how many stars the win adds to the level's best.
    int recordWin(int level, int score, int stars);

    // A level the map opens the start dialog for when it is next shown (0: none).
    int nextSection = 0;
    // The first chapter of a group a win has just unlocked (0: none).
    int newChapter = 0;

private:
    UserLevelData() = default;

    [[nodiscard]] SectionInfo* findRecord(int id);
    [[nodiscard]] const SectionInfo* findRecord(int id) const;

    std::map<int, std::vector<SectionInfo>> m_sections;
    std::vector<int> m_unlockChapters;
    bool m_signClose = false;
};
