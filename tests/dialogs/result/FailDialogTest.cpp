/*
 * Checks the dialog of a lost level: its count of the collected gold, the paid retry and the way
 * back to the map. Each test builds the dialog with fail(), which first starts the level's real
 * scene, then moves time with driver->advance() and taps buttons by node path. Results are read
 * from the wallet, the running scene, the sounds and the recorded calls.
 */
#include "ResultFixture.h"

namespace {

TEST_F(ResultTest, TheFailDialogCountsTheCollectedGoldOneSecondAfterItIsSetUp) {
    for (const auto& [collected, delay] :
         {std::pair{0, 1}, std::pair{1234, 1}, std::pair{560, 3}}) {
        SCOPED_TRACE(collected);
        // Play counts add up until they are cleared, so without this the second case would find
        // "sound/gameover.mp3" played twice.
        audio->clearCalls();
        FailDialog* dialog = fail(7, collected, delay);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(MobClickCpp::recorded().size(), 1u);
        EXPECT_EQ(MobClickCpp::recorded()[0].call, "failLevel");
        EXPECT_EQ(MobClickCpp::recorded()[0].name, "level_7");
        EXPECT_EQ(plays("sound/gameover.mp3"), 1u);
        // 0.95 s and then 1.05 s bracket the one-second mark. The third case passes a delay of 3
        // and must still start counting here.
        driver->advance(0.95f);
        EXPECT_EQ(plays("sound/coin.mp3"), 0u);
        driver->advance(0.1f);
        EXPECT_EQ(plays("sound/coin.mp3"), 1u) << "the count does not wait for the delay";
        driver->advance(4);
        EXPECT_EQ(textOf(dialog, "num1"), std::to_string(collected));
        EXPECT_EQ(textOf(dialog, "num4"), std::to_string(collected));
        EXPECT_NE(part(dialog, "trydonghua"), nullptr);
    }
    // A lost game stores no progress.
    EXPECT_FALSE(levels().isLevelUnlock(7));
    EXPECT_EQ(levels().getLevelPlayData(1, 0), 0);
}

struct RetryCase {
    const char* what;
    int tickets;
    int gold;
    bool restarts;
    int ticketsAfter;
    int goldAfter;
};

TEST_F(ResultTest, RetryPaysATicketFirstThenTheExactPriceAndRestartsWithoutAnAdvertisement) {
    // Level 7 costs 150.
    const RetryCase cases[] = {
        {"a ticket pays even with gold enough", 1, 900, true, 0, 900},
        {"exactly the price leaves no gold", 0, 150, true, 0, 0},
        {"one gold short shows the toast and spends nothing", 0, 149, false, 0, 149},
    };
    for (const RetryCase& c : cases) {
        SCOPED_TRACE(c.what);
        hostCalls.clear();
        // The wallet is filled before the dialog is built, because the free or priced look of the
        // button is checked before any time passes.
        setWallet(c.tickets, c.gold);
        FailDialog* dialog = fail(7, 12);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(visible(dialog, "btn_retry/free"), c.tickets > 0);
        EXPECT_EQ(visible(dialog, "btn_retry/cost"), c.tickets == 0);
        EXPECT_EQ(textOf(dialog, "btn_retry/num"), "150");
        driver->advance(1.5f);

        // The second tap must not pay again: in the first case it would find 900 gold and no
        // ticket, and a second payment of 150 would leave 750.
        tap(dialog, "btn_retry");
        tap(dialog, "btn_retry");
        EXPECT_EQ(UserData::getInstance()->getTicket(), c.ticketsAfter);
        EXPECT_EQ(Coin::getGold(), c.goldAfter);
        EXPECT_EQ(toastShown(dialog), !c.restarts);
        EXPECT_EQ(driver->director().isInTransition(), c.restarts);
        // 0.6 s is enough for the transition to end, so the running scene is then the new game.
        driver->advance(0.6f);
        if (c.restarts) {
            auto* game = dynamic_cast<GameScene*>(driver->runningScene()->childByName("GameScene"));
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->section(), 7);
            EXPECT_EQ(game->childByName("FailDialog"), nullptr);
            EXPECT_EQ(driver->runningScene()->childByName("FailDialog"), nullptr);
        } else {
            EXPECT_EQ(driver->runningScene()->childByName("FailDialog"), dialog);
        }
        EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 0u);
        EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
    }
}

TEST_F(ResultTest, ToMapReturnsToANewMapWithoutNamingANextLevel) {
    setWallet(0, 800);
    FailDialog* dialog = fail(7, 12);
    ASSERT_NE(dialog, nullptr);
    driver->advance(1.5f);
    tap(dialog, "btn_tomap");
    tap(dialog, "btn_tomap");
    EXPECT_EQ(plays("sound/btntouch.mp3"), 1u);
    driver->advance(0.6f);
    EXPECT_TRUE(runningSceneHas("SectionScene"));
    // 0 means that no next level is named, whereas Next on a won level 5 sets 6.
    EXPECT_EQ(levels().nextSection, 0);
    EXPECT_EQ(Coin::getGold(), 800);
    EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 0u);
}

} // namespace
