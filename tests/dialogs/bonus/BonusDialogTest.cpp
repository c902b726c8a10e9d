/*
 * Opens the bonus dialog through the map's own button and checks what it shows, what it pays and
 * how the map follows. The fixture sets the stored bonus time an hour back, shows the map and taps
 * the button; the tests then collect or go back and compare the stored gold and time with the
 * labels as the driver moves time on. Payment is expected at the tap itself, the map's gold label
 * and the closing only later.
 */
#include "dialogs/BonusDialog.h"

#include "progress/Coin.h"
#include "progress/UserData.h"
#include "tests/map/RewardsFixture.h"

namespace {

class BonusDialogTest : public RewardsTest {
protected:
    // Opens the dialog as the map does once the bonus is ready.
    BonusDialog* openFromMap() {
        UserData::getInstance()->setBonusReciveTime(now() - 3600);
        showMap();
        if (map == nullptr) {
            return nullptr;
        }
        tap(*head("btn_bonus"));
        // The cast gives nullptr both when no dialog opened and when the child has another type,
        // so callers assert before use.
        return dynamic_cast<BonusDialog*>(runningChild("BonusDialog"));
    }
};

TEST_F(BonusDialogTest, CollectingPaysTenGoldAStarPlusTwoThousandOnceAndRestartsTheTimer) {
    const struct {
        int wonLevels; // won with three stars each
        int stars;
    } cases[] = {{0, 0}, {50, 150}};
    // Both cases run in one fixture, so the second starts from what the first left. With 150 stars
    // the dialog offers 150 * 10 + 2000 = 3500, and the 100 gold set beforehand becomes 3600.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        if (c.wonLevels > 0) {
            unlockChapters(10);
            winLevels(1, c.wonLevels, 3);
        }
        ASSERT_EQ(levels().getTotalStar(), c.stars);
        BonusDialog* dialog = openFromMap();
        ASSERT_NE(dialog, nullptr);
        // After any chest on the won levels has paid.
        engine::Settings::instance().setInt("Coin_Save", 100);
        EXPECT_EQ(textOf(under(dialog, "des")), "Stars collected: " + std::to_string(c.stars));
        EXPECT_EQ(textOf(under(dialog, "right/num")), std::to_string(c.stars * 10));
        EXPECT_EQ(textOf(under(dialog, "total")), std::to_string(c.stars * 10 + 2000));

        driver->advance(0.5f);
        // Counted before the tap, so the five coin sounds checked later belong to this collection
        // alone.
        const std::size_t coins = effectPlays("sound/coin.mp3");
        auto* collect = dynamic_cast<engine::Button*>(under(dialog, "btn_collect"));
        ASSERT_NE(collect, nullptr);
        tap(*collect);
        EXPECT_EQ(Coin::getGold(), 100 + c.stars * 10 + 2000) << "paid at once";
        EXPECT_EQ(UserData::getInstance()->getBonusReciveTime(), now());
        EXPECT_LT(map->bonusElapsed(), 1.0f) << "the countdown starts again";
        tap(*collect);
        EXPECT_EQ(Coin::getGold(), 100 + c.stars * 10 + 2000) << "a second tap pays nothing";

        driver->advance(1.0f);
        EXPECT_TRUE(shown(head("btn_bonus/time")));
        EXPECT_EQ(textOf(head("btn_bonus/time/min")), "59");
        driver->advance(1.5f);
        EXPECT_EQ(effectPlays("sound/coin.mp3"), coins + 5) << "five coins land";
        EXPECT_EQ(textOf(head("goldback/num")), std::to_string(100 + c.stars * 10 + 2000));
        driver->advance(0.5f);
        EXPECT_EQ(runningChild("BonusDialog"), nullptr) << "the dialog closes";
    }
}

TEST_F(BonusDialogTest, ClosingTheDialogRightAfterCollectingStillRefreshesTheMapsGold) {
    BonusDialog* dialog = openFromMap();
    ASSERT_NE(dialog, nullptr);
    engine::Settings::instance().setInt("Coin_Save", 100);
    driver->advance(0.5f);
    tap(*under(dialog, "btn_collect"));
    driver->pressKey(engine::KeyCode::Back);
    driver->advance(0.4f);
    ASSERT_EQ(runningChild("BonusDialog"), nullptr) << "closed early";
    driver->advance(2.0f);
    // No level was won, so only the flat 2000 joins the 100.
    EXPECT_EQ(Coin::getGold(), 2100);
    EXPECT_EQ(textOf(head("goldback/num")), "2100");
}

TEST_F(BonusDialogTest, TheBackKeyClosesTheDialogWithoutPaying) {
    engine::Settings::instance().setInt("Coin_Save", 100);
    // Must equal the time that openFromMap stores, so now() has to give the same value in both
    // calls.
    const int collected = now() - 3600;
    BonusDialog* dialog = openFromMap();
    ASSERT_NE(dialog, nullptr);
    driver->pressKey(engine::KeyCode::Back);
    driver->advance(0.5f);
    EXPECT_EQ(runningChild("BonusDialog"), nullptr);
    EXPECT_EQ(Coin::getGold(), 100);
    EXPECT_EQ(UserData::getInstance()->getBonusReciveTime(), collected);
}

} // namespace
