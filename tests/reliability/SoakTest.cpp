// A long game in one process: the bot plays level after level through the real map, start
// dialog, card play and result dialogs, with the day's rewards taken on each of many
// simulated days, and the store is checked against what was played.

#include "GameSession.h"
#include "Player.h"
#include "engine/layout/LayoutReader.h"
#include "progress/Coin.h"
#include "progress/TaskData.h"
#include "progress/UserLevelData.h"
#include "tests/desktop/DesktopTestSupport.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <malloc.h>
#include <map>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLORAN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELLORAN_ASAN 1
#endif
#ifdef VELLORAN_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

constexpr int kLevels = 500;
constexpr int kLevelsPerDay = 20;

// Bytes the program holds on its heap now (under AddressSanitizer, without its quarantine).
std::size_t heapInUse() {
#ifdef VELLORAN_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Resident memory of this process, in kB (under AddressSanitizer it holds the quarantine of
// freed memory too).
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

struct Best {
    int score = 0;
    int stars = 0;
};

TEST(Soak, FiveHundredGamesInARowKeepTheStoreRightAndTheMemoryFlat) {
    desktop::testing::TemporaryDirectory dir;
    GameSession session(dir.path());
    ASSERT_TRUE(session.ok()) << session.error();
    Player player(session);
    std::string error;
    ASSERT_TRUE(player.reachMap(error)) << error;

    const auto started = std::chrono::steady_clock::now();
    std::map<int, Best> best;
    int winsToday = 0;
    int days = 1;
    int wins = 0;
    struct Sample {
        int game;
        std::size_t levels;
        std::size_t heap;
        long resident;
    };
    std::vector<Sample> samples;
    std::size_t heapAt50 = 0;
    std::size_t heapAt500 = 0;
    for (int played = 1; played <= kLevels; ++played) {
        SCOPED_TRACE("game " + std::to_string(played));
        const std::optional<Player::Level> level = player.playCurrentLevel(error);
        ASSERT_TRUE(level) << error;
        SCOPED_TRACE("level " + std::to_string(level->id));
        EXPECT_EQ(level->goldAfter, level->expectedGoldAfter)
            << "the wallet holds what the prices and the wins add up to";

        UserLevelData& levels = *UserLevelData::getInstance();
        Best& record = best[level->id];
        if (level->won) {
            ++wins;
            ++winsToday;
            record.score = std::max(record.score, level->score);
            record.stars = std::max(record.stars, level->storedStars);
            EXPECT_TRUE(levels.isLevelUnlock(level->id + 1) ||
                        levels.getSectionInfo(1, level->id + 1) == std::nullopt)
                << "a win unlocks the next level";
        }
        EXPECT_EQ(levels.getLevelPlayData(level->id, 0), record.score) << "the best score";
        EXPECT_EQ(levels.getLevelPlayData(level->id, 1), record.stars) << "the most stars";
        EXPECT_EQ(TaskData::getCompleteTimes(), winsToday) << "today's wins";
        if (::testing::Test::HasFailure()) {
            break;
        }

        if (played % 50 == 0) {
            samples.push_back({played, best.size(), heapInUse(), residentKilobytes()});
        }
        if (played == 50 || played == kLevels) {
            // What the game holds beside the parsed layouts it keeps (the later levels'
            // are larger).
            engine::LayoutReader::instance().clearCache();
            (played == 50 ? heapAt50 : heapAt500) = heapInUse();
        }
        if (played % kLevelsPerDay == 0) {
            // The next day: the store survives the restart, and the day's rewards come.
            ASSERT_TRUE(player.settleOnMap(error)) << error;
            session.advanceClock(24 * 3600 * 1000LL);
            session.restart();
            ASSERT_TRUE(session.ok()) << session.error();
            ASSERT_TRUE(player.reachMap(error)) << error;
            ++days;
            winsToday = 0;
            EXPECT_EQ(TaskData::getCompleteTimes(), 0) << "a new day starts the tasks again";
            EXPECT_TRUE(player.collectBonus(error)) << "a day later the hourly bonus is due";
            EXPECT_TRUE(error.empty()) << error;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    int stars = 0;
    for (const auto& [id, record] : best) {
        stars += record.stars;
    }
    EXPECT_EQ(UserLevelData::getInstance()->getTotalStar(), stars) << "every star won, once";
    std::printf("soak: %d games (%d won, %zu levels) over %d days in %.1f s of this machine\n",
                kLevels, wins, best.size(), days, seconds);
    for (const Sample& sample : samples) {
        std::printf("soak: game %3d, %3zu levels seen: heap in use %5.2f MB, resident %5.1f MB\n",
                    sample.game, sample.levels, sample.heap / 1048576.0, sample.resident / 1024.0);
    }
    std::printf("soak: heap in use without the parsed layouts %.2f MB at game 50, %.2f MB at "
                "game %d\n",
                heapAt50 / 1048576.0, heapAt500 / 1048576.0, kLevels);
    // Besides the parsed layouts kept, nothing may grow with play.
    EXPECT_LT(heapAt500, heapAt50 + 1024u * 1024) << "memory grows with play";
}

} // namespace
