/*
 * Wins games by collecting the last layout card and checks the outcome handed back with that
 * collect. Stock cards left over add points and coins, and the final score sets the stars. A
 * challenge level leaves the stock points out and reports separately whether its goals were met.
 */
#include "ModelFixture.h"

using namespace model_test;

TEST(WinTest, TheStockCardsLeftPayAndScoreFromTheTop) {
    CardGame g = game({card(1, Seven)}, stock({Wild, Two, Three, Six}));
    const CollectResult last = g.collect(0);
    ASSERT_TRUE(last.win.has_value());
    const WinOutcome& win = *last.win;
    ASSERT_EQ(win.left.size(), 3u);
    EXPECT_EQ(win.left[0].card.face, Three);
    EXPECT_EQ(win.left[0].coins, 10);
    EXPECT_EQ(win.left[1].coins, 20);
    // Coins rise by 10 with each place from the top: the wild card is third, so 30 doubled is 60.
    EXPECT_EQ(win.left[2].coins, 60) << "a wild card left pays twice its place";
    EXPECT_EQ(win.left[2].points, 1500);
    EXPECT_EQ(win.score, 100);
    EXPECT_EQ(win.finalScore, 100 + 500 + 1000 + 1500);
    // The final 3100 lies between the thresholds 2000 and 4000.
    EXPECT_EQ(win.stars, 2);
    EXPECT_EQ(win.coins, 2 + 10 + 20 + 60);
    EXPECT_EQ(last.store.gold, 2 + 90);
    EXPECT_TRUE(g.won());
    EXPECT_EQ(g.draw().refused, Refusal::GameOver);
    EXPECT_EQ(g.canUndo(), Refusal::GameOver);
}

TEST(WinTest, StarsAtTheThresholdsAndAChallengeWonOnlyWithEveryGoal) {
    struct Case {
        int stockLeft;
        int stars;
    };
    // One collect (100) plus the stock left: 0 -> 100, 1 -> 600, 2 -> 1600, 4 -> 5100.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stockLeft);
        std::vector<StockCard> cards(static_cast<std::size_t>(c.stockLeft), StockCard{Two});
        cards.push_back(StockCard{Six});
        CardGame g = game({card(1, Seven)}, cards);
        EXPECT_EQ(g.collect(0).win->stars, c.stars);
    }

    LevelRules r = rules();
    r.challenge = true;
    r.goals = {ChallengeGoal(4, {{Eight, 0, 0}}, 120), ChallengeGoal(5, {{0, 0, 2}}, 80)};
    CardGame g = game({card(1, Seven, Suit2)}, stock({Two, Six}), r);
    const WinOutcome win = *g.collect(0).win;
    EXPECT_TRUE(win.challenge);
    EXPECT_FALSE(win.goalsMet) << "the 8 never came";
    // The sum of both goals, 120 + 80, is reported even though only the red one was met.
    EXPECT_EQ(win.goalAward, 200);
    EXPECT_EQ(win.finalScore, win.score) << "no stock points on a challenge level";
    EXPECT_EQ(win.stars, 0);
}
