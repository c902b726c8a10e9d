/*
 * Drives the level start dialog in a headless game and checks what it shows, what Play costs and
 * when the map can be used again. A test puts the map up with showMapAt, adds a dialog through
 * open or taps a level's button, then advances the driver's clock to the moment it wants to look
 * at. The map, the stored wallet and the recorded sounds and host calls outlast a single case, so
 * loops over cases show the map afresh and clear the records they count. After Play the level
 * waits as a pending scene until finishAdvertisement lets it run.
 */
#include "dialogs/StartDialog.h"

#include "LevelDialogFixture.h"
#include "engine/animation/Armature.h"

#include <vector>

namespace {

class StartDialogTest : public LevelDialogTest {
protected:
    // The map with levels 1 to 9 won with two stars and the marker on `current`.
    void showMapAt(int current) {
        // The wins stop at 9, so level 10 has no result yet, which the case of a level not won
        // relies on.
        winLevels(1, 9, 2);
        levels().setCurSection(current);
        showMap();
    }

    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns one; a failed create hands null to the caller. The scene holds the dialog after
    // addChild, so a test that still reads it once it has closed keeps it in a Ref.
    StartDialog* open(int level, float delay = 0.2f) {
        StartDialog* dialog = StartDialog::create(level, delay);
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            driver->runningScene()->addChild(dialog);
        }
        return dialog;
    }

    // Looks at direct children only; null stands for no star as well as for a star without a
    // sparkle.
    [[nodiscard]] static engine::Armature* sparkleOf(const engine::Node* star) {
        if (star == nullptr) {
            return nullptr;
        }
        for (engine::Node* child : star->children()) {
            if (auto* sparkle = dynamic_cast<engine::Armature*>(child)) {
                return sparkle;
            }
        }
        return nullptr;
    }
};

TEST_F(StartDialogTest, ShowsTheLevelItsStarsOrChallengePictureAndThePriceOrFree) {
    struct ShowCase {
        const char* what;
        int level;
        int stars;
        int tickets;
        const char* price;                   // "" when "free" stands instead
        std::vector<const char*> starFrames; // empty: stars hidden
        const char* image;
    };
    const ShowCase cases[] = {
        {"two stars: two lit and one dim",
         4,
         2,
         0,
         "100",
         {"xingxing_1.png", "xingxing_1.png", "xingxing_2.png"},
         "level_image.png"},
        {"a level not won yet",
         10,
         0,
         0,
         "150",
         {"xingxing_2.png", "xingxing_2.png", "xingxing_2.png"},
         "level_image.png"},
        {"a ticket makes it free",
         8,
         3,
         1,
         "",
         {"xingxing_1.png", "xingxing_1.png", "xingxing_1.png"},
         "level_image.png"},
        {"a challenge level shows its picture and no stars",
         10001,
         0,
         0,
         "250",
         {},
         "challenge.png"},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.what);
        showMapAt(5);
        // Level 8 goes from the two stars of showMapAt to three here. Zero writes nothing, so
        // level 10 stays unwon.
        if (c.stars > 0) {
            levels().setLevelPlayData(c.level, 1, c.stars);
        }
        setWallet(c.tickets, 500);
        audio->clearCalls();
        StartDialog* dialog = open(c.level);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(driver->runningScene()->childByName("StartDialog"), dialog);
        EXPECT_EQ(effectPlays("sound/dialog.mp3"), 1u);
        engine::Node* play = below(dialog, "btn_play");
        EXPECT_EQ(textOf(below(dialog, "level")), std::to_string(c.level));
        // The number carries the table's price even while it is hidden for a free level. A visible
        // price is also compared with a literal, so a wrong table cannot agree with itself.
        EXPECT_EQ(textOf(below(play, "num")), std::to_string(sections().Getgold(c.level)));
        const bool free = *c.price == '\0';
        if (!free) {
            EXPECT_EQ(textOf(below(play, "num")), c.price);
        }
        EXPECT_EQ(below(play, "free")->isVisible(), free);
        for (const char* part : {"ok", "cost", "gold", "num"}) {
            EXPECT_EQ(below(play, part)->isVisible(), !free) << part;
        }
        EXPECT_EQ(frameOf(below(dialog, "image")), c.image);
        for (int k = 1; k <= 3; ++k) {
            engine::Node* star = below(dialog, ("star" + std::to_string(k)).c_str());
            SCOPED_TRACE("star " + std::to_string(k));
            if (c.starFrames.empty()) {
                EXPECT_FALSE(star->isVisible());
                EXPECT_EQ(sparkleOf(star), nullptr);
                // Leaves before starFrames is indexed, which is empty for the challenge level.
                continue;
            }
            EXPECT_TRUE(star->isVisible());
            // Stars are named from 1, frames counted from 0. With two stars won, star2 reads
            // starFrames[1], a lit frame, and sparkles, while star3 reads starFrames[2], the dim
            // one, and does not.
            EXPECT_EQ(frameOf(star), c.starFrames[k - 1]);
            EXPECT_EQ(sparkleOf(star) != nullptr, k <= c.stars) << "lit stars sparkle";
        }
        // Showing spends nothing.
        EXPECT_EQ(Coin::getGold(), 500);
        EXPECT_EQ(UserData::getInstance()->getTicket(), c.tickets);
    }
}

// Looks just before and just after the delay. For 0.2 the checks fall at 0.15, with the panel at
// scale 0 and the map locked, at 0.25, when both have changed, and at 0.55, with the panel at full
// size. The 2.5 case moves them to 2.45, 2.55 and 2.85, so the unlock must follow the delay passed
// in, not a fixed time.
TEST_F(StartDialogTest, PopsInAfterItsDelayAndUnlocksTheMapThen) {
    for (const float delay : {0.2f, 2.5f}) {
        SCOPED_TRACE(delay);
        showMapAt(5);
        map->setLock(true);
        StartDialog* dialog = open(4, delay);
        engine::Node* panel = dialog->panel();
        driver->advance(delay - 0.05f);
        EXPECT_TRUE(map->isLocked()) << "the map waits for the dialog";
        EXPECT_EQ(panel->scale(), 0);
        EXPECT_EQ(dialog->opacity(), 0);
        driver->advance(0.1f);
        EXPECT_FALSE(map->isLocked());
        EXPECT_GT(panel->scale(), 0);
        driver->advance(0.3f);
        EXPECT_FLOAT_EQ(panel->scale(), 1);
        EXPECT_EQ(dialog->opacity(), BaseDialog::kShownOpacity);
    }
}

// Follows one sparkle through its wait, its first run and two rounds of hiding, pausing and
// starting again. The movement does not loop, so the repeat has to come from a new start after the
// pause.
TEST_F(StartDialogTest, LitStarsSparkleAgainTwoSecondsAfterEachSparkleEnds) {
    showMapAt(5);
    levels().setLevelPlayData(4, 1, 2);
    StartDialog* dialog = open(4, 0.2f);
    engine::Armature* sparkle = sparkleOf(below(dialog, "star2"));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->localZOrder(), 2);
    const engine::Size star = below(dialog, "star2")->contentSize();
    EXPECT_EQ(sparkle->position(), (engine::Vec2{star.width / 2, star.height / 2}));
    driver->advance(0.1f);
    EXPECT_FALSE(sparkle->animation().isPlaying()) << "waits for the dialog's delay";
    driver->advance(0.15f);
    ASSERT_TRUE(sparkle->animation().isPlaying());
    EXPECT_EQ(sparkle->animation().currentMovementName(), "Animation1");
    EXPECT_FALSE(sparkle->animation().isLooping());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("sparkle " + std::to_string(round + 1));
        int frames = 0;
        // Gives up after 600 steps, so a sparkle that never hides fails the check below instead of
        // hanging the test. A round ends with the sparkle visible and playing, which is the state
        // the next one starts from.
        while (sparkle->isVisible() && frames++ < 60 * 10) {
            driver->step();
        }
        ASSERT_FALSE(sparkle->isVisible()) << "hidden when its movement has ended";
        driver->advance(StartDialog::kSparklePause - 0.1f);
        EXPECT_FALSE(sparkle->isVisible());
        driver->advance(0.1f);
        EXPECT_TRUE(sparkle->isVisible());
        EXPECT_TRUE(sparkle->animation().isPlaying());
        // The frame number tells a restart from a movement resumed near its end; the margin of ten
        // leaves room for frames played since the restart.
        EXPECT_LT(sparkle->animation().currentFrame(), 10) << "from its first frame";
    }
}

struct PlayCase {
    const char* what;
    int tickets;
    int gold;
    int level;
    bool started;
    int ticketsAfter;
    int goldAfter;
};

// Level 4 costs 100 gold when no ticket is held. With two tickets one goes and the 15000 gold
// stays; without tickets 100 gold ends at 0, while 99 is refused and kept. The wallet is checked
// right after the tap, before the advertisement has finished.
TEST_F(StartDialogTest, PlayPaysATicketFirstElseGoldAndStartsTheLevelAfterTheAdvertisement) {
    const PlayCase cases[] = {
        {"a ticket pays even with gold to spare", 2, 15000, 4, true, 1, 15000},
        {"the exact price leaves no gold", 0, 100, 4, true, 0, 0},
        {"one gold short: the toast, nothing spent", 0, 99, 4, false, 0, 99},
        {"a free level needs nothing", 0, 0, 1, true, 0, 0},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        showMapAt(5);
        setWallet(c.tickets, c.gold);
        hostCalls.clear();
        engine::Scene* mapScene = driver->runningScene();
        engine::Ref<StartDialog> dialog(open(c.level));
        driver->advance(0.6f);
        audio->clearCalls();
        tap(*below(dialog.get(), "btn_play"));

        EXPECT_EQ(effectPlays("sound/btntouch.mp3"), 1u);
        EXPECT_EQ(UserData::getInstance()->getTicket(), c.ticketsAfter);
        EXPECT_EQ(Coin::getGold(), c.goldAfter);
        if (!c.started) {
            EXPECT_EQ(toastOn(dialog->panel()), "Not enough gold!");
            EXPECT_FALSE(dialog->isClosing());
            EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
            driver->advance(1);
            EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 0u);
            EXPECT_EQ(dialog->parent(), mapScene) << "the dialog stays open";
            continue;
        }
        EXPECT_EQ(toastOn(dialog->panel()), "");
        EXPECT_TRUE(dialog->isClosing());
        driver->stepFrames(2);
        EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 1u);
        EXPECT_EQ(driver->runningScene(), mapScene) << "the map stays until the host is done";
        finishAdvertisement();
        auto* game = runningLayer<GameScene>("GameScene");
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->section(), c.level);
    }
}

// With an empty level factory Play has the gold but nothing to start. The 500 gold must survive
// the failed build, and the toast must stay away because 500 covers the price of 100; the log
// names the failure instead.
TEST_F(StartDialogTest, ALevelThatCannotBeBuiltChargesNothingAndClaimsNoLackOfGold) {
    showMapAt(5);
    setWallet(0, 500);
    SceneFactory::setLevelFactory({});
    engine::Ref<StartDialog> dialog(open(4));
    driver->advance(0.6f);
    tap(*below(dialog.get(), "btn_play"));
    EXPECT_EQ(Coin::getGold(), 500);
    EXPECT_EQ(toastOn(dialog->panel()), "") << "the player has the gold";
    EXPECT_FALSE(dialog->isClosing());
    EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
    EXPECT_EQ(logCount("BaseDialog", "level 4 cannot start"), 1u);
}

TEST_F(StartDialogTest, CloseShrinksTheDialogAwayAndTheMapGoesOn) {
    const struct {
        const char* what;
        const char* button; // "" for the backdrop beyond the panel
    } cases[] = {{"the close button", "btn_close"}, {"a tap beside the panel", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        showMapAt(5);
        // One ticket and 500 gold would pay for level 4, so the unchanged wallet at the end shows
        // that Play was not heard during the shrink.
        setWallet(1, 500);
        engine::Ref<StartDialog> dialog(open(4));
        driver->advance(0.6f);
        audio->clearCalls();

        // The panel itself takes touches without closing.
        tap(*below(dialog.get(), "level"));
        EXPECT_FALSE(dialog->isClosing());
        if (*c.button != '\0') {
            tap(*below(dialog.get(), c.button));
        } else {
            driver->tap({20, 20});
            driver->step();
        }
        EXPECT_EQ(effectPlays("sound/btntouch.mp3"), 1u);
        EXPECT_TRUE(dialog->isClosing());
        // Play while it shrinks starts nothing.
        tap(*below(dialog.get(), "btn_play"));
        // By now the shrink has stopped at scale 0.2 and the dialog has left its parent; the Ref
        // keeps the scale readable.
        driver->advance(0.32f);
        EXPECT_FLOAT_EQ(dialog->panel()->scale(), 0.2f);
        EXPECT_EQ(dialog->parent(), nullptr);
        EXPECT_EQ(runningLayer<SectionScene>("SectionScene"), map);
        EXPECT_EQ(UserData::getInstance()->getTicket(), 1);
        EXPECT_EQ(Coin::getGold(), 500);
        EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
    }
}

// The dialog is closed at 0.5 and checked at 0.9, long before its delay of 2.5 is over, so the
// unlock seen here has to come from the closing itself.
TEST_F(StartDialogTest, ADialogClosedBeforeItsDelayStillUnlocksTheMap) {
    const struct {
        const char* what;
        bool backKey;
    } cases[] = {{"a tap on the dark backdrop", false}, {"the map's back key", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        showMapAt(5);
        map->setLock(true);
        engine::Ref<StartDialog> dialog(open(4, 2.5f));
        driver->advance(0.5f);
        if (c.backKey) {
            driver->pressKey(engine::KeyCode::Back);
        } else {
            driver->tap({20, 20});
        }
        driver->advance(0.4f);
        EXPECT_EQ(dialog->parent(), nullptr);
        EXPECT_FALSE(map->isLocked()) << "the map would otherwise ignore every tap";
    }
}

// A slow host: the level waits behind its advertisement, and the player taps on.
TEST_F(StartDialogTest, WhileTheLevelWaitsBehindTheAdvertisementTheMapAndDialogsTakeNoTaps) {
    showMapAt(5);
    setWallet(0, 1000);
    const int games = UserData::getInstance()->getGameTimes();
    tap(*map->sectionButton(5));
    driver->advance(0.6f);
    auto* dialog = dynamic_cast<StartDialog*>(driver->runningScene()->childByName("StartDialog"));
    ASSERT_NE(dialog, nullptr);
    engine::Node* play = below(dialog, "btn_play");
    // Taken while the button still exists: the node goes away with the dialog, but the test later
    // taps the spot where a second dialog would have its Play.
    const engine::Vec2 playPoint = engine::HeadlessDriver::windowPointOf(*play);
    tap(*play);
    const int paid = 1000 - sections().Getgold(5);
    ASSERT_EQ(Coin::getGold(), paid);
    ASSERT_NE(AdvUtil::pendingScene(), nullptr);
    // Cleared after the paying tap, so the zero checked at the end covers only the taps made
    // during the wait.
    audio->clearCalls();
    {
        SCOPED_TRACE("Play again while the dialog shrinks");
        tap(*play);
    }
    driver->advance(1.0f);
    ASSERT_EQ(driver->runningScene()->childByName("StartDialog"), nullptr);
    {
        SCOPED_TRACE("the level's button, then where its dialog's Play would be");
        // If the map heard this tap, a new dialog would be up after 0.6 and the tap on playPoint
        // could pay a second time.
        tap(*map->sectionButton(5));
        driver->advance(0.6f);
        EXPECT_EQ(driver->runningScene()->childByName("StartDialog"), nullptr);
        driver->tap(playPoint);
        driver->step();
    }
    {
        SCOPED_TRACE("the menu's buttons");
        for (const char* button : {"btn_signin", "btn_task", "btn_rank"}) {
            tap(*driver->find(std::string("SectionScene/menupanel/") + button));
        }
        driver->advance(0.5f);
        for (const char* dialogName : {"SignInDialog", "TaskDialog", "RankDialog"}) {
            EXPECT_EQ(driver->runningScene()->childByName(dialogName), nullptr) << dialogName;
        }
    }
    EXPECT_EQ(effectPlays("sound/btntouch.mp3"), 0u) << "no button heard a tap";
    EXPECT_EQ(Coin::getGold(), paid) << "paid once";
    EXPECT_EQ(UserData::getInstance()->getGameTimes(), games + 1) << "one game counted";
    EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 1u);
    finishAdvertisement();
    auto* game = runningLayer<GameScene>("GameScene");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->section(), 5);
    EXPECT_EQ(driver->runningScene()->childByName(AdvUtil::kPendingCover), nullptr)
        << "the level takes taps";
}

// A damaged store's negative ticket count is no ticket: not shown as free, nor spent.
TEST_F(StartDialogTest, ANegativeStoredTicketCountIsNoTicket) {
    showMapAt(5);
    setWallet(0, 500);
    // Written straight to the setting, and after setWallet, which stores a ticket count of its
    // own. A mere test for nonzero would take -3 for a ticket.
    engine::Settings::instance().setInt("save_ticket", -3);
    engine::Ref<StartDialog> dialog(open(4));
    driver->advance(0.6f);
    engine::Node* play = below(dialog.get(), "btn_play");
    EXPECT_FALSE(below(play, "free")->isVisible());
    EXPECT_TRUE(below(play, "num")->isVisible());
    tap(*play);
    EXPECT_EQ(Coin::getGold(), 500 - sections().Getgold(4)) << "paid with gold";
    // Neither spent down to -4 nor reset to 0.
    EXPECT_EQ(UserData::getInstance()->getTicket(), -3);
}

TEST_F(StartDialogTest, FromTheMapButtonToTheLevel) {
    showMapAt(5);
    setWallet(0, 1000);
    tap(*map->sectionButton(6));
    driver->advance(0.6f);
    auto* dialog = dynamic_cast<StartDialog*>(driver->runningScene()->childByName("StartDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->levelId(), 6);
    // Equals the default of open, so tests that add the dialog themselves run with the same timing
    // as a tap on the map.
    EXPECT_FLOAT_EQ(dialog->delay(), 0.2f);
    driver->advance(0.3f);
    tap(*below(dialog, "btn_play"));
    EXPECT_EQ(Coin::getGold(), 1000 - sections().Getgold(6));
    finishAdvertisement();
    auto* game = runningLayer<GameScene>("GameScene");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->section(), 6);
}

} // namespace
