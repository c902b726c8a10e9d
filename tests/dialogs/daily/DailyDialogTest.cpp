/*
 * Checks the daily wheel from offer to payment: the tier chosen by the number of completed
 * challenges, the draw that fixes the number of steps, the spin, and the reward shown on the
 * scene. The draw is made when the wheel opens, so a test can read the steps beforehand and
 * predict the slot as steps % 6. The first-login flag decides whether a wheel is still owed:
 * starting the spin clears it, while closing an unspun wheel keeps it for the next start. Payment
 * is checked by comparing holdings taken before the spin with those after it.
 */
#include "DailyFixture.h"
#include "dialogs/DailyWheel.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace {

// The reward table's row ids are the tier numbers, so tests look up a tier's six slots with
// GetByID(tier).
const swCsvreward& rewards() {
    return *swCsvMgr::CreateInstance()->GetCsvreward();
}

// The wheel over a map, opened as the first map of a start opens it on the first start of a
// day.
class WheelTest : public DailyTest {
protected:
    // The order matters: startApp() begins a new run, and the count, the flag and the seed must be
    // in place before showMap(), because the map opens the wheel and the wheel makes its draw at
    // once. Returns null when the map offers no wheel.
    DailyDialog* openWheel(int challenges, std::uint32_t seed = 1) {
        startApp();
        UserData::getInstance()->setChallengeNum(challenges);
        UserData::getInstance()->setFirstLoginToday(true);
        engine::seedRandom(seed);
        showMap();
        return dialogOnMap<DailyDialog>("DailyDialog");
    }
};

TEST_F(WheelTest, TheTierFollowsTheCompletedChallengesAndFillsTheSixSlots) {
    // The cases sit on the edges of the tiers, which begin at 0, 5, 15 and 30 challenges. With 5
    // done, tier 3 is 10 away; with 29 done, tier 4 is 1 away. The last tier has nothing further
    // to unlock, so its hint is hidden.
    const struct {
        int challenges;
        int tier;
        const char* more; // "des1", empty when hidden
    } cases[] = {{0, 1, "Only 5 more to unlock better rewards!"},
                 {4, 1, "Only 1 more to unlock better rewards!"},
                 {5, 2, "Only 10 more to unlock better rewards!"},
                 {29, 3, "Only 1 more to unlock better rewards!"},
                 {30, 4, ""},
                 {500, 4, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.challenges) + " challenges");
        DailyDialog* wheel = openWheel(c.challenges);
        ASSERT_NE(wheel, nullptr);
        ASSERT_NE(wheel->tier(), nullptr);
        EXPECT_EQ(wheel->tier()->id, c.tier);
        EXPECT_EQ(textOf(under(wheel, "bg/des")),
                  "Challenges completed: " + std::to_string(c.challenges));
        engine::Node* more = under(wheel, "bg/des1");
        EXPECT_EQ(shown(more), *c.more != '\0');
        if (*c.more != '\0') {
            EXPECT_EQ(textOf(more), c.more);
        }
        const auto* wheelPicture = dynamic_cast<engine::ImageView*>(under(wheel, "bg/turntable"));
        ASSERT_NE(wheelPicture, nullptr);
        EXPECT_EQ(wheelPicture->picture().name(),
                  "turntable/turntable" + std::to_string(c.tier) + ".png");
        // The current tier's tag is selected and shows its text, and higher tiers show a lock in
        // place of text. Tags of lower tiers are not checked.
        for (int i = 1; i <= 4; ++i) {
            const std::string n = std::to_string(i);
            if (i == c.tier) {
                EXPECT_TRUE(shown(under(wheel, ("bg/tag/sel" + n).c_str()))) << i;
                EXPECT_TRUE(shown(under(wheel, ("bg/tag/text" + n).c_str()))) << i;
            }
            if (i > c.tier) {
                EXPECT_TRUE(shown(under(wheel, ("bg/tag/lock" + n).c_str()))) << i;
                EXPECT_FALSE(shown(under(wheel, ("bg/tag/text" + n).c_str()))) << i;
            }
        }
        // Indexed by the table's reward type, which starts at 1, so entry 0 is only a filler.
        const char* pictures[] = {"", "bonus.png", "jinbidui.png", "wildcard.png", "rounds.png"};
        const swCsvrewardRecord* row = rewards().GetByID(c.tier);
        for (int slot = 0; slot < 6; ++slot) {
            SCOPED_TRACE("slot " + std::to_string(slot + 1));
            const std::string name = "bg/turntable/reward" + std::to_string(slot + 1);
            auto* picture = dynamic_cast<engine::ImageView*>(under(wheel, name.c_str()));
            ASSERT_NE(picture, nullptr);
            // slot() counts from 0, while the layout's node names count from 1.
            EXPECT_EQ(wheel->slot(slot), picture);
            EXPECT_EQ(picture->picture().name(), pictures[row->rewardtype[slot]]);
            engine::Node* num = under(picture, "num");
            EXPECT_EQ(textOf(num), "/" + std::to_string(row->rewardnum[slot]));
            // Long amounts are scaled down to fit a width of 100; the extra 0.01 allows for float
            // rounding.
            EXPECT_LE(num->contentSize().width * num->scale(), 100.01f);
        }
    }
}

TEST_F(WheelTest, TheDrawGivesTheStepsAndTheSlot) {
    const struct {
        // Both ends of each band of the draw, which runs from 1 to 100. The bands are 20, 25, 20,
        // 20, 10 and 5 wide, so those are the slots' chances in percent, from slot 1 to slot 6.
        int r, steps;
    } cases[] = {{1, 60},  {20, 60}, {21, 61}, {45, 61}, {46, 62}, {65, 62},
                 {66, 63}, {85, 63}, {86, 64}, {95, 64}, {96, 65}, {100, 65}};
    for (const auto& c : cases) {
        EXPECT_EQ(dailywheel::stepsForDraw(c.r), c.steps) << "r = " << c.r;
    }
    // 60 steps are ten full rounds of six slots, so the remainder alone is the slot counted from
    // 0.
    EXPECT_EQ(dailywheel::stepsForDraw(20) % 6, 0) << "slot 1";
    EXPECT_EQ(dailywheel::stepsForDraw(21) % 6, 1) << "slot 2";
    EXPECT_EQ(dailywheel::stepsForDraw(100) % 6, 5) << "slot 6";
}

// Each seed draws its own stop; whatever it is, the wheel lands there and pays that slot once.
TEST_F(WheelTest, TheSpinLandsOnTheDrawnSlotPaysItOnceAndCloses) {
    for (std::uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::Settings::instance().setInt("Coin_Save", 10);
        DailyDialog* wheel = openWheel(5, seed);
        ASSERT_NE(wheel, nullptr);
        // Read before Spin is tapped: the result is already fixed, and the steps run down during
        // the spin.
        const int steps = wheel->stepsLeft();
        ASSERT_GE(steps, 60);
        ASSERT_LE(steps, 65);
        EXPECT_EQ(wheel->drawnSlot(), steps % 6);
        driver->advance(0.5f);
        // Taken before the tap, so that a payment made too early would show as a difference while
        // the wheel turns.
        const Holdings before = holdings();
        auto* spin = dynamic_cast<engine::Button*>(under(wheel, "bg/turntable/btn_spin"));
        ASSERT_NE(spin, nullptr);
        tap(spin);
        EXPECT_TRUE(wheel->isSpinning());
        // The day's offer is used up when the spin starts, not when it pays, so leaving in the
        // middle cannot earn a second spin.
        EXPECT_FALSE(UserData::getInstance()->getFirstLoginToday());
        EXPECT_TRUE(spin->isDrawnGrey());
        EXPECT_FALSE(spin->isTouchEnabled());
        EXPECT_NE(under(wheel, "bg/turntable/light_animation"), nullptr);
        // (steps - 5) quick steps of 0.05 s, then five slowing ones of 1.75 s in all.
        float spun = 0;
        // The 10 s limit ends the loop if the wheel never stops; the time checks below then fail
        // instead of the test hanging.
        while (wheel->isSpinning() && spun < 10) {
            driver->step(1.0f / 60);
            spun += 1.0f / 60;
        }
        EXPECT_GE(spun, 0.05f * static_cast<float>(steps - 5) + 1.75f - 0.02f)
            << "the tap frame counts";
        // A quick step of 0.05 s is three frames at 60 per second, and rounding can stretch it to
        // four, about 0.067 s, hence 0.07 here. For 60 steps the spin must take between about 4.5
        // s and 5.75 s.
        EXPECT_LT(spun, 0.07f * static_cast<float>(steps - 5) + 1.9f);
        EXPECT_EQ(wheel->selectedSlot(), steps % 6);
        // Exactly one slot may be highlighted, so marks left on slots passed earlier also fail.
        for (int slot = 0; slot < 6; ++slot) {
            EXPECT_EQ(shown(under(wheel->slot(slot), "select")), slot == steps % 6) << slot;
        }
        EXPECT_EQ(holdings(), before) << "paid 0.4 s after the stop";
        // Just past the 0.4 s wait between the stop and the payment.
        driver->advance(0.45f);
        // openWheel(5) gives the second tier, hence row 2.
        const swCsvrewardRecord* row = rewards().GetByID(2);
        const int type = row->rewardtype[static_cast<std::size_t>(steps % 6)];
        const int amount = row->rewardnum[static_cast<std::size_t>(steps % 6)];
        // Slot types: 1 bonus days, 2 gold, 3 wild cards, 4 tickets.
        const int kind[] = {0, 4, 1, 2, 3};
        // kind translates the table's reward type into the numbering plus() expects. Gold, for
        // example, is type 2 in the table and 1 for plus().
        const Holdings paid = plus(before, kind[type], amount);
        EXPECT_EQ(holdings(), paid);
        // The map's gold label has to follow the payment while the wheel is still open.
        if (type == 2) {
            EXPECT_EQ(textOf(under(map->layout(), "head/goldback/num")), std::to_string(paid.gold));
        }
        // About 2.25 s after the stop the won slot hangs on the scene itself, outside the wheel's
        // hidden root, so it is looked up there by tag. A further 1.5 s later the slot, the shine
        // and the dialog must all be gone.
        driver->advance(1.8f);
        engine::Scene* scene = driver->runningScene();
        EXPECT_NE(scene->childByTag(DailyDialog::kSlotTag), nullptr) << "the won slot is shown";
        EXPECT_FALSE(shown(wheel->root()));
        driver->advance(1.5f);
        EXPECT_EQ(scene->childByTag(DailyDialog::kSlotTag), nullptr);
        EXPECT_EQ(scene->childByTag(DailyDialog::kShineTag), nullptr);
        EXPECT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
        EXPECT_EQ(holdings(), paid) << "paid once";

        // Spun today: a new map offers no wheel.
        showMap();
        EXPECT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
    }
}

TEST_F(WheelTest, TheBackKeyBeforeTheSpinKeepsTheOfferAndDuringItStillPays) {
    DailyDialog* wheel = openWheel(0);
    ASSERT_NE(wheel, nullptr);
    driver->advance(0.5f);
    const Holdings before = holdings();
    // Back before the spin closes the wheel without paying and leaves the flag set, so the offer
    // stands.
    map->onKeyReleasedDoing();
    EXPECT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
    EXPECT_TRUE(UserData::getInstance()->getFirstLoginToday());
    EXPECT_EQ(holdings(), before);

    showMap();
    EXPECT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr) << "not on every map of a run";
    // Only a new start brings the unspun wheel back; the showMap() above belongs to the same run
    // and offers nothing.
    startApp();
    showMap();
    wheel = dialogOnMap<DailyDialog>("DailyDialog");
    ASSERT_NE(wheel, nullptr) << "the unspun wheel comes back with the next start";
    driver->advance(0.5f);
    // Has to be read now, since the back key below removes the wheel before the payment is
    // checked.
    const int slot = wheel->drawnSlot();
    tap(under(wheel, "bg/turntable/btn_spin"));
    // Well inside the spin, which takes at least about 4.5 s, so the wheel is still turning when
    // the back key comes.
    driver->advance(1.0f);
    map->onKeyReleasedDoing();
    EXPECT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
    // No completed challenges means tier 1, hence row 1.
    const swCsvrewardRecord* row = rewards().GetByID(1);
    const int kind[] = {0, 4, 1, 2, 3};
    // The slot is paid as the wheel closes, with no further time advanced.
    EXPECT_EQ(holdings(), plus(before, kind[row->rewardtype[static_cast<std::size_t>(slot)]],
                               row->rewardnum[static_cast<std::size_t>(slot)]))
        << "the spin used up the day's offer, so its slot is paid";
    // Runs on past the point where the spin would have ended, to show that the offer stays used up
    // after the wheel is gone.
    driver->advance(5.0f);
    EXPECT_FALSE(UserData::getInstance()->getFirstLoginToday());
}

TEST_F(WheelTest, AnUnspunWheelIsOfferedByTheFirstMapOfAStartAndAfterTheSignInOnly) {
    DailyDialog* wheel = openWheel(0);
    ASSERT_NE(wheel, nullptr) << "the first map of the start offers it";
    driver->advance(0.5f);
    driver->pressKey(engine::KeyCode::Back);
    ASSERT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
    ASSERT_TRUE(UserData::getInstance()->getFirstLoginToday());

    {
        SCOPED_TRACE("pause, then back to the map: a new map of the run");
        showMap();
        driver->advance(1.0f);
        EXPECT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
    }
    {
        SCOPED_TRACE("a won level's Next: its start dialog opens, alone");
        winLevels(1, 4, 3);
        levels().setCurSection(4);
        // Set as a won level's Next leaves it, so the new map leads on to level 5 and opens that
        // level's start dialog instead of the wheel.
        levels().nextSection = 5;
        showMap();
        driver->advance(3.0f);
        EXPECT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
        engine::Node* start = driver->runningScene()->childByName("StartDialog");
        ASSERT_NE(start, nullptr);
        // Closes the start dialog, so that the tap on the sign-in button in the next block reaches
        // the map's menu.
        driver->pressKey(engine::KeyCode::Back);
        driver->advance(0.5f);
    }
    {
        SCOPED_TRACE("the sign-in opened from the menu and closed brings it");
        engine::Node* button = under(map->layout(), "menupanel/btn_signin");
        tap(button);
        auto* sign =
            dynamic_cast<SignInDialog*>(driver->runningScene()->childByName("SignInDialog"));
        ASSERT_NE(sign, nullptr);
        driver->advance(0.5f);
        tap(under(sign, "btn_close"));
        // Closing the sign-in brings the wheel even in a run whose first map has already offered
        // it.
        driver->advance(0.4f);
        EXPECT_NE(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
        levels().setSignClose(false);
    }
}

TEST_F(WheelTest, TheRewardShownOnTheSceneLeavesWithTheWheelWhateverTakesItAway) {
    const struct {
        const char* what;
        // Both times lie after the payment at 0.4 s, so the back key interrupts only the display
        // of the reward.
        float afterStop; // seconds from the last step to the back key
    } cases[] = {{"the back key while the slot flies to the middle", 1.2f},
                 {"the back key while the slot is shown on the scene", 2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DailyDialog* wheel = openWheel(0);
        ASSERT_NE(wheel, nullptr);
        driver->advance(0.5f);
        tap(under(wheel, "bg/turntable/btn_spin"));
        for (int frame = 0; frame < 600 && wheel->isSpinning(); ++frame) {
            driver->step();
        }
        driver->advance(c.afterStop);
        // The scene is kept because the slot and the shine are its children, not the wheel's:
        // removing the wheel alone would leave them on screen.
        engine::Scene* scene = driver->runningScene();
        driver->pressKey(engine::KeyCode::Back);
        EXPECT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
        // Gives any animation still under way time to add its nodes, so a late arrival is caught
        // too.
        driver->advance(3.0f);
        EXPECT_EQ(scene->childByTag(DailyDialog::kSlotTag), nullptr);
        EXPECT_EQ(scene->childByTag(DailyDialog::kShineTag), nullptr);
    }
}

TEST_F(WheelTest, ANewDayOffersTheSignInAndTheWheelAgain) {
    // Three days are already signed, which makes this the fourth.
    startDayAfter(3);
    showMap();
    auto* sign = dialogOnMap<SignInDialog>("SignInDialog");
    ASSERT_NE(sign, nullptr);
    driver->advance(0.5f);
    tap(under(sign, "btn_signin")); // day 4: a ticket
    // Signing in closes the dialog, and the same map then offers the wheel without being shown
    // again.
    driver->advance(0.6f);
    DailyDialog* wheel = dialogOnMap<DailyDialog>("DailyDialog");
    ASSERT_NE(wheel, nullptr);
    driver->advance(0.5f);
    tap(under(wheel, "bg/turntable/btn_spin"));
    // Covers the longest spin, about 6.1 s by the bound used above, and the reward's display of
    // under 4 s.
    driver->advance(10.0f);
    showMap();
    EXPECT_EQ(dialogOnMap<SignInDialog>("SignInDialog"), nullptr);
    EXPECT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);

    // The new day renews both offers, though both were used up the day before.
    startNextDay();
    showMap();
    sign = dialogOnMap<SignInDialog>("SignInDialog");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->today(), 5);
    EXPECT_EQ(dialogOnMap<DailyDialog>("DailyDialog"), nullptr) << "the wheel waits for it";
    driver->advance(0.5f);
    // Closing without signing in is enough to let the wheel follow.
    tap(under(sign, "btn_close"));
    driver->advance(0.4f);
    EXPECT_NE(dialogOnMap<DailyDialog>("DailyDialog"), nullptr);
    // Resets the mark that the sign-in was closed, so it does not carry over into later checks.
    levels().setSignClose(false);
}

} // namespace
