#include "ChallengeFixture.h"
#include "dialogs/DailyDialog.h"
#include "engine/input/KeyCode.h"
#include "game/WinScore.h"

namespace {

class ChallengePlayTest : public ChallengeTest {
protected:
    // Five cards in a row from 7 of one suit (clubs, or diamonds for red goals), all open:
    // drawn onto a 6, five collects clear them.
    static std::vector<TestPlace> runOfFive(bool red) {
        std::vector<TestPlace> places;
        for (int i = 0; i < 5; ++i) {
            places.push_back({std::to_string(i + 1),
                              (red ? 13 : 0) + 7 + i,
                              {120.0f + 120.0f * static_cast<float>(i), 600},
                              1,
                              0});
        }
        return places;
    }

    // The level is paid on the map and played from there: Play on its ChallengeStart, the
    // advertisement, the deal, and OK on the goals dialog.
    void startFromMap(int level) {
        showMapAtChallenge(level);
        engine::Button* button = challengeButton(level);
        ASSERT_NE(button, nullptr);
        tap(*button);
        auto* start = dialogNamed<ChallengeStart>("ChallengeStart");
        ASSERT_NE(start, nullptr);
        driver->advance(0.5f);
        tapPart(start, "btn_play");
        finishAdvertisement();
        ASSERT_NE(game(), nullptr);
        waitForDeal();
        acceptGoals();
    }

    // The first end dialog of the game once its opening delay has passed.
    template <class Dialog> Dialog* waitForEnd(const char* name) {
        auto* dialog = dialogNamed<Dialog>(name);
        EXPECT_NE(dialog, nullptr) << name;
        if (dialog != nullptr) {
            driver->advance(dialog->delay() + 0.5f);
        }
        return dialog;
    }

    // Draws a 6 and collects the black 7, 8 and the red 9 of blackRun().
    void playBlackRun() {
        draw(6);
        collect(1);
        collect(2);
        collect(3);
    }

    // From ChallengeWin to the reward dialog.
    WinDialogChallenge* takeRewards() {
        auto* win = waitForEnd<ChallengeWin>("ChallengeWin");
        if (win == nullptr) {
            return nullptr;
        }
        tapPart(win, "btn_next");
        return dialogNamed<WinDialogChallenge>("WinDialogChallenge");
    }

    // Plays the challenge to a win from its card-play scene, to the reward dialog.
    WinDialogChallenge* winChallenge(int level) {
        bool red = false;
        for (const std::int32_t id : sections().GetChallengeID(level)) {
            for (const std::int32_t colour :
                 swCsvMgr::CreateInstance()->GetCsvchallenge()->Getcolors(id)) {
                red = red || colour == 2;
            }
        }
        writeLevel(level, runOfFive(red));
        playLevel(level);
        acceptGoals();
        draw(6);
        for (int id = 1; id <= 5; ++id) {
            collect(id);
        }
        return takeRewards();
    }

    [[nodiscard]] static int challengeCount() { return UserData::getInstance()->getChallengeNum(); }
};

TEST_F(ChallengePlayTest, AChallengeWonWithEveryGoalMetPaysOnceCountsOnceAndKeepsItsScore) {
    writeLevel(kTwoBlack, blackRun());
    setWallet(0, 1000);
    startFromMap(kTwoBlack);
    const int price = sections().Getgold(kTwoBlack);
    EXPECT_EQ(Coin::getGold(), 1000 - price);

    draw(6);
    collect(1);
    collect(2);
    EXPECT_TRUE(game()->game().goals().complete());
    EXPECT_NE(at(game()->rootNode(), "challengebg/compile"), nullptr);
    collect(3);
    ASSERT_TRUE(game()->isGameOver());

    // The cards run up first; the dialog waits for them.
    const int left = static_cast<int>(game()->stockCards().size());
    auto* win = dialogNamed<ChallengeWin>("ChallengeWin");
    ASSERT_NE(win, nullptr);
    EXPECT_FLOAT_EQ(win->delay(), challengeWinDelay(left));
    EXPECT_EQ(frameOf(below(win, "targe1")), "gou_1.png");
    EXPECT_EQ(frameOf(goalRows(win).at(0)), "gou_1.png");
    EXPECT_EQ(dialogNamed<WinDialogChallenge>("WinDialogChallenge"), nullptr);
    EXPECT_EQ(challengeCount(), 0) << "nothing is recorded before the rewards";

    const int score = game()->game().score().score();
    const int collected = game()->game().score().coins();
    int stockCoins = 0;
    for (int k = 1; k <= left; ++k) {
        stockCoins += leftStockCoins(k, sections().Getpoolpoker(kTwoBlack), false);
    }
    EXPECT_EQ(collected, 1 + 2 + 3 + stockCoins) << "the three collects and the cards left";

    WinDialogChallenge* rewards = takeRewards();
    ASSERT_NE(rewards, nullptr);
    const int expected = 1000 - price + collected + rewards->levelGold();
    EXPECT_EQ(Coin::getGold(), expected);
    EXPECT_EQ(challengeCount(), 1);
    EXPECT_EQ(levels().getLevelPlayData(kTwoBlack, 0), score);
    driver->advance(5);
    EXPECT_EQ(textOf(at(rewards, "rewardpanel/num1")), std::to_string(collected));

    // Back on the map the challenge shows cleared; nothing was paid twice.
    tapPart(rewards, "btn_next");
    driver->advance(1);
    ASSERT_NE(runningLayer<SectionScene>("SectionScene"), nullptr);
    EXPECT_EQ(Coin::getGold(), expected);
    EXPECT_EQ(challengeCount(), 1);
    map = runningLayer<SectionScene>("SectionScene");
    engine::Button* button = challengeButton(kTwoBlack);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->normalPicture().name(), "challengeclear.png");
}

TEST_F(ChallengePlayTest, ClearingTheCardsWithAGoalUnmetEndsInTheEndDialogWithTheRightTicks) {
    writeLevel(kTwoBlack, brokenRun());
    playLevel(kTwoBlack);
    acceptGoals();
    draw(6);
    collect(1); // black 7: one step
    collect(2); // red 8 breaks the run
    collect(3); // the last card
    ASSERT_TRUE(game()->isGameOver());
    EXPECT_EQ(dialogNamed<ChallengeWin>("ChallengeWin"), nullptr);
    auto* end = waitForEnd<ChallengeEnd>("ChallengeEnd");
    ASSERT_NE(end, nullptr);
    EXPECT_FLOAT_EQ(end->delay(), 1);
    EXPECT_EQ(frameOf(below(end, "targe1")), "gou_1.png") << "the cards were cleared";
    EXPECT_EQ(frameOf(goalRows(end).at(0)), "gou_2.png") << "the goal was not";
    EXPECT_EQ(challengeCount(), 0);
    EXPECT_EQ(levels().getLevelPlayData(kTwoBlack, 0), 0);
    EXPECT_EQ(dialogNamed<WinDialogChallenge>("WinDialogChallenge"), nullptr);
}

TEST_F(ChallengePlayTest, GivingUpEndsInTheEndDialogWithTheMainTargetMissed) {
    // The goal is met, then the player draws the stock out and ends the game.
    writeLevel(kTwoBlack, blackRun());
    playLevel(kTwoBlack);
    acceptGoals();
    draw(6);
    collect(1);
    collect(2);
    ASSERT_TRUE(game()->challenges().at(0)->isFinish());
    giveUp();
    auto* end = waitForEnd<ChallengeEnd>("ChallengeEnd");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(frameOf(below(end, "targe1")), "gou_2.png");
    EXPECT_EQ(frameOf(goalRows(end).at(0)), "gou_1.png");
    EXPECT_EQ(challengeCount(), 0);
    EXPECT_FALSE(levels().isLevelPassed(kTwoBlack));
}

TEST_F(ChallengePlayTest, ASecondWinOfTheSameChallengeIsNotCountedAgain) {
    writeLevel(kTwoBlack, blackRun());
    levels().setLevelUnlock(kTwoBlack, 0, 0, 0);
    setWallet(0, 5000);
    playLevel(kTwoBlack);
    acceptGoals();
    playBlackRun();
    WinDialogChallenge* first = takeRewards();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(challengeCount(), 1);
    const int best = levels().getLevelPlayData(kTwoBlack, 0);

    // Replay from the reward dialog, and the same run once more.
    driver->advance(1.5f);
    tapPart(first, "btn_replay");
    finishAdvertisement();
    waitForDeal();
    acceptGoals();
    playBlackRun();
    const int again = game()->game().score().score();
    WinDialogChallenge* second = takeRewards();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(challengeCount(), 1);
    EXPECT_EQ(levels().getLevelPlayData(kTwoBlack, 0), std::max(best, again));
}

TEST_F(ChallengePlayTest, UndoingTheCollectThatCompletedTheGoalsThenWinning) {
    writeLevel(kTwoBlack, blackRun());
    setWallet(0, 5000);
    playLevel(kTwoBlack);
    acceptGoals();
    draw(6);
    collect(1);
    collect(2);
    Challenge* goal = game()->challenges().at(0).get();
    ASSERT_TRUE(game()->game().goals().complete());
    ASSERT_FALSE(goal->isVisible());

    undo();
    EXPECT_FALSE(game()->game().goals().complete());
    EXPECT_TRUE(goal->isVisible());
    EXPECT_EQ(at(game()->rootNode(), "challengebg/compile"), nullptr);
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 1);

    collect(2);
    EXPECT_TRUE(game()->game().goals().complete());
    collect(3);
    auto* win = waitForEnd<ChallengeWin>("ChallengeWin");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(frameOf(goalRows(win).at(0)), "gou_1.png");
    EXPECT_EQ(dialogNamed<ChallengeEnd>("ChallengeEnd"), nullptr);
    ASSERT_NE(takeRewards(), nullptr);
    EXPECT_EQ(challengeCount(), 1);
}

TEST_F(ChallengePlayTest, TheDailyWheelsNextStartShowsTheTierFiveCompletedChallengesReach) {
    const int levelsToWin[] = {10001, 10002, 10003, 10004, 10005};
    // The next start of the game on a new day: the first map of the run offers the wheel.
    auto wheelTier = [this] {
        UserData::getInstance()->init();
        UserData::getInstance()->setFirstLoginToday(true);
        showMap();
        auto* wheel = dynamic_cast<DailyDialog*>(map->childByName("DailyDialog"));
        EXPECT_NE(wheel, nullptr);
        return wheel == nullptr || wheel->tier() == nullptr ? 0 : wheel->tier()->id;
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(levelsToWin[i]);
        levels().setLevelUnlock(levelsToWin[i], 0, 0, 0);
        ASSERT_NE(winChallenge(levelsToWin[i]), nullptr);
        EXPECT_EQ(challengeCount(), i + 1);
        if (i == 3) {
            EXPECT_EQ(wheelTier(), 1) << "four challenges: still the first tier";
        }
    }
    EXPECT_EQ(wheelTier(), 2);
    EXPECT_EQ(textOf(at(map, "DailyDialog/bg/des")), "Challenges completed: 5");
}

} // namespace

TEST_F(ChallengePlayTest, TheBackKeyInCardPlayAsksTheOpenChallengeDialog) {
    const auto pressBack = [this] {
        driver->pressKey(engine::KeyCode::Back);
        driver->step();
    };
    const auto mapRuns = [this] {
        driver->advance(1.0f);
        return driver->runningScene()->childByName("SectionScene") != nullptr;
    };

    // Over the goals dialog the goals are handed over, as OK would; no pause dialog opens.
    writeLevel(kTwoBlack, blackRun());
    playLevel(kTwoBlack);
    ASSERT_NE(dialogNamed<ChallengeStrak>("ChallengeStrak"), nullptr);
    pressBack();
    EXPECT_EQ(dialogNamed<ChallengeStrak>("ChallengeStrak"), nullptr);
    EXPECT_EQ(game()->challenges().size(), 1u);
    EXPECT_EQ(driver->runningScene()->childByName("PauseDialog"), nullptr);

    // Over the won goals it leads on to the rewards, and over the rewards to the map.
    draw(6);
    collect(1);
    collect(2);
    collect(3);
    auto* win = waitForEnd<ChallengeWin>("ChallengeWin");
    ASSERT_NE(win, nullptr);
    pressBack();
    ASSERT_NE(dialogNamed<WinDialogChallenge>("WinDialogChallenge"), nullptr);
    EXPECT_EQ(driver->runningScene()->childByName("PauseDialog"), nullptr);
    pressBack();
    EXPECT_TRUE(mapRuns());

    // Over the end dialog of a lost challenge it goes to the map.
    writeLevel(kTwoBlack, blackRun());
    playLevel(kTwoBlack);
    acceptGoals();
    giveUp();
    ASSERT_NE(waitForEnd<ChallengeEnd>("ChallengeEnd"), nullptr);
    pressBack();
    EXPECT_TRUE(mapRuns());
}
