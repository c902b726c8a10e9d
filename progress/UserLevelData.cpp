/*
 * Holds the level records and unlocked chapters in memory and writes the affected part back to the
 * store after a change. init() must come first: it loads both, then applies the start-up unlocks,
 * which look at the loaded records. Level ids are turned into chapters through the section table,
 * and findRecord then searches that chapter's list; a level counts as unlocked exactly when it has
 * a record there. recordWin is the path a win takes: it unlocks levels, raises the bests, then
 * lets unlockChaptersForWin open a chapter group.
 */
#include "progress/UserLevelData.h"

#include "data/StringConvert.h"
#include "data/swCsvMgr.h"
#include "engine/storage/Settings.h"
#include "progress/ChapterGroups.h"
#include "progress/IdList.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace {

constexpr const char* kChapterListKey = "save_unlock_chapter_list";
constexpr const char* kCurSectionKey = "save_cur_play_setion";
constexpr int kStoredChapters = 15;

// The longest int takes 11 characters, so the key needs at most 38 bytes with its end mark and
// fits the 48.
std::string sectionKey(int chapter) {
    char key[48];
    std::snprintf(key, sizeof key, "savechapter%d_unlock_section", chapter);
    return key;
}

// The methods that look up or add records treat 0 as a level the table does not know.
int chapterOf(int id) {
    return swCsvMgr::CreateInstance()->GetCsvsection()->Getchapter(id);
}

engine::Settings& store() {
    return engine::Settings::instance();
}

UserLevelData* g_instance = nullptr;

} // namespace

bool UserLevelData::compareUnlockSection(const SectionInfo& a, const SectionInfo& b) {
    return a.sectionId < b.sectionId;
}

UserLevelData* UserLevelData::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new (std::nothrow) UserLevelData();
    }
    return g_instance;
}

// Leaves the store alone. Pointers from getInstance are dead afterwards, and the next instance is
// empty until its init().
void UserLevelData::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool UserLevelData::init() {
    // A launch may come again in the same process (the app's activity made anew): what the
    // last run kept in memory, for the map or from another store, does not carry over.
    m_sections.clear();
    nextSection = 0;
    newChapter = 0;
    m_signClose = false;
    readUnlockChapterList();
    for (int chapter = 1; chapter <= kStoredChapters; ++chapter) {
        readUnlockSectionList(chapter);
    }
    // Runs after the load, so a stored record of level 1 is kept and only a missing one is created
    // with zeros.
    setLevelUnlock(1, 0, 0, 0);
    setUnlockChapter(1, true);
    setUnlockChapter(2, true);
    // Opens the chapters of each group whose start-up level is already unlocked, without setting
    // newChapter as a win would.
    for (const ChapterGroup& group : chapterGroups()) {
        if (isLevelUnlock(group.startupLevel)) {
            for (int chapter : group.chapters) {
                setUnlockChapter(chapter, true);
            }
        }
    }
    return true;
}

void UserLevelData::readUnlockChapterList() {
    m_unlockChapters.clear();
    std::string text = store().getString(kChapterListKey, "");
    if (!text.empty()) {
        StringToIntVec(text, '|', m_unlockChapters);
    }
}

void UserLevelData::saveUnlockChapterList() const {
    store().setString(kChapterListKey, joinIds(m_unlockChapters));
}

// The text "5,1200,2,0|6,0,0" gives one record: level 5 with best score 1200 and 2 stars. The
// second piece has only three numbers and is skipped, and the next save of the chapter drops it
// from the store.
void UserLevelData::readUnlockSectionList(int chapter) {
    std::string text = store().getString(sectionKey(chapter), "");
    if (text.empty()) {
        return;
    }
    std::vector<std::string> pieces;
    SplitString(text, '|', pieces);
    std::vector<SectionInfo> records;
    for (const std::string& piece : pieces) {
        if (piece.empty()) {
            continue;
        }
        std::vector<int> numbers;
        StringToIntVec(piece, ',', numbers);
        if (numbers.size() < 4) {
            continue;
        }
        records.push_back({numbers[0], numbers[1], numbers[2], numbers[3]});
    }
    m_sections[chapter] = std::move(records);
}

void UserLevelData::saveUnlockSectionList(int chapter) const {
    auto found = m_sections.find(chapter);
    // A chapter with no list in memory keeps whatever text the store holds.
    if (found == m_sections.end()) {
        return;
    }
    std::string text;
    // Four ints of up to 11 characters, three commas and the end mark make at most 48 bytes.
    char record[64];
    for (const SectionInfo& info : found->second) {
        std::snprintf(record, sizeof record, "%d,%d,%d,%d", info.sectionId, info.bestScore,
                      info.stars, info.reserved);
        if (!text.empty()) {
            text += '|';
        }
        text += record;
    }
    store().setString(sectionKey(chapter), text);
}

bool UserLevelData::getUnlockChapter(int chapter) const {
    return std::find(m_unlockChapters.begin(), m_unlockChapters.end(), chapter) !=
           m_unlockChapters.end();
}

void UserLevelData::setUnlockChapter(int chapter, bool unlocked) {
    setIdInList(m_unlockChapters, chapter, unlocked);
    saveUnlockChapterList();
}

int UserLevelData::getUnlockChapterNum() const {
    return static_cast<int>(m_unlockChapters.size());
}

UserLevelData::SectionInfo* UserLevelData::findRecord(int id) {
    return const_cast<SectionInfo*>(std::as_const(*this).findRecord(id));
}

// The pointer goes into the chapter's vector, so it must not be kept across a setLevelUnlock or a
// reload, which can move or replace the records.
const UserLevelData::SectionInfo* UserLevelData::findRecord(int id) const {
    int chapter = chapterOf(id);
    if (chapter == 0) {
        return nullptr;
    }
    auto found = m_sections.find(chapter);
    if (found == m_sections.end()) {
        return nullptr;
    }
    for (const SectionInfo& info : found->second) {
        if (info.sectionId == id) {
            return &info;
        }
    }
    return nullptr;
}

bool UserLevelData::isLevelUnlock(int id) const {
    return findRecord(id) != nullptr;
}

// The early return protects the best score and stars: recordWin asks for level + 1 after every
// win, and a level already played must not fall back to zeros.
void UserLevelData::setLevelUnlock(int id, int bestScore, int stars, int reserved) {
    if (isLevelUnlock(id)) {
        return;
    }
    int chapter = chapterOf(id);
    if (chapter == 0) {
        return;
    }
    m_sections[chapter].push_back({id, bestScore, stars, reserved});
    saveUnlockSectionList(chapter);
}

// Searches the chapter the caller names, without the section table, and returns a copy, so
// changing it does not touch the record held here.
std::optional<UserLevelData::SectionInfo> UserLevelData::getSectionInfo(int chapter, int id) const {
    auto found = m_sections.find(chapter);
    if (found == m_sections.end()) {
        return std::nullopt;
    }
    for (const SectionInfo& info : found->second) {
        if (info.sectionId == id) {
            return info;
        }
    }
    return std::nullopt;
}

// A result of 0 can mean a locked level, an unknown type or a real zero.
int UserLevelData::getLevelPlayData(int id, int type) const {
    const SectionInfo* info = findRecord(id);
    if (info == nullptr) {
        return 0;
    }
    switch (type) {
    case 0:
        return info->bestScore;
    case 1:
        return info->stars;
    case 2:
        return info->reserved;
    default:
        return 0;
    }
}

void UserLevelData::setLevelPlayData(int id, int type, int value) {
    SectionInfo* info = findRecord(id);
    if (info == nullptr) {
        return;
    }
    switch (type) {
    case 0:
        info->bestScore = value;
        break;
    case 1:
        info->stars = value;
        break;
    case 2:
        info->reserved = value;
        break;
    default:
        return;
    }
    saveUnlockSectionList(chapterOf(id));
}

bool UserLevelData::isLevelPassed(int id) const {
    const SectionInfo* info = findRecord(id);
    return info != nullptr && info->bestScore > 0;
}

// Looks at unlocked levels only, as locked ones have no record.
bool UserLevelData::isChapterPassed(int chapter) const {
    auto found = m_sections.find(chapter);
    if (found == m_sections.end()) {
        return false;
    }
    return std::all_of(found->second.begin(), found->second.end(),
                       [](const SectionInfo& info) { return info.bestScore > 0; });
}

int UserLevelData::getChapterMaxPassLevel(int chapter) const {
    auto found = m_sections.find(chapter);
    if (found == m_sections.end()) {
        return 0;
    }
    // Sorted as a copy, because the order in m_sections is the order saved. With levels 4 and 5
    // won and 6 unlocked but not won, the backward walk returns 5.
    std::vector<SectionInfo> sorted = found->second;
    std::sort(sorted.begin(), sorted.end(), compareUnlockSection);
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        if (it->bestScore > 0) {
            return it->sectionId;
        }
    }
    return 0;
}

int UserLevelData::getChapterMaxUnlockLevel(int chapter) const {
    auto found = m_sections.find(chapter);
    // The empty check is needed because max_element would return end(), which must not be
    // dereferenced.
    if (found == m_sections.end() || found->second.empty()) {
        return 0;
    }
    return std::max_element(found->second.begin(), found->second.end(), compareUnlockSection)
        ->sectionId;
}

int UserLevelData::getTotalStar() const {
    // Summed wide: damaged stored records could hold any star counts.
    std::int64_t total = 0;
    for (const auto& [chapter, records] : m_sections) {
        for (const SectionInfo& info : records) {
            total += info.stars;
        }
    }
    return static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

int UserLevelData::getCurSection() const {
    return store().getInt(kCurSectionKey, 1);
}

void UserLevelData::setCurSection(int id) {
    store().setInt(kCurSectionKey, id);
}

// The first group whose range holds the level ends the search, opened before or not. Each group
// must list at least one chapter, since front() is taken.
void UserLevelData::unlockChaptersForWin(int wonLevel) {
    for (const ChapterGroup& group : chapterGroups()) {
        if (wonLevel < group.winFirst || wonLevel > group.winLast) {
            continue;
        }
        if (getUnlockChapter(group.chapters.front())) {
            return;
        }
        for (int chapter : group.chapters) {
            setUnlockChapter(chapter, true);
        }
        newChapter = group.chapters.front();
        return;
    }
}

// With 1 star stored, a win with 3 stores 3 and returns 2; a later win with 2 leaves the 3 and
// returns 0.
int UserLevelData::recordWin(int level, int score, int stars) {
    setLevelUnlock(level + 1, 0, 0, 0);
    const int challenge = swCsvMgr::CreateInstance()->GetCsvsection()->Getunlocklevel(level);
    if (challenge != 0) {
        setLevelUnlock(challenge, 0, 0, 0);
    }
    if (score > getLevelPlayData(level, 0)) {
        setLevelPlayData(level, 0, score);
    }
    int newStars = 0;
    if (const int stored = getLevelPlayData(level, 1); stars > stored) {
        newStars = stars - stored;
        setLevelPlayData(level, 1, stars);
    }
    unlockChaptersForWin(level);
    return newStars;
}
