/*
 * Drives the sign-in dialog as a player would: a day is staged through the login date, the map
 * opens the dialog, taps and simulated time move it on, and holdings are compared before and
 * after. The checks cover payment, the timing of the close, and the wheel that follows on the map.
 * Login data, coins and the sign-close flag outlive a single map, so a day must be staged before
 * showMap, and tests that close the dialog put the flag back at their end.
 */
#include "DailyFixture.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace {

// The day cells of the dialog on the map of a start that follows a visit on day number
// `yesterday`; the map opens the dialog by itself.
TEST_F(DailyTest, TheDayCellsMarkPastTodayAndFutureAndTodaysRewardIsPaidOnce) {
    // Kinds use the codes of plus(): 1 gold, 2 wild, 3 tickets, 4 bonus days. In the first row a
    // visit on day 7 wraps to day 1, which pays 300 gold, so 50 coins become 350.
    const struct {
        int yesterday;
        int today;
        int kind;
        int amount;
    } cases[] = {{7, 1, 1, 300},  {1, 2, 2, 1}, {2, 3, 1, 600}, {3, 4, 3, 1},
                 {4, 5, 1, 1000}, {5, 6, 4, 1}, {6, 7, 1, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.today));
        // Each round starts from 50 coins whatever the last one paid, because the counter checks
        // below compare with fixed numbers. The other holdings carry over, so they are only
        // compared with a snapshot.
        engine::Settings::instance().setInt("Coin_Save", 50);
        startDayAfter(c.yesterday);
        showMap();
        auto* dialog = dialogOnMap<SignInDialog>("SignInDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->today(), c.today);
        for (int day = 1; day <= 7; ++day) {
            SCOPED_TRACE("cell " + std::to_string(day));
            engine::Node* cell = dialog->dayCell(day);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->tag(), day);
            // With today at 4, cells 1 to 3 carry Image_28, cell 4 has the highlight and light,
            // and cells 5 to 7 have none of the marks. Day 1 has no past cells and day 7 no future
            // ones.
            if (day < c.today) {
                EXPECT_TRUE(shown(under(cell, "reward")));
                EXPECT_FALSE(shown(under(cell, "tick")));
                EXPECT_TRUE(shown(under(cell, "Image_28")));
            } else if (day == c.today) {
                EXPECT_TRUE(shown(under(cell, "highlight")));
                EXPECT_TRUE(shown(under(cell, "light")));
                EXPECT_FALSE(shown(under(cell, "Image_28")));
            } else {
                for (const char* part : {"tick", "highlight", "light", "Image_28"}) {
                    EXPECT_FALSE(shown(under(cell, part))) << part;
                }
            }
        }
        driver->advance(0.5f);
        // Taken right before the tap, so that any difference comes from the tap alone.
        const Holdings before = holdings();
        auto* button = dynamic_cast<engine::Button*>(under(dialog, "btn_signin"));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isTouchEnabled());
        tap(button);
        EXPECT_TRUE(button->isDrawnGrey());
        EXPECT_FALSE(button->isTouchEnabled());
        EXPECT_FALSE(UserData::getInstance()->getSignReward());
        // tap() runs just one step, so the reward has to be booked at once and not when the coins
        // land or the dialog closes.
        EXPECT_EQ(holdings(), plus(before, c.kind, c.amount)) << "paid at once";
        EXPECT_TRUE(shown(under(dialog->dayCell(c.today), "Image_28")));
        EXPECT_FALSE(shown(under(dialog->dayCell(c.today), "light")));
        tap(button);
        EXPECT_EQ(holdings(), plus(before, c.kind, c.amount)) << "a second tap pays nothing";

        if (c.kind == 1) {
            // The counter follows the first coin, 2.06 s after the tap.
            EXPECT_EQ(textOf(under(map->layout(), "head/goldback/num")), std::to_string(50));
            // The two taps plus 1.9 s stay short of the 2.06 s mark, and another 0.3 s goes past
            // it. The label therefore still lags behind the gold already booked in the first
            // check.
            driver->advance(1.9f);
            EXPECT_NE(dialog->parent(), nullptr) << "it waits for the coins";
            driver->advance(0.3f);
            EXPECT_EQ(textOf(under(map->layout(), "head/goldback/num")),
                      std::to_string(50 + c.amount));
        } else {
            // Without coins to wait for, the dialog leaves between about 0.4 and 0.6 s after the
            // tap.
            driver->advance(0.4f);
            EXPECT_NE(dialog->parent(), nullptr);
            driver->advance(0.2f);
        }
        // Looked up by name, since the raw pointer may be dangling once the dialog has left the
        // map.
        EXPECT_EQ(dialogOnMap<SignInDialog>("SignInDialog"), nullptr);
        EXPECT_NE(dialogOnMap<DailyDialog>("DailyDialog"), nullptr)
            << "the day's wheel follows the sign-in";

        // The same day: the map offers nothing again; the menu's sign-in shows today taken.
        UserData::getInstance()->setFirstLoginToday(false);
        showMap();
        EXPECT_EQ(dialogOnMap<SignInDialog>("SignInDialog"), nullptr);
        EXPECT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
        tap(driver->find("SectionScene/menupanel/btn_signin"));
        // Opened from the menu, the dialog hangs on the running scene instead of the map, so
        // dialogOnMap would not find it.
        auto* again =
            dynamic_cast<SignInDialog*>(driver->runningScene()->childByName("SignInDialog"));
        ASSERT_NE(again, nullptr);
        driver->advance(0.5f);
        auto* grey = dynamic_cast<engine::Button*>(under(again, "btn_signin"));
        ASSERT_NE(grey, nullptr);
        EXPECT_TRUE(grey->isDrawnGrey());
        EXPECT_FALSE(grey->isTouchEnabled());
        EXPECT_TRUE(shown(under(again->dayCell(c.today), "Image_28")));
        const Holdings taken = holdings();
        driver->tapNode(*grey);
        // A full second leaves room for a delayed payment to show up as well.
        driver->advance(1.0f);
        EXPECT_EQ(holdings(), taken);
        again->removeFromParent();
    }
}

TEST_F(DailyTest, ClosingTheSignInRecordsItAndBringsTheWheel) {
    startDayAfter(2);
    showMap();
    auto* dialog = dialogOnMap<SignInDialog>("SignInDialog");
    ASSERT_NE(dialog, nullptr);
    driver->advance(0.5f);
    const Holdings before = holdings();
    tap(under(dialog, "btn_close"));
    EXPECT_TRUE(levels().getSignClose());
    // The shrink takes between 0.2 and 0.4 s; the dialog must stay attached during it and be gone
    // afterwards.
    driver->advance(0.2f);
    EXPECT_NE(dialog->parent(), nullptr) << "the panel shrinks first";
    EXPECT_LT(dialog->panel()->scale(), 1.0f);
    driver->advance(0.2f);
    EXPECT_EQ(dialogOnMap<SignInDialog>("SignInDialog"), nullptr);
    EXPECT_NE(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
    EXPECT_EQ(holdings(), before);
    EXPECT_TRUE(UserData::getInstance()->getSignReward()) << "today's reward is still there";

    // Closed once: a new map does not push the sign-in again, nor the wheel it brought; the
    // unspun wheel returns with the next start of the app.
    showMap();
    EXPECT_EQ(dialogOnMap<SignInDialog>("SignInDialog"), nullptr);
    EXPECT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
    // Initialises the user data again without moving the date: it is still the same day, and the
    // recorded close keeps the sign-in away while the wheel comes back.
    startApp();
    showMap();
    EXPECT_EQ(dialogOnMap<SignInDialog>("SignInDialog"), nullptr);
    EXPECT_NE(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
    // Clears the recorded close so that it does not outlast this test.
    levels().setSignClose(false);
}

// Closing while the coins fly must not bring a second wheel when they land.
TEST_F(DailyTest, ClosingDuringTheCoinFlightLeavesOneWheel) {
    startDayAfter(7);
    showMap();
    auto* dialog = dialogOnMap<SignInDialog>("SignInDialog");
    ASSERT_NE(dialog, nullptr);
    driver->advance(0.5f);
    tap(under(dialog, "btn_signin"));
    // Signing in disables only its own button, so the dialog can still be closed while the coins
    // are in the air. Both the close and the landing could bring the wheel.
    tap(under(dialog, "btn_close"));
    driver->advance(3.0f);
    int wheels = 0;
    // Counts the children because a lookup by name returns a single node and would hide a
    // duplicate.
    for (engine::Node* child : map->children()) {
        wheels += child->name() == "DailyDialog" ? 1 : 0;
    }
    EXPECT_EQ(wheels, 1);
    EXPECT_EQ(dialogOnMap<SignInDialog>("SignInDialog"), nullptr);
    levels().setSignClose(false);
}

// The coins fly on the running scene: when that scene goes first, the flight is dropped
// unrun, and the dialog must not stay held by it.
TEST_F(DailyTest, ACoinFlightDroppedWithItsSceneReleasesTheDialog) {
    startDayAfter(7);
    showMap();
    auto* shownDialog = dialogOnMap<SignInDialog>("SignInDialog");
    ASSERT_NE(shownDialog, nullptr);
    // Keeps the dialog alive after its scene is gone, so that its parent and reference count can
    // still be read.
    const engine::Ref<SignInDialog> dialog(shownDialog);
    driver->advance(0.5f);
    tap(under(dialog.get(), "btn_signin"));
    driver->director().replaceScene(engine::Scene::create());
    // Well past the 2.06 s at which the first coin would have landed.
    driver->advance(3.0f);
    ASSERT_EQ(dialog->parent(), nullptr) << "the dialog left with its scene";
    EXPECT_EQ(dialog->referenceCount(), 1) << "only this test still holds it";
    levels().setSignClose(false);
}

TEST_F(DailyTest, AnUnknownRewardKindPaysNothing) {
    const Holdings before = holdings();
    for (int kind : {0, 5, -1, 99}) {
        SignInDialog::getReward(kind, 100);
    }
    EXPECT_EQ(holdings(), before);
    // A valid kind after the unknown ones shows that the comparison does notice a payment: two
    // bonus days end 172800 s from now.
    SignInDialog::getReward(4, 2);
    EXPECT_EQ(holdings(), plus(before, 4, 2));
}

} // namespace
