/*
 * Drives the map's rewards from the stored state to what the player sees and is paid: the bonus
 * countdown, treasure chests, the rewarded video, the app wall and the menu tips. A test writes
 * the store first and then calls showMap, and calls it again after changing the store so that a
 * new map starts from the new values. Nodes are looked up afresh after such a call, since those
 * found before belong to the earlier map. The clock is overridden and moves with the driver, which
 * makes the countdown figures exact.
 */
#include "RewardsFixture.h"
#include "dialogs/BonusDialog.h"
#include "game/GameScene.h"
#include "platform/AdvUtil.h"
#include "platform/HostCallbacks.h"
#include "progress/Coin.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include <climits>

namespace {

constexpr const char* kShowerSound = "sound/coin1.mp3";

TEST_F(RewardsTest, TheBonusCountsDownFromTheStoredCollectionAndIsReadyAfterItsPeriod) {
    // A first run: ready at once, pulsing.
    showMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(shown(head("btn_bonus/time")));
    EXPECT_TRUE(shown(head("btn_bonus/bonus")));
    driver->advance(1.0f);
    EXPECT_GT(head("btn_bonus")->scale(), 1.1f) << "the ready button pulses";

    // A reduction that ended 10 seconds ago leaves the full period of 3600 seconds; one that still
    // runs for 1000 seconds halves it to 1800.
    const struct {
        const char* name;
        int reduceUntil; // relative to now
        int period;
    } cases[] = {{"no reduction", -10, 3600}, {"reduction running", 1000, 1800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserData::getInstance()->setReduceTime(now() + c.reduceUntil);
        // Collected just now.
        UserData::getInstance()->setBonusReciveTime(now());
        showMap();
        EXPECT_EQ(map->bonusPeriod(), c.period);
        EXPECT_TRUE(shown(head("btn_bonus/time")));
        EXPECT_FALSE(shown(head("btn_bonus/bonus")));
        // Minutes are not carried into hours, so 3600 seconds read 60:00 and 1800 read 30:00. One
        // second later they are 59:59 and 29:59.
        EXPECT_EQ(textOf(head("btn_bonus/time/min")), c.period == 3600 ? "60" : "30");
        EXPECT_EQ(textOf(head("btn_bonus/time/sec")), "00");
        driver->advance(1.0f);
        EXPECT_EQ(textOf(head("btn_bonus/time/min")), c.period == 3600 ? "59" : "29");
        EXPECT_EQ(textOf(head("btn_bonus/time/sec")), "59");

        // Two seconds short of the period, from the stored time.
        UserData::getInstance()->setBonusReciveTime(now() - (c.period - 2));
        // With 3598 of 3600 or 1798 of 1800 seconds gone, two are left. The countdown must still
        // show after 1.5 s and be gone after 2.1 s, which brackets the moment it ends.
        showMap();
        EXPECT_EQ(textOf(head("btn_bonus/time/min")), "00");
        EXPECT_EQ(textOf(head("btn_bonus/time/sec")), "02");
        driver->advance(1.5f);
        EXPECT_TRUE(shown(head("btn_bonus/time")));
        driver->advance(0.6f);
        EXPECT_FALSE(shown(head("btn_bonus/time")));
        EXPECT_TRUE(shown(head("btn_bonus/bonus")));
    }
}

// The countdown is the clock's: time the app spends in the background counts too.
TEST_F(RewardsTest, TheBonusCountdownFollowsTheClockAcrossTheBackground) {
    // Each case starts with 100 s elapsed. 200 s away makes 300 and leaves 3300 s, or 55:00. An
    // hour away makes 3700, past the 3600 s period, so the bonus is ready and the empty texts are
    // not compared.
    const struct {
        const char* what;
        int away; // seconds in the background
        const char* min;
        const char* sec;
        bool ready;
    } cases[] = {{"200 s away", 200, "55", "00", false},
                 {"away past the period", 3600, "", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserData::getInstance()->setBonusReciveTime(now() - 100);
        showMap();
        // 3600 - 100 = 3500 s, which is 58 minutes and 20 seconds.
        EXPECT_EQ(textOf(head("btn_bonus/time/min")), "58");
        EXPECT_EQ(textOf(head("btn_bonus/time/sec")), "20");
        // What the app's background and foreground do: the frames stop, the clock goes on.
        driver->director().stopLoop();
        // The override counts in milliseconds. No frame runs between stopLoop and startLoop, so a
        // countdown that added up frame times would miss this stretch and still read about 58:20.
        engine::Clock::advanceOverride(c.away * 1000LL);
        driver->director().startLoop();
        driver->step();
        EXPECT_EQ(shown(head("btn_bonus/bonus")), c.ready);
        if (!c.ready) {
            EXPECT_EQ(textOf(head("btn_bonus/time/min")), c.min);
            EXPECT_EQ(textOf(head("btn_bonus/time/sec")), c.sec);
        }
    }
}

TEST_F(RewardsTest, TheBonusButtonShakesBeforeItIsReadyAndOpensTheDialogAfter) {
    UserData::getInstance()->setBonusReciveTime(now() - 100);
    showMap();
    auto* button = dynamic_cast<engine::Button*>(head("btn_bonus"));
    ASSERT_NE(button, nullptr);
    // Taken before the tap, because the shake moves the button and must end exactly here; a small
    // drift would add up over repeated taps.
    const engine::Vec2 home = button->position();
    // tap also runs one frame, so the checks below see the shake just begun.
    tap(*button);
    EXPECT_EQ(runningChild("BonusDialog"), nullptr) << "nothing opens before the bonus is ready";
    EXPECT_FALSE(button->isTouchEnabled()) << "no touch while it shakes";
    EXPECT_GT(head("btn_bonus/time")->scale(), 1.0f) << "the countdown pops";
    driver->advance(0.4f);
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->position(), home) << "the shake puts the button back";
    EXPECT_FLOAT_EQ(head("btn_bonus/time")->scale(), 1.0f);

    // Once the period has passed.
    UserData::getInstance()->setBonusReciveTime(now() - 3600);
    showMap();
    tap(*head("btn_bonus"));
    EXPECT_NE(dynamic_cast<BonusDialog*>(runningChild("BonusDialog")), nullptr);
    // The tap has to end the ready pulse too, or the button would keep whatever scale the pulse
    // had reached.
    EXPECT_FLOAT_EQ(head("btn_bonus")->scale(), 1.0f);
}

TEST_F(RewardsTest, ATreasureChestOnAWonLevelOpensOnceAndPaysItsGold) {
    const swCsvtreasure& treasures = *swCsvMgr::CreateInstance()->GetCsvtreasure();
    // The table is searched by the level that unlocks the chest. An id above 0 means level 13 has
    // one, without which the rest would check nothing.
    const int id = treasures.GetIdByUnlockLevel(13);
    ASSERT_GT(id, 0);
    const int gold = treasures.Getgold(id);
    const int chapter = sections().GetByID(13)->chapter;
    unlockChapters(chapter);

    // Not yet won: the chest idles on the button.
    winLevels(1, 12, 3);
    showMap();
    // Level buttons exist only in live cells, so the chapter is scrolled into view and a frame run
    // before the button is looked up.
    scrollToChapter(chapter);
    driver->step();
    engine::Button* button = map->sectionButton(13);
    ASSERT_NE(button, nullptr);
    engine::Node* chest = button->childByName("treasure");
    ASSERT_NE(chest, nullptr);
    // The idle chest carries its treasure id as its tag. While a chest opens, the node to look for
    // is tagged id + 1000 instead.
    EXPECT_EQ(chest->tag(), id);
    EXPECT_TRUE(chest->isVisible());
    EXPECT_FALSE(UserData::getInstance()->getRewardedTreasure(id));

    winLevels(13, 13, 2);
    // A known balance is written straight to the settings, so the chest's gold shows as exactly
    // the difference from 100.
    engine::Settings::instance().setInt("Coin_Save", 100);
    showMap();
    scrollToChapter(chapter);
    driver->step();
    button = map->sectionButton(13);
    ASSERT_NE(button, nullptr);
    // The gold and the taken mark are stored as the opening starts, not when it ends, so leaving
    // the map during the animation neither loses the gold nor pays it twice.
    EXPECT_EQ(Coin::getGold(), 100 + gold) << "paid as the chest opens";
    EXPECT_TRUE(UserData::getInstance()->getRewardedTreasure(id));
    EXPECT_NE(button->childByTag(id + 1000), nullptr) << "the opening chest";
    driver->advance(3.0f);
    EXPECT_EQ(button->childByTag(id + 1000), nullptr) << "the chest goes after opening";
    EXPECT_EQ(textOf(head("goldback/num")), std::to_string(100 + gold));

    // A later map shows no chest and pays nothing more.
    showMap();
    scrollToChapter(chapter);
    driver->step();
    button = map->sectionButton(13);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->childByName("treasure"), nullptr);
    EXPECT_EQ(Coin::getGold(), 100 + gold);
}

TEST_F(RewardsTest, TheVideoOffersTenGoldAStarPlusTwoThousandAndPaysItWithTheShower) {
    unlockChapters(3);
    winLevels(1, 9, 3);
    winLevels(10, 10, 2); // 29 stars
    const int stars = levels().getTotalStar();
    engine::Settings::instance().setInt("Coin_Save", 0);
    showMap();
    // Nine levels with 3 stars and one with 2 give 29 stars, so the offer is 29 * 10 + 2000 =
    // 2290.
    const std::string offer = std::to_string(stars * 10 + 2000);
    EXPECT_TRUE(shown(head("btn_video")));
    EXPECT_EQ(textOf(head("btn_video/num")), offer);

    tap(*head("btn_video"));
    EXPECT_EQ(hostCallCount("_showRewardAdv"), 1u);
    EXPECT_FALSE(shown(head("btn_video")));

    const std::size_t showers = effectPlays(kShowerSound);
    // The gold comes with this completion call: the balance after it holds the offer once. The
    // button returns because the fixture's host still answers that a video is loaded.
    AdvUtil::getRewardedVideoComplete();
    driver->step();
    EXPECT_EQ(Coin::getGold(), stars * 10 + 2000);
    EXPECT_EQ(textOf(head("goldback/num")), offer);
    EXPECT_TRUE(shown(head("btn_video"))) << "another video is loaded";
    EXPECT_EQ(effectPlays(kShowerSound), showers + 1);
}

// A damaged store can hold any star count: the gold for it stops at the largest amount
// instead of wrapping round to a small (or negative) one.
TEST_F(RewardsTest, StarGoldOfADamagedStarCountStopsAtTheLargestAmount) {
    // Ten times this wraps a 32-bit int round to 4: a wrapped video reward is 2004 gold.
    levels().recordWin(1, 1000, 429496730);
    // Confirms that the store keeps the count as written, so the limit has to be applied where
    // stars are turned into gold.
    ASSERT_EQ(levels().getTotalStar(), 429496730);
    const std::string most = std::to_string(INT_MAX);
    {
        SCOPED_TRACE("the map's video");
        showMap();
        // The balance is emptied right before each payout. Left at INT_MAX, as the block before
        // leaves it, it would hide a payment that is missing.
        engine::Settings::instance().setInt("Coin_Save", 0);
        EXPECT_EQ(textOf(head("btn_video/num")), most);
        AdvUtil::showRewardVideo();
        onRewardedVideoComplete();
        EXPECT_EQ(Coin::getGold(), INT_MAX);
    }
    {
        SCOPED_TRACE("the hourly bonus");
        UserData::getInstance()->setBonusReciveTime(now() - 3600);
        showMap();
        tap(*head("btn_bonus"));
        auto* dialog = dynamic_cast<BonusDialog*>(runningChild("BonusDialog"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(textOf(under(dialog, "right/num")), most);
        // The total has to stop at the same limit: with right/num already at INT_MAX, adding
        // anything to it would wrap.
        EXPECT_EQ(textOf(under(dialog, "total")), most);
        engine::Settings::instance().setInt("Coin_Save", 0);
        driver->advance(0.5f);
        tap(*under(dialog, "btn_collect"));
        EXPECT_EQ(Coin::getGold(), INT_MAX);
    }
    {
        SCOPED_TRACE("the video in card play");
        // Card play shows the star gold on a video button of its own, so the limit is checked
        // there as well.
        engine::Scene* scene = GameScene::scene(1);
        ASSERT_NE(scene, nullptr);
        driver->director().replaceScene(scene);
        driver->advance(1.0f);
        auto* game = dynamic_cast<GameScene*>(scene->childByName("GameScene"));
        ASSERT_NE(game, nullptr);
        engine::Settings::instance().setInt("Coin_Save", 0);
        EXPECT_EQ(textOf(under(game->findNode("btn_video"), "num")), most);
        AdvUtil::showRewardVideo();
        onRewardedVideoComplete();
        EXPECT_EQ(Coin::getGold(), INT_MAX);
    }
}

TEST_F(RewardsTest, TheAppWallButtonDropsInShowsTheCountAndOpensTheWall) {
    showMap();
    engine::Node* button = under(map->layout(), "btn_app");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    // Two seconds let the button finish dropping in before its place is measured. The 7 is the
    // fixture host's answer to getNum.
    driver->advance(2.0f);
    EXPECT_EQ(map->appNum(), 7);
    EXPECT_EQ(textOf(under(button, "box/num")), "7");
    const engine::Vec2 home = button->position();
    const engine::Size size = button->contentSize();
    // The resting place is half the button's size plus a margin of 10, raised by the banner
    // height. It is worked out in world space and converted, since the button's position is
    // relative to the layout.
    const engine::Vec2 expected = map->layout()->convertToNodeSpace(
        {size.width / 2 + 10,
         size.height / 2 + 10 + static_cast<float>(AdvUtil::getBannerHeight())});
    EXPECT_NEAR(home.x, expected.x, 0.5f);
    EXPECT_NEAR(home.y, expected.y, 0.5f) << "it rests above the banner";
    tap(*button);
    EXPECT_EQ(hostCallCount("IntentActivity"), 1u);

    map->setAppNum(12);
    driver->step();
    driver->step();
    EXPECT_EQ(textOf(under(button, "box/num")), "12");
}

TEST_F(RewardsTest, MenuTipsFollowTheTaskAndSignInFlags) {
    showMap();
    // All four combinations are tried, so a tip that followed the wrong flag, or both, would fail.
    // The flags change while the map is up, and updataTips brings them to the menu.
    for (const bool task : {true, false}) {
        for (const bool sign : {true, false}) {
            TaskData::getInstance()->setTaskNeedTip(task);
            UserData::getInstance()->setSignReward(sign);
            map->updataTips();
            EXPECT_EQ(shown(under(map->layout(), "menupanel/btn_task/tip")), task);
            EXPECT_EQ(shown(under(map->layout(), "menupanel/btn_signin/tip")), sign);
        }
    }
}

} // namespace
