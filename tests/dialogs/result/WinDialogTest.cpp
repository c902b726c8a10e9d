/*
 * Checks what a won level stores, pays and unlocks, how the dialog celebrates, and where Replay
 * and Next lead. Creating the dialog already stores the result, pays the gold and opens levels, so
 * tests prepare the stores first, call win() and check those effects at once. Only the counting
 * numbers, stars, bursts and scene changes need driver->advance(). Progress and wallet carry over
 * between the cases of a loop, so each case sets the values it depends on.
 */
#include "ResultFixture.h"
#include "dialogs/PassGold.h"
#include "engine/animation/Armature.h"
#include "engine/platform/Random.h"
#include "game/Poker.h"

#include <algorithm>
#include <vector>

namespace {

// Level 1: pass gold 100, price 0. Level 4: pass gold 170, price 100. Level 6: pass gold
// 140|230. Level 11 opens challenge 10001. Level 300 is the last normal level.
constexpr int kPassGoldOfLevel1 = 100;

// Best score and stars are kept separately, each as the higher of stored and new. Star gold is 100
// for each star above the stored count: 1 stored and 3 won pay 200.
struct ResultCase {
    const char* what;
    int storedBest;
    int storedStars;
    int score;
    int stars;
    int expectBest;
    int expectStars;
    int expectStarGold;
};

TEST_F(ResultTest, AWinRaisesTheStoredResultButNeverLowersItAndPaysOnlyNewStars) {
    const ResultCase cases[] = {
        {"a first win with three stars pays 300 star gold", 0, 0, 7000, 3, 7000, 3, 300},
        {"a higher score with fewer stars raises only the score", 5000, 3, 6000, 1, 6000, 3, 0},
        {"a lower score with more stars raises only the stars", 9000, 1, 3000, 3, 9000, 3, 200},
        {"a win with no stars keeps both", 4000, 2, 1500, 0, 4000, 2, 0},
        {"the same result again pays no star gold", 5000, 2, 5000, 2, 5000, 2, 0},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Index 0 holds the best score and index 1 the stars.
        levels().setLevelPlayData(1, 0, c.storedBest);
        levels().setLevelPlayData(1, 1, c.storedStars);
        // These counters keep growing from case to case, so they are read before the win and
        // compared by difference.
        const int completes = TaskData::getCompleteTimes();
        const int threeStars = TaskData::getThreeStarsTimes();
        setWallet(0, 1000);

        WinDialog* dialog = win(1, c.score, c.stars, 37);
        ASSERT_NE(dialog, nullptr);
        // Stored before the player can touch anything.
        EXPECT_EQ(levels().getLevelPlayData(1, 0), c.expectBest);
        EXPECT_EQ(levels().getLevelPlayData(1, 1), c.expectStars);
        // For the third case this is 1000 + 100 + 200 = 1300. The 37 collected in play is not part
        // of the sum, so the dialog must not pay it here.
        EXPECT_EQ(Coin::getGold(), 1000 + kPassGoldOfLevel1 + c.expectStarGold);
        EXPECT_EQ(TaskData::getCompleteTimes(), completes + 1);
        // Only the stars of this win count: the second case has 3 stars stored but wins with 1,
        // and the counter stays.
        EXPECT_EQ(TaskData::getThreeStarsTimes(), threeStars + (c.stars == 3 ? 1 : 0));
        ASSERT_EQ(MobClickCpp::recorded().size(), 1u);
        EXPECT_EQ(MobClickCpp::recorded()[0].call, "finishLevel");
        EXPECT_EQ(MobClickCpp::recorded()[0].name, "level_1");

        // The stored values survive a restart of the progress store.
        UserLevelData::destroyInstance();
        // Destroying the instance drops what it held in memory, so after init() the values can
        // only come from storage.
        UserLevelData::getInstance()->init();
        EXPECT_EQ(levels().getLevelPlayData(1, 0), c.expectBest);
        EXPECT_EQ(levels().getLevelPlayData(1, 1), c.expectStars);
    }
}

TEST_F(ResultTest, TheRewardNumbersCountUpHalfASecondAfterTheDelay) {
    // With 1 star stored, a win with 3 earns 2 new ones. "num3" therefore ends at 200 and "num4"
    // at the total, 2468 + 100 + 200 = 2768.
    levels().setLevelPlayData(1, 1, 1);
    WinDialog* dialog = win(1, 8000, 3, 2468, 1.5f);
    ASSERT_NE(dialog, nullptr);
    // The count is due at 1.5 + 0.5 = 2 s, and the two checks fall at 1.95 s and 2.05 s.
    driver->advance(1.95f);
    EXPECT_EQ(textOf(dialog, "num4"), "0");
    EXPECT_EQ(plays("sound/coin.mp3"), 0u);
    driver->advance(0.1f);
    EXPECT_EQ(plays("sound/coin.mp3"), 1u);
    driver->advance(5);
    EXPECT_EQ(textOf(dialog, "num1"), "2468");
    EXPECT_EQ(textOf(dialog, "num2"), "100");
    EXPECT_EQ(textOf(dialog, "num3"), "200");
    EXPECT_EQ(textOf(dialog, "num4"), "2768");
    // A stored star count that the win does not beat counts "num3" to 0.
    levels().setLevelPlayData(2, 1, 3);
    levels().setLevelUnlock(2, 0, 3, 0);
    // One star against three stored is a difference of -2, which must give 0 and not -200.
    WinDialog* again = win(2, 100, 1, 0);
    ASSERT_NE(again, nullptr);
    driver->advance(3);
    EXPECT_EQ(textOf(again, "num3"), "0");
    EXPECT_EQ(again->starGold(), 0);
}

// An empty chaptersAfter skips the check of the chapter list. A newChapter of 0 means that the win
// leaves the field as the loop reset it.
struct UnlockCase {
    const char* what;
    int level;
    int chaptersBefore; // chapters 1 to n unlocked
    std::vector<int> opened;
    std::vector<int> chaptersAfter;
    int newChapter;
};

TEST_F(ResultTest, AWinOpensTheNextLevelItsChallengeAndTheChapterGroupItCompletes) {
    const UnlockCase cases[] = {
        {"an ordinary win opens the next level", 5, 2, {6}, {1, 2}, 0},
        {"a win with unlocklevel opens its challenge too", 11, 2, {12, 10001}, {1, 2}, 0},
        {"winning 52 with chapter 3 locked opens chapters 3 and 4", 52, 2, {53}, {1, 2, 3, 4}, 3},
        {"winning 54 with chapter 3 open leaves newChapter alone", 54, 4, {55}, {1, 2, 3, 4}, 0},
        {"the last level opens nothing after it", 300, 14, {}, {}, 0},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int chapter = 1; chapter <= c.chaptersBefore; ++chapter) {
            // Chapters are only ever opened here, never locked again, so the order of the cases
            // matters. The case of level 52 needs chapter 3 still locked and must come before
            // those that start with 4 or 14 chapters.
            levels().setUnlockChapter(chapter, true);
        }
        levels().setLevelUnlock(c.level, 0, 0, 0);
        // The win of level 52 sets this to 3, which would otherwise still be there when the case
        // of level 54 expects 0.
        levels().newChapter = 0;
        ASSERT_NE(win(c.level, 3000, 1, 0), nullptr);
        for (int level : c.opened) {
            EXPECT_TRUE(levels().isLevelUnlock(level)) << level;
        }
        // A win opens one level ahead and no more: after level 5, level 6 is open and 7 stays
        // locked.
        EXPECT_FALSE(levels().isLevelUnlock(c.level + 2));
        if (!c.chaptersAfter.empty()) {
            EXPECT_EQ(levels().unlockChapterList(), c.chaptersAfter);
        }
        EXPECT_EQ(levels().newChapter, c.newChapter);
        EXPECT_TRUE(levels().isLevelPassed(c.level));
    }
}

TEST_F(ResultTest, PassGoldIsOneValueOrARandomAmountBetweenTwo) {
    // The bounds are inclusive and may be listed in either order. An empty list gives 0, a third
    // value is ignored and a negative amount becomes 0.
    struct Case {
        std::vector<std::int32_t> list;
        int low;
        int high;
    };
    const Case cases[] = {
        {{}, 0, 0},         {{100}, 100, 100},       {{50, 80}, 50, 80},
        {{80, 50}, 50, 80}, {{50, 80, 999}, 50, 80}, {{-40}, 0, 0},
    };
    const std::uint32_t seed = 20261223;
    engine::seedRandom(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (const Case& c : cases) {
        // The seen range starts inside out, low at the upper bound and high at the lower, so the
        // first draw already corrects it.
        int seenLow = c.high;
        int seenHigh = c.low;
        // Both ends must turn up among the draws. With 31 even chances from 50 to 80, 400 draws
        // miss a given end about twice in a million runs, and the fixed seed makes the outcome
        // repeatable.
        for (int draw = 0; draw < 400; ++draw) {
            const int gold = drawPassGold(c.list);
            ASSERT_GE(gold, c.low);
            ASSERT_LE(gold, c.high);
            seenLow = std::min(seenLow, gold);
            seenHigh = std::max(seenHigh, gold);
        }
        EXPECT_EQ(seenLow, c.low);
        EXPECT_EQ(seenHigh, c.high);
    }

    // The dialog pays and shows the amount it drew.
    setWallet(0, 0);
    // No stars means no star gold, so from an empty wallet the gold afterwards is exactly the pass
    // gold drawn.
    WinDialog* dialog = win(6, 3000, 0, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_GE(dialog->passGold(), 140);
    EXPECT_LE(dialog->passGold(), 230);
    EXPECT_EQ(Coin::getGold(), dialog->passGold());
    driver->advance(4);
    EXPECT_EQ(textOf(dialog, "num2"), std::to_string(dialog->passGold()));
}

// The cards of the bursts on the panel, in drawing order.
std::vector<Poker*> flyingCards(const WinDialog* dialog) {
    std::vector<Poker*> cards;
    // Only direct children of the panel are looked at, and their order is kept because the opacity
    // check depends on it.
    for (engine::Node* child : dialog->panel()->children()) {
        if (auto* card = dynamic_cast<Poker*>(child)) {
            cards.push_back(card);
        }
    }
    return cards;
}

TEST_F(ResultTest, EarnedStarsShineAndFlyInWithTheirSoundsAndTheCelebrationRuns) {
    // The delay is 1 s, so the bursts are due at 2 s and 3 s from here. The checks below fall at
    // 1.5, 2.05 and 3.5 s.
    WinDialog* dialog = win(1, 5000, 2, 0, 1);
    ASSERT_NE(dialog, nullptr);
    // The pictures are already chosen while the stars are hidden: "xingxing_1.png" for the two
    // earned, "xingxing_2.png" for the third.
    EXPECT_EQ(frameOf(dialog, "star1"), "xingxing_1.png");
    EXPECT_EQ(frameOf(dialog, "star2"), "xingxing_1.png");
    EXPECT_EQ(frameOf(dialog, "star3"), "xingxing_2.png");
    EXPECT_FALSE(visible(dialog, "star1"));
    driver->advance(1.5f);
    EXPECT_NE(dialog->childByName("jinbidiaoluo"), nullptr)
        << "the coin shower plays in the dialog";
    EXPECT_TRUE(flyingCards(dialog).empty());
    // The first burst comes 1 s after the delay: ten copies of one card in a fading trail.
    driver->advance(0.55f);
    const std::vector<Poker*> burst = flyingCards(dialog);
    ASSERT_EQ(burst.size(), 10u);
    for (Poker* card : burst) {
        EXPECT_EQ(card->getPokerFace(), burst[0]->getPokerFace());
        EXPECT_EQ(card->getPokerSuit(), burst[0]->getPokerSuit());
    }
    std::vector<int> opacities;
    for (Poker* card : burst) {
        opacities.push_back(card->front()->opacity());
    }
    // Drawn back to front: the faintest copy at the back, the full card in front.
    EXPECT_TRUE(std::is_sorted(opacities.begin(), opacities.end()));
    EXPECT_EQ(opacities.front(), 25);
    EXPECT_EQ(opacities.back(), 255);
    driver->advance(1.45f);
    // The star that was not earned also appears and comes to rest upright, but without a sound, as
    // the zero plays of "sound/win_star3.mp3" show.
    for (const char* star : {"star1", "star2", "star3"}) {
        engine::Node* node = part(dialog, star);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->isVisible()) << star;
        EXPECT_FLOAT_EQ(node->rotation(), 0) << star;
    }
    EXPECT_FLOAT_EQ(part(dialog, "star2")->position().y, 776);
    EXPECT_EQ(plays("sound/win_star1.mp3"), 1u);
    EXPECT_EQ(plays("sound/win_star2.mp3"), 1u);
    EXPECT_EQ(plays("sound/win_star3.mp3"), 0u);

    // 2.5 s after the delay: bursts of ten cards at 1 and 2 s, both still flying.
    std::size_t fireworks = 0;
    for (engine::Node* child : dialog->panel()->children()) {
        auto* armature = dynamic_cast<engine::Armature*>(child);
        fireworks += armature != nullptr && armature->name() == "yanhuabaozha" ? 1 : 0;
    }
    const std::vector<Poker*> cards = flyingCards(dialog);
    EXPECT_EQ(cards.size(), 20u);
    // A second after its launch a trail rises above the panel's content.
    EXPECT_EQ(std::count_if(cards.begin(), cards.end(),
                            [](const Poker* card) { return card->localZOrder() == 101; }),
              10);
    EXPECT_GE(fireworks, 1u);
    EXPECT_NE(part(dialog, "fantisticdonghua"), nullptr);
}

// The win pays before Replay is charged. With a ticket 500 + 170 + 100 stays at 770, and without
// one 0 + 270 - 100 leaves 170.
struct ReplayCase {
    const char* what;
    int tickets;
    int gold;
    bool broke; // the player spends all gold before Replay
    bool starts;
    int ticketsAfter;
    int goldAfter; // after the win paid 170 pass gold and 100 star gold
};

TEST_F(ResultTest, ReplayPaysATicketFirstThenGoldAndOnlyOnce) {
    const ReplayCase cases[] = {
        {"a ticket pays though gold would", 2, 500, false, true, 1, 770},
        {"gold pays the price of 100", 0, 0, false, true, 0, 170},
        {"neither shows the toast and spends nothing", 0, 0, true, false, 0, 0},
    };
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.what);
        hostCalls.clear();
        // Clears the scene that a started replay of the previous case left pending. The last case
        // expects none.
        AdvUtil::pushScene(nullptr);
        setWallet(c.tickets, c.gold);
        WinDialog* dialog = win(4, 3000, 1, 0);
        ASSERT_NE(dialog, nullptr);
        if (c.broke) {
            // The gold can only be spent after the win, since the win itself brings 270 and would
            // cover the price of 100.
            ASSERT_TRUE(Coin::useGold(static_cast<std::uint32_t>(Coin::getGold())));
        }
        EXPECT_EQ(visible(dialog, "btn_replay/free"), c.tickets > 0);
        EXPECT_EQ(visible(dialog, "btn_replay/num"), c.tickets == 0);
        EXPECT_EQ(textOf(dialog, "btn_replay/num"), "100");
        driver->advance(1);
        EXPECT_TRUE(winSoundPlaying());

        // A second charge would show in the numbers: the first case would end with 0 tickets
        // instead of 1, the second with 70 gold instead of 170.
        tap(dialog, "btn_replay");
        tap(dialog, "btn_replay");
        // The tap silences the win sound even when the replay cannot be paid.
        EXPECT_FALSE(winSoundPlaying());
        EXPECT_EQ(UserData::getInstance()->getTicket(), c.ticketsAfter);
        EXPECT_EQ(Coin::getGold(), c.goldAfter);
        EXPECT_EQ(hostCallCount("_showEnterfullAdv"), c.starts ? 1u : 0u);
        EXPECT_EQ(toastShown(dialog), !c.starts);
        // The new game is built and paid for but waits as the pending scene behind the
        // advertisement, so it is looked for here and not in the running scene.
        engine::Scene* pending = AdvUtil::pendingScene();
        if (c.starts) {
            ASSERT_NE(pending, nullptr);
            auto* game = dynamic_cast<GameScene*>(pending->childByName("GameScene"));
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->section(), 4);
        } else {
            EXPECT_EQ(pending, nullptr);
            EXPECT_EQ(driver->runningScene()->childByName("WinDialog"), dialog);
        }
    }
}

TEST_F(ResultTest, NextGoesToANewMapAndNamesTheFollowingLevelWhenThereIsOne) {
    for (const auto& [level, next] : {std::pair{5, 6}, std::pair{300, 0}}) {
        SCOPED_TRACE(level);
        // The first case leaves 6 here, and the last level must be seen to leave 0.
        levels().nextSection = 0;
        for (int chapter = 1; chapter <= 14; ++chapter) {
            levels().setUnlockChapter(chapter, true);
        }
        levels().setLevelUnlock(level, 0, 0, 0);
        WinDialog* dialog = win(level, 3000, 1, 0);
        ASSERT_NE(dialog, nullptr);
        driver->advance(1);
        // Only host calls made from the tap onwards should count below.
        hostCalls.clear();
        tap(dialog, "btn_next");
        tap(dialog, "btn_next");
        EXPECT_EQ(levels().nextSection, next);
        EXPECT_FALSE(winSoundPlaying());
        EXPECT_TRUE(driver->director().isInTransition());
        driver->advance(0.6f);
        EXPECT_TRUE(runningSceneHas("SectionScene"));
        EXPECT_FALSE(driver->director().isInTransition());
        EXPECT_EQ(hostCallCount("_showEnterfullAdv"), 0u);
    }
}

} // namespace
