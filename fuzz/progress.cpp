// The texts the game keeps in the store, read back at start-up: the chapter list, the
// unlocked levels of each chapter with their scores and stars, the calendar, and the lists
// of opened treasure chests and rewarded tasks.
//
// Input: the stored texts joined by NUL, in this order: "save_unlock_chapter_list",
// "LoginSystemTime", "save_rewarded_treasure_list", "save_rewarded_task_list", then
// "savechapter1_unlock_section" to "savechapter15_unlock_section".
//
// Promises checked: start-up reads any stored text without a fault; afterwards level 1 and
// chapters 1 and 2 are unlocked; what the game writes back reads as what it wrote (saving
// after a read is a fixed point); the calendar answers 0 or a day 1 to 7 and stores the day it
// answered.

#include "FuzzSupport.h"
#include "data/swCsvMgr.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/storage/Settings.h"
#include "progress/EveryDay.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kChapters = 15;

std::string chapterKey(int chapter) {
    return "savechapter" + std::to_string(chapter) + "_unlock_section";
}

void setUp() {
    engine::Files::instance().setWritableDirectory(fuzz::scratch());
    fuzz::require(engine::Settings::instance().open(fuzz::scratch() / "settings.db"),
                  "the scratch store opens");
    swCsvMgr::CreateInstance();
    engine::Clock::setOverrideMillis(1766491200000); // 2025-12-23 12:00 UTC
}

void store(const std::vector<std::string>& texts) {
    engine::Settings& settings = engine::Settings::instance();
    engine::Settings::Transaction oneCommit(settings);
    for (const engine::Settings::Entry& entry : settings.entries()) {
        settings.remove(entry.key);
    }
    settings.setString("save_unlock_chapter_list", texts[0]);
    settings.setString("LoginSystemTime", texts[1]);
    settings.setString("save_rewarded_treasure_list", texts[2]);
    settings.setString("save_rewarded_task_list", texts[3]);
    for (int chapter = 1; chapter <= kChapters; ++chapter) {
        settings.setString(chapterKey(chapter), texts[3 + static_cast<std::size_t>(chapter)]);
    }
}

std::string stored(const std::string& key) {
    return engine::Settings::instance().getString(key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    fuzz::quietLog();
    const std::vector<std::string> texts = fuzz::fields(data, size, 4 + kChapters);
    store(texts);

    UserLevelData::destroyInstance();
    UserLevelData& levels = *UserLevelData::getInstance();
    levels.init();
    UserData& user = *UserData::getInstance();
    user.init();
    TaskData& tasks = *TaskData::getInstance();
    tasks.init();
    fuzz::require(levels.isLevelUnlock(1), "level 1 is always unlocked");
    fuzz::require(levels.getUnlockChapter(1) && levels.getUnlockChapter(2),
                  "chapters 1 and 2 are always unlocked");

    for (int chapter = 1; chapter <= kChapters; ++chapter) {
        levels.saveUnlockSectionList(chapter);
        const std::string written = stored(chapterKey(chapter));
        levels.readUnlockSectionList(chapter);
        levels.saveUnlockSectionList(chapter);
        fuzz::require(stored(chapterKey(chapter)) == written,
                      "a chapter's levels read back as the game wrote them");
    }
    levels.saveUnlockChapterList();
    const std::string chapterList = stored("save_unlock_chapter_list");
    levels.readUnlockChapterList();
    levels.saveUnlockChapterList();
    fuzz::require(stored("save_unlock_chapter_list") == chapterList,
                  "the chapter list reads back as the game wrote it");
    (void)levels.getTotalStar(); // sums stored stars, which may be anything

    user.saveRewardedTreasureList();
    const std::string chests = stored("save_rewarded_treasure_list");
    user.readRewardedTreasureList();
    user.saveRewardedTreasureList();
    fuzz::require(stored("save_rewarded_treasure_list") == chests,
                  "the chest list reads back as the game wrote it");
    tasks.saveRewardedTaskList();
    const std::string rewarded = stored("save_rewarded_task_list");
    tasks.readRewardedTaskList();
    tasks.saveRewardedTaskList();
    fuzz::require(stored("save_rewarded_task_list") == rewarded,
                  "the task list reads back as the game wrote it");
    user.setRewardedTreasure(INT_MAX, true);
    fuzz::require(user.getRewardedTreasure(INT_MAX), "an opened chest is remembered");
    tasks.setRewardedTask(INT_MAX, true);
    fuzz::require(tasks.getRewardedTask(INT_MAX), "a rewarded task is remembered");

    const std::vector<int> fields = EveryDay::splitStringWithSeq(texts[1], ',');
    fuzz::require(fields.size() ==
                      static_cast<std::size_t>(std::count(texts[1].begin(), texts[1].end(), ',')),
                  "one number for each piece followed by a comma");
    const int day = EveryDay::getLoginDay();
    fuzz::require(day >= 0 && day <= 7, "the calendar answers 0 or a day of the week");
    if (day > 0) {
        fuzz::require(EveryDay::getSignInDay() == day, "the calendar stores the day it answered");
    }
    return 0;
}
