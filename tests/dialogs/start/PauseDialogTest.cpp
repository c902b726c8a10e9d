/*
 * Checks the dialog opened by the pause button of a running level, with its ways to continue,
 * replay, leave or switch the music. Each test gets the dialog from pause(), which also stores the
 * running scene's layer in game. A paid replay or a leave does not change the scene at once: the
 * new scene stays pending until finishAdvertisement() reports the advertisement closed. Wallet and
 * button effects are therefore checked before that call, and the new scene after it.
 */
#include "dialogs/PauseDialog.h"

#include "LevelDialogFixture.h"
#include "app/AudioUtil.h"

namespace {

class PauseDialogTest : public LevelDialogTest {
protected:
    // Level `level` being played, then its pause button tapped.
    PauseDialog* pause(int level) {
        // EXPECT_ with an early return takes the place of ASSERT_, which cannot be used in a
        // function that returns a value.
        engine::Scene* scene = GameScene::scene(level);
        EXPECT_NE(scene, nullptr);
        if (scene == nullptr) {
            return nullptr;
        }
        driver->director().runFirstScene(scene);
        driver->advance(3);
        game = runningLayer<GameScene>("GameScene");
        // Cleared between the start of the level and the tap, so the counts afterwards hold just
        // the button's click and the opening of the dialog.
        audio->clearCalls();
        tap(*game->findNode("exitgame"));
        auto* dialog =
            dynamic_cast<PauseDialog*>(driver->runningScene()->childByName("PauseDialog"));
        // Half a second lets the opening finish; the panel is expected at full scale afterwards.
        driver->advance(0.5f);
        return dialog;
    }

    // Set anew by each pause() and not owning. A test that needs the old game after a scene change
    // must hold its own Ref.
    GameScene* game = nullptr;
};

TEST_F(PauseDialogTest, ThePauseButtonOpensTheDialogWithTheReplayPriceOrFree) {
    const struct {
        const char* what;
        int level;
        int tickets;
    } cases[] = {{"the level's gold price", 7, 0}, {"free with a ticket", 7, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setWallet(c.tickets, 500);
        PauseDialog* dialog = pause(c.level);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(effectPlays("sound/btntouch.mp3"), 1u);
        EXPECT_EQ(effectPlays("sound/dialog.mp3"), 1u);
        EXPECT_EQ(dialog->levelId(), c.level);
        EXPECT_FLOAT_EQ(dialog->panel()->scale(), 1);
        engine::Node* replay = below(dialog, "replaybtn");
        // The price is filled in even when a ticket hides it, so the text is 150 in both cases and
        // only the visibility differs.
        EXPECT_EQ(textOf(below(replay, "number")), "150");
        EXPECT_EQ(below(replay, "free")->isVisible(), c.tickets > 0);
        EXPECT_EQ(below(replay, "Image_12")->isVisible(), c.tickets == 0);
        EXPECT_EQ(below(replay, "number")->isVisible(), c.tickets == 0);
        EXPECT_EQ(Coin::getGold(), 500);
    }
}

TEST_F(PauseDialogTest, ContinueClosesTheDialogSilentlyAndTheGameGoesOn) {
    setWallet(0, 500);
    // The Ref keeps the dialog alive after it has left its parent, so its state can still be read.
    engine::Ref<PauseDialog> dialog(pause(4));
    ASSERT_NE(dialog, nullptr);
    audio->clearCalls();
    tap(*below(dialog.get(), "closebtn"));
    EXPECT_TRUE(dialog->isClosing());
    driver->advance(0.35f);
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(effectPlays("sound/btntouch.mp3"), 0u) << "continue has no button sound";
    EXPECT_EQ(runningLayer<GameScene>("GameScene"), game);
    EXPECT_EQ(Coin::getGold(), 500);
    EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
}

// Level 4 costs 100, so 100 gold is just enough and 99 is not.
TEST_F(PauseDialogTest, ReplayPaysTheLevelAgainAndStartsItAnewBehindTheAdvertisement) {
    const struct {
        const char* what;
        int tickets;
        int gold;
        bool started;
        int ticketsAfter;
        int goldAfter;
    } cases[] = {
        {"a ticket pays even with gold", 1, 15000, true, 0, 15000},
        {"the exact price", 0, 100, true, 0, 0},
        {"one gold short: the toast, and the game goes on", 0, 99, false, 0, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setWallet(c.tickets, c.gold);
        hostCalls.clear();
        engine::Ref<PauseDialog> dialog(pause(4));
        ASSERT_NE(dialog, nullptr);
        // Holding the old game also keeps its address in use, so the new game cannot be given the
        // same one and the pointer comparison below means something.
        engine::Ref<GameScene> before(game);
        audio->clearCalls();
        tap(*below(dialog.get(), "replaybtn"));
        // A second tap, or a tap on leave, changes nothing more: once the level is pending
        // behind its advertisement they do not even reach the buttons.
        tap(*below(dialog.get(), "replaybtn"));
        tap(*below(dialog.get(), "exitgame"));
        // Once the replay is paid, the two later taps are silent. When it fails, all three taps
        // reach their buttons and click.
        EXPECT_EQ(effectPlays("sound/btntouch.mp3"), c.started ? 1u : 3u);
        EXPECT_EQ(UserData::getInstance()->getTicket(), c.ticketsAfter);
        EXPECT_EQ(Coin::getGold(), c.goldAfter);
        if (!c.started) {
            EXPECT_EQ(toastOn(dialog->panel()), "Not enough gold!");
            EXPECT_FALSE(dialog->isClosing());
            // The third tap above, on leave, is what put this map in the pending place.
            EXPECT_NE(layerOf<SectionScene>(AdvUtil::pendingScene(), "SectionScene"), nullptr)
                << "after a failed replay leave still works";
            continue;
        }
        driver->stepFrames(2);
        EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 1u);
        finishAdvertisement();
        auto* fresh = runningLayer<GameScene>("GameScene");
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, before.get()) << "a new game of the level";
        EXPECT_EQ(fresh->section(), 4);
    }
}

TEST_F(PauseDialogTest, LeaveGoesToANewMapForNothingAndAsksNothing) {
    // The wallet could pay for a replay by ticket or by gold, so a charge from a late tap would
    // show.
    setWallet(1, 500);
    hostCalls.clear();
    engine::Ref<PauseDialog> dialog(pause(4));
    ASSERT_NE(dialog, nullptr);
    audio->clearCalls();
    tap(*below(dialog.get(), "exitgame"));
    // Late taps on replay or leave do not charge a level that will never be played: with
    // the map pending they do not reach the buttons.
    tap(*below(dialog.get(), "replaybtn"));
    tap(*below(dialog.get(), "exitgame"));
    EXPECT_EQ(effectPlays("sound/btntouch.mp3"), 1u);
    EXPECT_EQ(UserData::getInstance()->getTicket(), 1);
    EXPECT_EQ(Coin::getGold(), 500);
    driver->stepFrames(2);
    EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 1u);
    // The map is already pending, but the old game stays on screen while the advertisement runs.
    EXPECT_EQ(runningLayer<GameScene>("GameScene"), game) << "until the host is done";
    finishAdvertisement();
    EXPECT_NE(runningLayer<SectionScene>("SectionScene"), nullptr);
    EXPECT_EQ(UserData::getInstance()->getTicket(), 1);
    EXPECT_EQ(Coin::getGold(), 500);
}

TEST_F(PauseDialogTest, WithoutAMapToGoToLeaveKeepsTheGameOnScreen) {
    engine::Ref<PauseDialog> dialog(pause(4));
    ASSERT_NE(dialog, nullptr);
    // The factory is removed only after the dialog is open, so leaving is the step that finds no
    // map. The failure must come before the fade and the advertisement, and the dialog must not
    // stay marked as leaving.
    SceneFactory::setMapFactory({});
    hostCalls.clear();
    tap(*below(dialog.get(), "exitgame"));
    driver->stepFrames(2);
    EXPECT_EQ(logCount("PauseDialog", "the map cannot be shown"), 1u);
    EXPECT_EQ(driver->runningScene()->opacity(), 255) << "not faded into darkness";
    EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 0u);
    EXPECT_FALSE(dialog->isLeaving());
}

TEST_F(PauseDialogTest, TheSoundButtonSwitchesTheMusicOffAndOnAgain) {
    engine::Ref<PauseDialog> dialog(pause(4));
    ASSERT_NE(dialog, nullptr);
    AudioUtil* sound = AudioUtil::getInstance();
    ASSERT_TRUE(sound->getMusicSwitch());
    engine::Node* icon = below(below(dialog.get(), "musicbtn"), "icon");
    EXPECT_EQ(frameOf(icon), "shengying_2.png");
    // Different music is started first, so that switching on can be seen to start the background
    // track and not resume the last one.
    sound->playSoundBackground("sound/other.mp3", false);
    audio->clearCalls();
    // The click sounds only while the switch is on, before it flips.
    const struct {
        bool on;
        const char* icon;
        std::size_t clicks;
    } steps[] = {
        {false, "shengying_1.png", 1}, {true, "shengying_2.png", 1}, {false, "shengying_1.png", 2}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.on ? "on" : "off");
        tap(*below(dialog.get(), "musicbtn"));
        EXPECT_EQ(sound->getMusicSwitch(), step.on);
        EXPECT_EQ(frameOf(icon), step.icon);
        EXPECT_EQ(audio->isMusicPlaying(), step.on);
        EXPECT_EQ(effectPlays("sound/btntouch.mp3"), step.clicks);
        if (step.on) {
            EXPECT_EQ(audio->currentMusic(), "sound/background.mp3") << "whatever played before";
            EXPECT_TRUE(audio->isMusicLooping());
        }
    }
    // The default passed is true, so false can only come from a stored value.
    EXPECT_FALSE(engine::Settings::instance().getBool("SAVE_MUSIC_SWITCH", true)) << "stored";
    EXPECT_FALSE(dialog->isClosing());
}

} // namespace
