/*
 * Checks the score tables and GameData, the record of one game: its points and run of collects,
 * the operation log, the task, the challenge goals and the coins. The tests drive a fresh record
 * by direct calls and compare it mostly with literal values. The achievement counter in TaskData
 * and the csv tables in swCsvMgr live outside that record, so a new record does not reset them.
 * The random-task tests set the seed first, which makes their draws repeatable.
 */
#include "game/GameData.h"

#include "GameFixture.h"
#include "engine/base/Ref.h"
#include "game/GameRandom.h"
#include "game/ScoreTables.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

using GameDataTest = StoreTest;

namespace {

engine::Ref<GameData> newRecord() {
    return engine::Ref<GameData>(GameData::create());
}

} // namespace

// Both functions count from 1 and give 0 for 0. The points stop growing at 2000 from the tenth
// collect and at 2500 from the fifth stock card; the lists run on past those places to cover the
// flat part.
TEST(ScoreTablesTest, TablesAndTheirLastEntries) {
    const int combo[] = {100, 150, 200, 300, 400, 600, 800, 1200, 1600, 2000, 2000, 2000};
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(gameComboPoints(n), combo[n - 1]) << n;
    }
    const int stock[] = {500, 1000, 1500, 2000, 2500, 2500, 2500};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(leftStockPoints(k), stock[k - 1]) << k;
    }
    EXPECT_EQ(gameComboPoints(0), 0);
    EXPECT_EQ(leftStockPoints(0), 0);
}

TEST_F(GameDataTest, TenCollectsInARowAndTheirExactInverse) {
    auto record = newRecord();
    std::vector<int> scored; // what each collect added, as the log keeps it
    for (int i = 0; i < 10; ++i) {
        scored.push_back(record->addGameCombo());
    }
    // 100 + 150 + 200 + 300 + 400 + 600 + 800 + 1200 + 1600 + 2000 = 7350. The amounts that
    // addGameCombo returned are handed back last first, which brings both the score and the run
    // length to 0.
    EXPECT_EQ(record->getScore(), 7350);
    EXPECT_EQ(record->getComboNum(), 10);
    EXPECT_EQ(scored.back(), 2000);
    record->reduseGameCombo(scored.back());
    scored.pop_back();
    EXPECT_EQ(record->getScore(), 5350) << "undoing the tenth removes 2000";
    EXPECT_EQ(record->getComboNum(), 9);
    scored.push_back(record->addGameCombo());
    scored.push_back(record->addGameCombo());
    EXPECT_EQ(record->getScore(), 9350) << "the eleventh is worth 2000 as well";
    while (!scored.empty()) {
        record->reduseGameCombo(scored.back());
        scored.pop_back();
    }
    EXPECT_EQ(record->getScore(), 0);
    EXPECT_EQ(record->getComboNum(), 0);
}

TEST_F(GameDataTest, ACollectTakenBackAfterADrawLosesItsOwnPoints) {
    auto record = newRecord();
    const int first = record->addGameCombo();
    const int second = record->addGameCombo();
    record->clearGameCombo(); // a stock draw
    EXPECT_EQ(record->getScore(), 250);
    // The run length is already 0 here, so it can no longer tell what the second collect scored;
    // the caller passes the amount in. 250 - 150 leaves 100, and the run length stays at 0 instead
    // of going negative.
    record->reduseGameCombo(second);
    EXPECT_EQ(record->getScore(), 100) << "the draw ended the run, not the points";
    EXPECT_EQ(record->getComboNum(), 0);
    record->reduseGameCombo(first);
    EXPECT_EQ(record->getScore(), 0);
    EXPECT_EQ(record->getComboNum(), 0);
    EXPECT_EQ(record->addGameCombo(), 100) << "a replayed card scores as a first collect";
}

TEST_F(GameDataTest, FinalScoreAddsTheStockLeft) {
    struct Case {
        int score;
        int left;
        int finalScore;
    };
    // Seven cards on 1000 give 1000 + 500 + 1000 + 1500 + 2000 + 3 * 2500 = 13500. A negative
    // count adds nothing, and the running score is left as it was.
    const Case cases[] = {
        {1000, 7, 13500}, {1000, 0, 1000}, {1000, -2, 1000}, {0, 1, 500}, {250, 5, 7750}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        auto record = newRecord();
        record->setScore(c.score);
        record->setFinalScore(c.left);
        EXPECT_EQ(record->getFinalScore(), c.finalScore);
        EXPECT_EQ(record->getScore(), c.score);
    }
}

TEST_F(GameDataTest, TheOperationLog) {
    auto record = newRecord();
    // Popping an empty log is allowed and gives an entry with index -1, which the caller can tell
    // from a logged one.
    const GameData::OperationInfo empty = record->popOperationInfo();
    EXPECT_EQ(empty.index, -1);
    EXPECT_EQ(empty.type, GameData::OperationInfo::kStockDraw);
    EXPECT_EQ(empty.pokerFlag, 0);
    EXPECT_EQ(record->getOperationSize(), 0);

    record->pushOperationInfo(0, 2, {120, 640}, 7, 3, "4|9", "", 150);
    // The points argument is left out here and reads back as 0. Entries come back last in, first
    // out, so this one is popped before the collect.
    record->pushOperationInfo(1, 1, {}, 0, 1, "1,2", "0,1");
    EXPECT_EQ(record->getOperationSize(), 2);

    const auto draw = record->popOperationInfo();
    EXPECT_EQ(draw.index, 1);
    EXPECT_EQ(draw.type, 1);
    EXPECT_EQ(draw.detail, "1,2");
    EXPECT_EQ(draw.challengeDetail, "0,1");
    EXPECT_EQ(draw.points, 0);
    const auto collect = record->popOperationInfo();
    EXPECT_EQ(collect.index, 0);
    EXPECT_EQ(collect.type, 2);
    EXPECT_EQ(collect.pokerFlag, 7);
    EXPECT_EQ(collect.zOrder, 3);
    EXPECT_FLOAT_EQ(collect.position.x, 120);
    EXPECT_FLOAT_EQ(collect.position.y, 640);
    EXPECT_EQ(collect.detail, "4|9");
    EXPECT_EQ(collect.points, 150) << "what the collect scored, for its undo";
    EXPECT_EQ(record->popOperationInfo().index, -1);
    EXPECT_EQ(record->getOperationSize(), 0);
}

TEST_F(GameDataTest, UndoPricesStopAtTheFourth) {
    auto record = newRecord();
    const int expected[] = {0, 1, 2, 3, 3, 3};
    for (const int index : expected) {
        // The index is read before the use is counted, so the first undo has index 0. From the
        // fourth on it stays at 3, which keeps a lookup by it within four entries.
        EXPECT_EQ(record->getUndoTime(), index);
        record->addUndoTime();
    }
}

TEST_F(GameDataTest, TaskCombos) {
    auto record = newRecord();
    EXPECT_TRUE(record->isComboSameSuit()) << "no cards count as one colour";
    EXPECT_EQ(record->getTaskState(), "");
    record->addCombo(5, 1);
    record->addCombo(6, 3);
    EXPECT_TRUE(record->isComboSameSuit()) << "suits 1 and 3 are both black";
    EXPECT_EQ(record->getTaskState(), "1,3");
    record->addCombo(7, 2);
    EXPECT_FALSE(record->isComboSameSuit());
    EXPECT_EQ(record->getCurComboNum(), 3u);
    record->reduseCombo();
    EXPECT_EQ(record->getTaskState(), "1,3");
    EXPECT_TRUE(record->isComboSameSuit());
    record->clearCombo();
    EXPECT_EQ(record->getCurComboNum(), 0u);
    record->reduseCombo();
    EXPECT_EQ(record->getCurComboNum(), 0u) << "nothing to take back";
}

// The counter is static and is compared with absolute values, so it has to be 0 when the test
// starts. It goes up at the moment the run length becomes four.
TEST_F(GameDataTest, EveryFourthCardOfARunRaisesTheAchievementCounter) {
    auto record = newRecord();
    for (int i = 0; i < 5; ++i) {
        record->addCombo(i + 1, 2);
    }
    EXPECT_EQ(TaskData::get4CombosTimes(), 1) << "five in a row pass four once";
    record->clearCombo();
    for (int i = 0; i < 4; ++i) {
        record->addCombo(i + 1, 2);
    }
    EXPECT_EQ(TaskData::get4CombosTimes(), 2);
    record->reduseCombo();
    record->addCombo(9, 1);
    EXPECT_EQ(TaskData::get4CombosTimes(), 3) << "reaching four again after an undo counts";
}

TEST_F(GameDataTest, TheTaskIsDrawnByTheRowsProbabilities) {
    const swCsvtask* tasks = swCsvMgr::CreateInstance()->GetCsvtask();
    ASSERT_EQ(tasks->Getprobability(1) + tasks->Getprobability(2) + tasks->Getprobability(3), 100);
    const unsigned seed = 20261223;
    SCOPED_TRACE(seed);
    seedGameRandom(seed);
    auto record = newRecord();
    std::array<int, 4> drawn{};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        // A card goes in before each draw, so the zero checked below shows that getRandomTask
        // restarts the count, while the list grows to 20000 entries.
        record->addCombo(1, 1);
        record->getRandomTask();
        ASSERT_GE(record->getCurTask(), 1u);
        ASSERT_LE(record->getCurTask(), 3u);
        ASSERT_EQ(record->getCurComboNum(), 0u);
        ++drawn[record->getCurTask()];
    }
    EXPECT_EQ(record->getComboList().size(), static_cast<std::size_t>(draws))
        << "drawing a task keeps the list";
    for (int row = 1; row <= 3; ++row) {
        // Over 20000 draws the standard deviation of a share is at most about 0.35 percentage
        // points, so a tolerance of 1.5 is more than four of them.
        EXPECT_NEAR(drawn[row] * 100.0 / draws, tasks->Getprobability(row), 1.5) << row;
    }

    record->clearCombo();
    const int combo = tasks->Getcombo(static_cast<int>(record->getCurTask()));
    // Plays out the task drawn last: with a combo of 5 it must still be open after four cards and
    // finish on the fifth.
    for (int i = 0; i < combo; ++i) {
        EXPECT_FALSE(record->isTaskFinish());
        record->addCombo(3, 4);
    }
    EXPECT_TRUE(record->isTaskFinish());
}

TEST_F(GameDataTest, ChallengeLevelsAreThoseWithGoals) {
    const swCsvsection* sections = swCsvMgr::CreateInstance()->GetCsvsection();
    int challenge = 0;
    for (const auto& [id, row] : sections->records()) {
        // The emptiness test has to come first, because reading element 0 of an empty vector is
        // undefined.
        if (id > 10000 && !row.ChallengeID.empty() && row.ChallengeID[0] != 0) {
            challenge = id;
            break;
        }
    }
    ASSERT_NE(challenge, 0) << "the shipped tables have challenge levels";

    auto record = newRecord();
    record->initChallenge(challenge);
    EXPECT_TRUE(record->isChallengeLevel());
    EXPECT_FALSE(record->isChallengeComplete());
    EXPECT_EQ(record->getChallengeIds(), sections->GetChallengeID(challenge));

    ASSERT_EQ(sections->GetChallengeID(1), std::vector<std::int32_t>{0});
    // Set to true first, so that the false checked below proves initChallenge clears it.
    record->setChallengeComplete(true);
    record->initChallenge(1);
    EXPECT_FALSE(record->isChallengeLevel()) << "the single id 0 is a normal level";
    EXPECT_FALSE(record->isChallengeComplete());
    record->initChallenge(99999);
    EXPECT_FALSE(record->isChallengeLevel()) << "no row, no goals";
}

TEST_F(GameDataTest, CollectedCoinsAddUp) {
    auto record = newRecord();
    record->getCollectCoin(3);
    record->getCollectCoin(40);
    EXPECT_EQ(record->getCollectedCoins(), 43);
}

TEST_F(GameDataTest, ATaskTableShortOfAHundredPercentStillGivesATask) {
    // Rows whose chances add up to 30: a draw of 30 or more would find no row, and task 0
    // (combo length 0) would count as finished at once.
    const std::filesystem::path content = m_dir / "content";
    std::filesystem::create_directories(content / "csv");
    std::ofstream(content / "csv" / "task.csv") << "id,combo,awardtype,awardnum,probability\n"
                                                   "int,int,int,int,int\n"
                                                   "task,cards,type,number,percent\n"
                                                   "1,5,1,0,10\n2,6,2,2,10\n3,7,3,1,10\n";
    const std::vector<std::filesystem::path> paths = engine::Files::instance().searchPaths();
    std::vector<std::filesystem::path> first = paths;
    // In front, this folder's task.csv is found before the shipped one, while the other tables
    // still come from the old paths.
    first.insert(first.begin(), content);
    engine::Files::instance().setSearchPaths(first);
    // The manager keeps the tables it has loaded, so a new instance is needed to read the changed
    // file; the next line checks that it did.
    swCsvMgr::DestroyInstance();
    ASSERT_EQ(swCsvMgr::CreateInstance()->GetCsvtask()->Getprobability(1), 10);

    seedGameRandom(4242);
    auto record = newRecord();
    int last = 0;
    for (int i = 0; i < 300; ++i) {
        record->getRandomTask();
        ASSERT_GE(record->getCurTask(), 1u);
        ASSERT_LE(record->getCurTask(), 3u);
        last += record->getCurTask() == 3 ? 1 : 0;
        EXPECT_FALSE(record->isTaskFinish()) << "no card counted yet";
    }
    // Row 3 gets its own 10 percent and the 70 percent past the rows, about 240 of 300 draws.
    EXPECT_GT(last, 200) << "the draws past the rows take the last one";

    // Both steps are needed to get the shipped table back: the old paths, and a manager that loads
    // again.
    engine::Files::instance().setSearchPaths(paths);
    swCsvMgr::DestroyInstance();
}
