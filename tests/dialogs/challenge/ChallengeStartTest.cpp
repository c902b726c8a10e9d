/*
 * Opens the challenge start dialog, either straight on the running scene or by tapping a challenge
 * button on the map, and checks what it displays, what Play charges and how it closes. Payment
 * goes through the shared wallet: a ticket is used before gold, and the game scene is reached once
 * the advertisement has finished. The looped cases share one fixture, so each pass shows the map
 * again and the passes that check payment reset the wallet before opening the dialog. The last two
 * tests cover the map's side: when it is locked, which level becomes current, and what happens if
 * the dialog cannot be built.
 */
#include "ChallengeFixture.h"

#include <fstream>

namespace {

class ChallengeStartTest : public ChallengeTest {
protected:
    // Puts the dialog on the scene directly, without the map's button handling. A failed create is
    // reported here and still returned as null, so a caller that goes on to use the pointer has to
    // assert on it first.
    ChallengeStart* open(int level, float delay = 0.2f) {
        ChallengeStart* dialog = ChallengeStart::create(level, delay);
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            driver->runningScene()->addChild(dialog);
        }
        return dialog;
    }
};

TEST_F(ChallengeStartTest, ShowsTheNumberTheTargetsAndThePriceOrFree) {
    struct ShowCase {
        const char* what;
        int level;
        int tickets;
        std::vector<float> rowHeights;
        float targetHeight;
    };
    // Row heights are listed in goal order, so the first goal is the lowest row and each further
    // one sits 70 higher. The main target stays at 389 for two goals as well as three; with one
    // goal it drops to 279.
    const ShowCase cases[] = {
        {"one goal: the main target moves down to it", 10007, 0, {179}, 279},
        {"three goals one above the other, the target above them",
         kThreeGoals,
         0,
         {179, 249, 319},
         389},
        {"a ticket makes it free", kTwoGoals, 1, {179, 249}, 389},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.what);
        showMapAtChallenge(kTwoBlack);
        setWallet(c.tickets, 5000);
        // The map may already have played sounds; clearing here makes the count of one below
        // belong to this opening alone.
        audio->clearCalls();
        ChallengeStart* dialog = open(c.level);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialogNamed<ChallengeStart>("ChallengeStart"), dialog);
        EXPECT_EQ(effectPlays("sound/dialog.mp3"), 1u);
        // The title drops the 10000 offset of challenge ids: level 10007 is shown as "7".
        EXPECT_EQ(textOf(below(dialog, "level")), std::to_string(c.level % 10000));

        engine::Node* play = below(dialog, "btn_play");
        EXPECT_EQ(textOf(below(play, "num")), std::to_string(sections().Getgold(c.level)));
        // With a ticket the price text is still filled in, but its label is hidden along with the
        // other paid parts, and only "free" is visible.
        const bool free = c.tickets > 0;
        EXPECT_EQ(below(play, "free")->isVisible(), free);
        for (const char* part : {"ok", "cost", "gold", "num"}) {
            EXPECT_EQ(below(play, part)->isVisible(), !free) << part;
        }

        engine::Node* target = below(dialog, "targe1");
        EXPECT_EQ(textOf(below(target, "text")), "Clear all the cards");
        EXPECT_FLOAT_EQ(target->position().y, c.targetHeight);
        const std::vector<std::int32_t> ids = sections().GetChallengeID(c.level);
        const std::vector<engine::Node*> rows = goalRows(dialog);
        ASSERT_EQ(rows.size(), c.rowHeights.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("goal " + std::to_string(i + 1));
            EXPECT_EQ(rows[i]->parent(), dialog->panel());
            EXPECT_EQ(frameOf(rows[i]), "sanjiao.png");
            EXPECT_EQ(rows[i]->position(), (engine::Vec2{126, c.rowHeights[i]}));
            const Challenge* goal = goalOf(rows[i]);
            ASSERT_NE(goal, nullptr);
            // Rows must follow the order of the section table's ids, because the heights are
            // compared by the same index.
            EXPECT_EQ(goal->getChallengeId(), static_cast<std::uint32_t>(ids[i]));
            EXPECT_EQ(goal->position(), (engine::Vec2{70, 15}));
            // Not centred: the step pictures run right from the goal's origin.
            EXPECT_EQ(goal->childByTag(0)->position().x, 0);
            EXPECT_EQ(goal->childCount(), goal->getChallengeContent().size());
        }
        // Showing spends nothing.
        EXPECT_EQ(Coin::getGold(), 5000);
        EXPECT_EQ(UserData::getInstance()->getTicket(), c.tickets);
    }
}

TEST_F(ChallengeStartTest, PlayPaysATicketFirstThenTheExactPriceAndStartsBehindTheAdvertisement) {
    const int price = sections().Getgold(kTwoBlack);
    struct PayCase {
        const char* what;
        int tickets;
        int gold;
        bool starts;
        int ticketsAfter;
        int goldAfter;
    };
    // Gold amounts are derived from the section table's price, so the cases stay on the exact
    // boundary if the table changes.
    const PayCase cases[] = {
        {"a ticket pays even with gold enough", 2, 5000, true, 1, 5000},
        {"exactly the price leaves no gold", 0, price, true, 0, 0},
        {"one gold short shows the toast and spends nothing", 0, price - 1, false, 0, price - 1},
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Host calls add up over the loop. Without this the last case, which expects no
        // advertisement, would still count those of the two paid starts.
        hostCalls.clear();
        showMapAtChallenge(kTwoBlack);
        setWallet(c.tickets, c.gold);
        ChallengeStart* dialog = open(kTwoBlack);
        // Lets the 0.2 s opening delay pass, so the taps reach an open dialog.
        driver->advance(0.5f);
        tapPart(dialog, "btn_play");
        // The first case holds two tickets for this reason: a double charge would leave 0 instead
        // of 1.
        tapPart(dialog, "btn_play"); // a second tap while it closes pays nothing more
        EXPECT_EQ(UserData::getInstance()->getTicket(), c.ticketsAfter);
        EXPECT_EQ(Coin::getGold(), c.goldAfter);
        EXPECT_EQ(hostCallCount("_showEnterfullAdv"), c.starts ? 1u : 0u);
        // A refused payment leaves the dialog open with no scene waiting, so the checks on the
        // started game below do not apply.
        if (!c.starts) {
            EXPECT_EQ(toastOn(dialog->panel()), "Not enough gold!");
            EXPECT_FALSE(dialog->isClosing());
            EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
            continue;
        }
        EXPECT_TRUE(dialog->isClosing());
        // The game scene is held back until the advertisement ends, so game() is asked for only
        // afterwards.
        finishAdvertisement();
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(game()->section(), kTwoBlack);
        EXPECT_TRUE(game()->game().rules().challenge);
    }
}

TEST_F(ChallengeStartTest, CloseAndTheBackdropShrinkThePanelAndChargeNothing) {
    for (const char* where : {"btn_close", "backdrop"}) {
        SCOPED_TRACE(where);
        showMapAtChallenge(kTwoBlack);
        setWallet(1, 5000);
        ChallengeStart* dialog = open(kTwoBlack);
        driver->advance(0.5f);
        // A tap on the panel itself keeps the dialog open.
        driver->tap(engine::HeadlessDriver::windowPointOf(*dialog->panel()) + engine::Vec2{0, 40});
        driver->step();
        ASSERT_FALSE(dialog->isClosing());
        // Closing takes the dialog off its parent, which would otherwise free it. This reference
        // keeps it alive so its scale and parent can still be read.
        const engine::Ref<ChallengeStart> keep(dialog);
        if (std::string(where) == "backdrop") {
            // A point near the window's corner, outside the panel.
            driver->tap({20, 20});
            driver->step();
        } else {
            tapPart(dialog, "btn_close");
        }
        EXPECT_TRUE(dialog->isClosing());
        driver->advance(0.31f);
        EXPECT_NEAR(dialog->panel()->scaleX(), 0.2f, 1e-4);
        EXPECT_EQ(dialog->parent(), nullptr);
        EXPECT_EQ(UserData::getInstance()->getTicket(), 1);
        EXPECT_EQ(Coin::getGold(), 5000);
        EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 0u);
    }
}

TEST_F(ChallengeStartTest, TheMapOpensItForAChallengeButtonAndIsUnlockedAfterItsDelay) {
    // The current challenge opens at once; another one after the marker has moved to it.
    for (const int from : {kTwoBlack, 17}) {
        SCOPED_TRACE(from);
        winLevels(1, 19, 2);
        levels().setLevelUnlock(10001, 0, 0, 0);
        showMapAtChallenge(kTwoBlack);
        // Moves the current level to 17 and shows a new map, so the tap has to move the marker to
        // the challenge before the dialog may open.
        if (from != kTwoBlack) {
            levels().setCurSection(from);
            showMap();
            driver->advance(1.5f);
        }
        engine::Button* button = challengeButton(kTwoBlack);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        tap(*button);
        // The level becomes current at the tap, even when the dialog has yet to appear.
        EXPECT_EQ(levels().getCurSection(), kTwoBlack);
        if (from != kTwoBlack) {
            EXPECT_TRUE(map->isLocked());
            EXPECT_EQ(dialogNamed<ChallengeStart>("ChallengeStart"), nullptr);
            // Long enough for the marker to arrive and the dialog to open, yet short enough that
            // the dialog's own 0.2 s delay is still running, which the lock check below relies on.
            driver->advance(0.6f);
        }
        auto* dialog = dialogNamed<ChallengeStart>("ChallengeStart");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->levelId(), kTwoBlack);
        EXPECT_FLOAT_EQ(dialog->delay(), 0.2f);
        EXPECT_EQ(map->isLocked(), from != kTwoBlack) << "until the dialog's delay has passed";
        driver->advance(0.21f);
        EXPECT_FALSE(map->isLocked());

        // The map's back key closes it.
        map->onKeyReleasedDoing();
        EXPECT_TRUE(dialog->isClosing());
        driver->advance(0.5f);
        EXPECT_EQ(dialogNamed<ChallengeStart>("ChallengeStart"), nullptr);
    }
}

TEST_F(ChallengeStartTest, AChallengeThatCannotBeOpenedNeitherBecomesCurrentNorLocksTheMap) {
    // A level the section table lacks, and the dialog's layout broken.
    EXPECT_FALSE(ChallengeStart::canOpen(10099));
    EXPECT_EQ(ChallengeStart::create(10099, 0.2f), nullptr);

    winLevels(1, 19, 2);
    levels().setLevelUnlock(10001, 0, 0, 0);
    showMapAtChallenge(10001);
    levels().setLevelUnlock(kTwoBlack, 0, 0, 0);
    // The damaged file goes into the test's own content folder under the layout's usual relative
    // path, where the reader picks it up.
    const std::filesystem::path broken = m_dir / "content" / ChallengeStart::kLayout;
    std::filesystem::create_directories(broken.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // canOpen() reads it.
    std::ofstream(broken) << "{ not a layout";
    // A layout parsed earlier would otherwise be served from the cache and hide the broken file.
    engine::LayoutReader::instance().clearCache();
    EXPECT_FALSE(ChallengeStart::canOpen(kTwoBlack));

    // Tries a challenge that is not current and the one that is, since the map handles them
    // differently: only the first would need the marker to move.
    for (const int level : {kTwoBlack, 10001}) {
        SCOPED_TRACE(level);
        engine::Button* button = challengeButton(level);
        ASSERT_NE(button, nullptr);
        tap(*button);
        // Longer than the marker's move and the dialog's delay together, so a late opening or a
        // lock left behind would show.
        driver->advance(1);
        EXPECT_EQ(levels().getCurSection(), 10001) << "the current level stays";
        EXPECT_FALSE(map->isLocked());
        EXPECT_TRUE(map->table()->isTouchEnabled());
        EXPECT_EQ(dialogNamed<ChallengeStart>("ChallengeStart"), nullptr);
    }
}

} // namespace
