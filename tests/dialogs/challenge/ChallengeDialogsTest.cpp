/*
 * Plays challenge levels in the real card-play scene and checks the four dialogs around them: the
 * goals shown before play, the win, the reward that follows it, and the end after a loss. Most
 * tests write a card layout, run the scene, accept the goals and then add a dialog built by hand
 * with chosen results, so no level has to be played to its end. Time moves only through the
 * driver, which lets a check sit just before and just after a delay. Wallet, saved levels and
 * recorded calls are shared state, so the table-driven tests set them again for each case.
 */
#include "ChallengeFixture.h"

namespace {

class ChallengeDialogsTest : public ChallengeTest {
protected:
    // A tracker of the goal, showing it met when `met`.
    static engine::Ref<Challenge> tracker(std::uint32_t id, bool met) {
        engine::Ref<Challenge> goal(Challenge::create(id, true));
        if (met) {
            // Progress is counted in steps of the goal's content, so passing the full length makes
            // it met.
            goal->showProgress(static_cast<int>(goal->getChallengeContent().size()));
        }
        return goal;
    }

    // The level's card-play scene with its goals handed over.
    void playChallenge(int level) {
        // The layout has to be on disk before the scene is built from it, and the goals dialog
        // opens only after the deal, which playLevel waits for.
        writeLevel(level, blackRun());
        playLevel(level);
        acceptGoals();
    }

    // Puts the dialog on the running scene, which must exist. A fatal assertion cannot be used in
    // a function that returns a value, so a null dialog is reported here and returned, and callers
    // assert again before using it.
    template <class Dialog> Dialog* add(Dialog* dialog) {
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            driver->runningScene()->addChild(dialog);
        }
        return dialog;
    }

    // Counts the nodes of that name at any depth below the root; the root itself is not counted.
    [[nodiscard]] std::size_t armaturesNamed(const engine::Node* root, const char* name) const {
        std::size_t n = 0;
        for (engine::Node* child : root->children()) {
            n += child->name() == name ? 1 : 0;
            n += armaturesNamed(child, name);
        }
        return n;
    }
};

// [SECTION] ChallengeStrak ---------------------------------------------------------------

TEST_F(ChallengeDialogsTest, TheGoalsDialogListsTheGoalsAndItsOkOrBackHandsThemToCardPlay) {
    struct Case {
        const char* what;
        int level;
        // The expected y of each goal within the panel; the number of entries is also the number
        // of goals expected.
        std::vector<float> heights;
        bool backKey;
    };
    const Case cases[] = {
        {"one goal, OK", kTwoBlack, {-60}, false},
        {"two goals, the back key", kTwoGoals, {-40, -75}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeLevel(c.level, blackRun());
        // Cleared before the level runs, so the single dialog sound counted below comes from this
        // case.
        audio->clearCalls();
        playLevel(c.level);
        auto* dialog = dialogNamed<ChallengeStrak>("ChallengeStrak");
        ASSERT_NE(dialog, nullptr) << "opened when the deal has finished";
        EXPECT_EQ(effectPlays("sound/dialog.mp3"), 1u);
        engine::Node* panel = dialog->goalPanel();
        ASSERT_NE(panel, nullptr);
        std::vector<Challenge*> shown;
        // The panel may hold other children too. Goals are kept in child order, which has to match
        // the order of the ids in the section table.
        for (engine::Node* child : panel->children()) {
            if (auto* goal = dynamic_cast<Challenge*>(child)) {
                shown.push_back(goal);
            }
        }
        const std::vector<std::int32_t> ids = sections().GetChallengeID(c.level);
        ASSERT_EQ(shown.size(), c.heights.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->getChallengeId(), static_cast<std::uint32_t>(ids[i]));
            EXPECT_EQ(shown[i]->position(),
                      (engine::Vec2{panel->contentSize().width / 2, c.heights[i]}));
            EXPECT_FLOAT_EQ(shown[i]->scaleX(), 0.8f);
            const auto steps = static_cast<float>(shown[i]->getChallengeContent().size());
            // The first step moves 20 to the left for each step of the goal: x is -20 for two
            // steps and -60 for four, which centres a row whose steps lie 40 apart.
            EXPECT_FLOAT_EQ(shown[i]->childByTag(0)->position().x, 20 - 20 * steps) << "centred";
        }
        EXPECT_TRUE(game()->challenges().empty()) << "nothing is fed before the player starts";

        driver->advance(0.5f);
        // The dialog leaves the scene in the next lines; this reference keeps it alive so that its
        // parent and panel can still be read.
        const engine::Ref<ChallengeStrak> keep(dialog);
        if (c.backKey) {
            dialog->key_back();
        } else {
            tapPart(dialog, "okbtn");
        }
        EXPECT_EQ(dialog->parent(), nullptr) << "gone at once, without its exit animation";
        EXPECT_EQ(dialog->goalPanel(), nullptr);
        engine::Node* taken = game()->rootNode()->childByName("challengebg");
        // The pointers are compared because the panel itself moves into the card-play scene. The
        // goals on it move along, so the raw pointers in shown stay usable.
        ASSERT_EQ(taken, panel);
        EXPECT_EQ(taken->localZOrder(), 10);
        ASSERT_EQ(game()->challenges().size(), shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(game()->challenges()[i].get(), shown[i]);
        }
        driver->advance(0.6f);
        const engine::Size window = driver->director().visibleSize();
        // The panel ends centred, 30 below the top of the window. That point is converted because
        // the panel's position is relative to the root node.
        const engine::Vec2 top =
            game()->rootNode()->convertToNodeSpace({window.width / 2, window.height - 30});
        EXPECT_NEAR(taken->position().x, top.x, 0.01);
        EXPECT_NEAR(taken->position().y, top.y, 0.01);
        EXPECT_FLOAT_EQ(taken->scaleX(), 1);
        for (std::size_t k = 0; k < shown.size(); ++k) {
            EXPECT_FLOAT_EQ(shown[k]->scaleX(), 1);
            // The rows spread out as the panel reaches full size: the first goal lies at -20, the
            // second at -65.
            EXPECT_FLOAT_EQ(shown[k]->position().y, -20.0f - 45.0f * static_cast<float>(k));
        }
    }
}

// [SECTION] ChallengeWin -----------------------------------------------------------------

TEST_F(ChallengeDialogsTest, TheWinDialogTicksTheTargetsShowersGoldAndLeadsOnToTheRewards) {
    playChallenge(kTwoBlack);
    // One goal met and one missed, so that both marks appear. The references live to the end of
    // the test because the goals are listed again in the last dialog.
    const std::vector<engine::Ref<Challenge>> goals = {tracker(2, true), tracker(6, false)};
    auto* dialog = add(ChallengeWin::create(2.0f, kTwoBlack, true, Challenge::goalRows(goals)));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->name(), "ChallengeWin");

    // gou_1.png is the tick and gou_2.png the cross, for the main target as well as for the goals.
    EXPECT_EQ(frameOf(below(dialog, "targe1")), "gou_1.png");
    EXPECT_EQ(textOf(at(dialog, "targe1/text")), "Clear all the cards");
    EXPECT_FLOAT_EQ(below(dialog, "targe1")->position().y, 379) << "two goals: it stays";
    const std::vector<engine::Node*> rows = goalRows(dialog);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(frameOf(rows[0]), "gou_1.png");
    EXPECT_EQ(frameOf(rows[1]), "gou_2.png");
    EXPECT_EQ(rows[0]->position(), (engine::Vec2{126, 169}));
    EXPECT_EQ(rows[1]->position(), (engine::Vec2{126, 239}));
    EXPECT_EQ(goalOf(rows[1])->getChallengeId(), 6u);

    // The gold falls at once and again after the delay; the title plays after it.
    EXPECT_EQ(armaturesNamed(dialog, "jinbidiaoluo"), 2u);
    engine::Armature* title = armatureBelow(below(dialog, "image"), "fantisticdonghua");
    ASSERT_NE(title, nullptr);
    // The dialog was created with a delay of 2 s: at 1.9 s the title must still wait, at 2.1 s it
    // must play.
    driver->advance(1.9f);
    EXPECT_FALSE(title->animation().isPlaying());
    // Counted just before the delay ends, so the growth shows the second shower whatever is left
    // of the first.
    const std::size_t falling = armaturesNamed(dialog, "jinbidiaoluo");
    driver->advance(0.2f);
    EXPECT_TRUE(title->animation().isPlaying());
    EXPECT_GT(armaturesNamed(dialog, "jinbidiaoluo"), falling);

    // One goal: the main target moves to it; a cross when the target was missed.
    auto* single =
        add(ChallengeWin::create(0, kTwoBlack, false, Challenge::goalRows({tracker(2, true)})));
    EXPECT_EQ(frameOf(below(single, "targe1")), "gou_2.png");
    EXPECT_FLOAT_EQ(below(single, "targe1")->position().y, 269);
    // It has the same name as the first dialog, so if it stayed, the later check that no
    // ChallengeWin is left would find it.
    single->removeFromParent();

    // Next, tapped twice, opens the reward dialog once and closes this one.
    driver->advance(0.5f);
    tapPart(dialog, "btn_next");
    tapPart(dialog, "btn_next");
    EXPECT_TRUE(dialog->isClosing());
    // Counted by type over all children, since a lookup by name returns one node and would hide a
    // second reward dialog.
    std::size_t rewards = 0;
    for (engine::Node* child : driver->runningScene()->children()) {
        rewards += dynamic_cast<WinDialogChallenge*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(rewards, 1u);
    auto* reward = dialogNamed<WinDialogChallenge>("WinDialogChallenge");
    ASSERT_NE(reward, nullptr);
    // Of the two goals only goal 2 was met, so the sum handed over below stays at its 250.
    EXPECT_EQ(reward->levelId(), kTwoBlack);
    // The goals' awards (goal 2 pays 250) go with it, not shown nor paid.
    EXPECT_EQ(reward->awardTotal(), 250);
    driver->advance(0.5f);
    EXPECT_EQ(dialogNamed<ChallengeWin>("ChallengeWin"), nullptr);

    // The back key leads on the same way.
    auto* again = add(ChallengeWin::create(0, kTwoBlack, true, Challenge::goalRows(goals)));
    // The earlier reward dialog goes first; otherwise the lookup would find it and prove nothing
    // about the back key.
    reward->removeFromParent();
    again->key_back();
    EXPECT_NE(dialogNamed<WinDialogChallenge>("WinDialogChallenge"), nullptr);
    EXPECT_TRUE(again->isClosing());
}

// [SECTION] WinDialogChallenge -----------------------------------------------------------

TEST_F(ChallengeDialogsTest, TheRewardDialogCountsAFirstWinKeepsTheBestScoreAndPaysThePassGold) {
    struct Case {
        const char* what;
        // A best score of 0 stands for a level not yet won; the other two cases start from an
        // earlier win.
        int storedBest;
        int score;
        int countAfter;
        int bestAfter;
    };
    const Case cases[] = {
        {"a first win counts and stores its score", 0, 4200, 1, 4200},
        {"a second win with a lower score changes neither", 5000, 3000, 0, 5000},
        {"a second win with a higher score raises the best only", 3000, 5000, 0, 5000},
    };
    // The lower and upper bound of the pass gold, both included.
    const std::vector<std::int32_t> passGold = sections().Getpassgold(kTwoBlack);
    ASSERT_EQ(passGold.size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, so countAfter is the number of wins this dialog alone has added.
        UserData::getInstance()->setChallengeNum(0);
        levels().setLevelUnlock(kTwoBlack, 0, 0, 0);
        levels().setLevelPlayData(kTwoBlack, 0, c.storedBest);
        playChallenge(kTwoBlack);
        setWallet(0, 1000);
        // Recording starts after the level has been set up, so the one call expected is the
        // dialog's own report.
        MobClickCpp::startRecording();
        audio->clearCalls();
        // The 250 of goal awards appears in none of the sums below, and the 77 is shown in num1
        // but not paid. With a pass gold of 460, for example, num4 reads 537 and the wallet goes
        // from 1000 to 1460.
        auto* dialog = add(WinDialogChallenge::create(kTwoBlack, c.score, 250, 77, 0));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->name(), "WinDialogChallenge");
        ASSERT_EQ(MobClickCpp::recorded().size(), 1u);
        EXPECT_EQ(MobClickCpp::recorded()[0].call, "finishLevel");
        EXPECT_EQ(MobClickCpp::recorded()[0].name, sections().Getymeng(kTwoBlack));
        EXPECT_EQ(UserData::getInstance()->getChallengeNum(), c.countAfter);
        EXPECT_EQ(levels().getLevelPlayData(kTwoBlack, 0), c.bestAfter);
        EXPECT_TRUE(winSoundPlaying());

        // The pass gold is paid once, at once, and shown at once.
        const int gold = dialog->levelGold();
        // Only the range is known beforehand, so the remaining checks use the amount that the
        // dialog reports.
        EXPECT_GE(gold, passGold[0]);
        EXPECT_LE(gold, passGold[1]);
        EXPECT_EQ(Coin::getGold(), 1000 + gold);
        EXPECT_EQ(textOf(at(dialog, "rewardpanel/num2")), std::to_string(gold));
        EXPECT_NE(armatureBelow(at(dialog, "rewardpanel/image"), "fantisticdonghua"), nullptr);

        // After 1 s the coins count and the gold falls.
        driver->advance(0.95f);
        EXPECT_EQ(effectPlays("sound/coin.mp3"), 0u);
        // Together with the 0.95 s before, this passes the 1 s mark at which the count starts.
        driver->advance(0.1f);
        EXPECT_EQ(effectPlays("sound/coin.mp3"), 1u);
        EXPECT_NE(below(dialog, "jinbidiaoluo"), nullptr);
        // Long enough for all the numbers to finish counting, so the labels can be compared with
        // their final values.
        driver->advance(6);
        EXPECT_EQ(textOf(at(dialog, "rewardpanel/num1")), "77");
        EXPECT_EQ(textOf(at(dialog, "rewardpanel/num2")), std::to_string(gold));
        EXPECT_EQ(textOf(at(dialog, "rewardpanel/num4")), std::to_string(77 + gold));
        EXPECT_EQ(Coin::getGold(), 1000 + gold) << "nothing more is paid";
    }
}

TEST_F(ChallengeDialogsTest, TheRewardDialogCelebratesWithACardBurstEachSecondAndFireworks) {
    playChallenge(kTwoBlack);
    audio->clearCalls();
    auto* dialog = add(WinDialogChallenge::create(kTwoBlack, 1000, 0, 0, 0));
    ASSERT_NE(dialog, nullptr);
    // Counts only the direct children of the panel, which is where the flying cards are placed.
    auto cards = [dialog] {
        std::size_t n = 0;
        for (engine::Node* child : dialog->panel()->children()) {
            n += dynamic_cast<Poker*>(child) != nullptr ? 1 : 0;
        }
        return n;
    };
    driver->stepFrames(60); // exactly 1 s: not more than 1 s yet
    EXPECT_EQ(effectPlays("sound/openpoker.mp3"), 0u);
    EXPECT_EQ(cards(), 0u);
    // Frame 61 is the first with more than 1 s on the clock, so the burst has to come in exactly
    // this step.
    driver->step();
    EXPECT_EQ(effectPlays("sound/openpoker.mp3"), 1u);
    EXPECT_EQ(cards(), 10u) << "ten copies of one card";
    EXPECT_GE(armaturesNamed(dialog->panel(), "yanhuabaozha"), 1u);
    // The time over the second is dropped: a burst every 61 frames at 60 per second.
    driver->stepFrames(61 * 3);
    // Bursts fall on frames 61, 122, 183 and 244, which is where these steps end.
    EXPECT_EQ(effectPlays("sound/openpoker.mp3"), 4u);
    // Four bursts of ten cards give at most 40. Fewer is fine, because early bursts may already be
    // gone.
    EXPECT_LE(cards(), 40u) << "each burst removes itself once it has flown";
}

TEST_F(ChallengeDialogsTest, TheRewardDialogsReplayPaysAndStartsAgainAndNextReturnsToTheMap) {
    const int price = sections().Getgold(kTwoBlack);
    struct Case {
        const char* what;
        int tickets;
        int gold; // before the dialog pays its pass gold
        const char* button;
        bool leaves;
        int ticketsAfter;
    };
    const Case cases[] = {
        {"replay with a ticket", 1, 0, "btn_replay", true, 0},
        {"replay without a ticket or gold: toast, the sound stops", 0, 0, "btn_replay", false, 0},
        {"next returns to the map", 0, 0, "btn_next", true, 0},
        {"the back key returns to the map", 0, 0, "", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The advertisement calls are counted per case, so those of the case before must not
        // remain.
        hostCalls.clear();
        playChallenge(kTwoBlack);
        // The wallet has to be set before the dialog is created, because creating it already adds
        // the pass gold.
        setWallet(c.tickets, c.gold);
        auto* dialog = add(WinDialogChallenge::create(kTwoBlack, 1000, 0, 0, 0));
        ASSERT_NE(dialog, nullptr);
        // Without the ticket the pass gold alone would pay: take it back to test the toast.
        if (c.tickets == 0 && std::string(c.button) == "btn_replay") {
            // The pass gold is at least 460 and the replay costs 300, so the toast can only appear
            // once the wallet is emptied.
            ASSERT_TRUE(Coin::useGold(static_cast<std::uint32_t>(Coin::getGold())));
        }
        EXPECT_EQ(textOf(at(dialog, "btn_replay/num")), std::to_string(price));
        EXPECT_EQ(at(dialog, "btn_replay/free")->isVisible(), c.tickets > 0);
        driver->advance(0.5f);
        const int goldBefore = Coin::getGold();
        // A case without a button name uses the back key. It is called directly, so a frame is
        // stepped here as tapPart does after a tap.
        if (*c.button == '\0') {
            dialog->key_back();
            driver->step();
        } else {
            tapPart(dialog, c.button);
            // The second tap must change nothing: the ticket is used once and one advertisement is
            // requested.
            tapPart(dialog, c.button);
        }
        EXPECT_FALSE(winSoundPlaying());
        EXPECT_EQ(UserData::getInstance()->getTicket(), c.ticketsAfter);
        EXPECT_EQ(Coin::getGold(), goldBefore) << "a ticket pays, or nothing does";
        EXPECT_EQ(dialog->hasLeft(), c.leaves);
        if (!c.leaves) {
            EXPECT_EQ(toastOn(dialog->panel()), "Not enough gold!");
            // Nothing waits behind an advertisement when the player could not pay. The checks
            // after this are about leaving, so the case ends here.
            EXPECT_EQ(AdvUtil::pendingScene(), nullptr);
            continue;
        }
        if (std::string(c.button) == "btn_replay") {
            EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 1u);
            // The new game is looked up only after the host has answered that the advertisement is
            // over.
            finishAdvertisement();
            ASSERT_NE(game(), nullptr);
            EXPECT_EQ(game()->section(), kTwoBlack);
        } else {
            EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 0u);
            // Going to the map starts a transition at once, without an advertisement; 0.6 s is
            // enough to finish it.
            EXPECT_TRUE(driver->director().isInTransition());
            driver->advance(0.6f);
            EXPECT_NE(runningLayer<SectionScene>("SectionScene"), nullptr);
        }
    }
}

// [SECTION] ChallengeEnd -----------------------------------------------------------------

TEST_F(ChallengeDialogsTest, TheEndDialogShowsWhatWasReachedAndStoresNothing) {
    playChallenge(kThreeGoals);
    const std::vector<engine::Ref<Challenge>> goals = {tracker(39, true), tracker(40, false),
                                                       tracker(41, true)};
    // Started before the dialog is created, because the failed level is reported during creation.
    MobClickCpp::startRecording();
    auto* dialog = add(ChallengeEnd::create(1.0f, kThreeGoals, true, Challenge::goalRows(goals)));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->name(), "ChallengeEnd");
    ASSERT_EQ(MobClickCpp::recorded().size(), 1u);
    EXPECT_EQ(MobClickCpp::recorded()[0].call, "failLevel");
    EXPECT_EQ(MobClickCpp::recorded()[0].name, sections().Getymeng(kThreeGoals));

    EXPECT_EQ(frameOf(below(dialog, "targe1")), "gou_1.png");
    const std::vector<engine::Node*> rows = goalRows(dialog);
    ASSERT_EQ(rows.size(), 3u);
    const char* ticks[] = {"gou_1.png", "gou_2.png", "gou_1.png"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(frameOf(rows[i]), ticks[i]);
        // Three rows go up in steps of 50: y is 209, 259 and 309.
        EXPECT_EQ(rows[i]->position(), (engine::Vec2{126, 209.0f + 50.0f * static_cast<float>(i)}));
    }
    engine::Armature* picture = armatureBelow(below(dialog, "image"), "trydonghua");
    ASSERT_NE(picture, nullptr);
    // With a delay of 1 s the picture must still wait at 0.9 s and play at 1.1 s.
    driver->advance(0.9f);
    EXPECT_FALSE(picture->animation().isPlaying());
    driver->advance(0.2f);
    EXPECT_TRUE(picture->animation().isPlaying());

    // With a single goal the main target moves to y 279, and a missed target gets the cross.
    auto* single =
        add(ChallengeEnd::create(1.0f, kTwoBlack, false, Challenge::goalRows({tracker(2, false)})));
    EXPECT_EQ(frameOf(below(single, "targe1")), "gou_2.png");
    EXPECT_FLOAT_EQ(below(single, "targe1")->position().y, 279);
    EXPECT_EQ(frameOf(goalRows(single).at(0)), "gou_2.png");
    // The first dialog was told that the target was reached, yet the level must not count as
    // passed and the number of challenges won stays 0.
    EXPECT_FALSE(levels().isLevelPassed(kThreeGoals));
    EXPECT_EQ(UserData::getInstance()->getChallengeNum(), 0);
}

// Shows that a retry is charged at the tap, before the advertisement ends, and that leaving for
// the map costs nothing.
TEST_F(ChallengeDialogsTest, TheEndDialogsRetryPaysBehindTheAdvertisementAndToMapFades) {
    const int price = sections().Getgold(kTwoBlack);
    struct Case {
        const char* what;
        int tickets;
        int gold;
        const char* button; // "" for the back key
        bool leaves;
        int ticketsAfter;
        int goldAfter;
    };
    // The price is 300. A ticket goes before gold, so the 900 stay untouched; exactly 300 is
    // enough and leaves 0; 299 is refused and stays as it was.
    const Case cases[] = {
        {"retry with a ticket", 1, 900, "btn_retry", true, 0, 900},
        {"retry with exactly the price", 0, price, "btn_retry", true, 0, 0},
        {"retry one gold short: the toast", 0, price - 1, "btn_retry", false, 0, price - 1},
        {"to map", 0, 50, "btn_tomap", true, 0, 50},
        {"the back key", 0, 50, "", true, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hostCalls.clear();
        playChallenge(kTwoBlack);
        setWallet(c.tickets, c.gold);
        // The goals here are the scene's own trackers, which it holds only because playChallenge
        // has accepted them.
        auto* dialog = add(ChallengeEnd::create(1.0f, kTwoBlack, false,
                                                Challenge::goalRows(game()->challenges())));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(textOf(at(dialog, "btn_retry/num")), std::to_string(price));
        EXPECT_EQ(at(dialog, "btn_retry/free")->isVisible(), c.tickets > 0);
        // Exactly one of the two marks shows: free while there is a ticket, the cost otherwise.
        EXPECT_EQ(at(dialog, "btn_retry/cost")->isVisible(), c.tickets == 0);
        // Goes past the 1 s delay given to create before any button is used.
        driver->advance(1.5f);
        if (*c.button == '\0') {
            dialog->key_back();
            driver->step();
        } else {
            tapPart(dialog, c.button);
            // A second charge would show in the ticket case: with the ticket gone, this tap would
            // take 300 of the 900 gold.
            tapPart(dialog, c.button);
        }
        EXPECT_EQ(UserData::getInstance()->getTicket(), c.ticketsAfter);
        EXPECT_EQ(Coin::getGold(), c.goldAfter);
        EXPECT_EQ(dialog->hasLeft(), c.leaves);
        if (!c.leaves) {
            EXPECT_EQ(toastOn(dialog->panel()), "Not enough gold!");
            continue;
        }
        if (std::string(c.button) == "btn_retry") {
            EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 1u);
            // The wallet was checked before this point, so the payment cannot depend on the
            // advertisement ending.
            finishAdvertisement();
            ASSERT_NE(game(), nullptr);
            EXPECT_EQ(game()->section(), kTwoBlack);
            // The level runs in a new scene, so the old dialog must be gone with the scene it was
            // on.
            EXPECT_EQ(dialogNamed<ChallengeEnd>("ChallengeEnd"), nullptr);
        } else {
            EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 0u);
            EXPECT_TRUE(driver->director().isInTransition());
            driver->advance(0.6f);
            EXPECT_NE(runningLayer<SectionScene>("SectionScene"), nullptr);
        }
    }
}

} // namespace
