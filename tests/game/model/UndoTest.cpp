/*
 * Plays short games and takes moves back, checking what an undo restores and what it leaves
 * changed. Score, layout, waste, stock, task markers and goal progress return, while coins earned
 * for collects stay and a draw's broken combo is not rebuilt. Moves come back newest first, so
 * each test depends on the order it played them in.
 */
#include "ModelFixture.h"

using namespace model_test;

namespace {

// 6 on the waste; 7 and 8 open in a row; 9 lies under 8.
CardGame runOfTwo(LevelRules r = rules()) {
    // The last 6 becomes the start card, which leaves three cards to draw.
    return game({card(7, Seven), card(8, Eight), card(9, Nine, Suit1, {8})},
                stock({Two, Jack, Jack, Six}), std::move(r));
}

} // namespace

TEST(UndoTest, TenCollectsInARowAndTheExactInverse) {
    std::vector<LayoutCard> layout;
    for (int i = 0; i < 10; ++i) {
        // Sevens and sixes alternate on the starting 6, so each card can be collected in turn.
        layout.push_back(card(i + 1, i % 2 == 0 ? Seven : Six));
    }
    // The king stays behind so that the tenth collect does not win the game; a won game refuses
    // undo.
    layout.push_back(card(99, King));
    CardGame g = game(layout, stock({Two, Six}));
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(g.collect(i).refused, Refusal::None);
    }
    // 100 + 150 + 200 + 300 + 400 + 600 + 800 + 1200 + 1600 + 2000 = 7350. The undo takes back
    // just the tenth step, 2000.
    EXPECT_EQ(g.score().score(), 7350);
    const UndoResult undo = g.undo();
    EXPECT_TRUE(undo.collect);
    EXPECT_EQ(undo.points, 2000);
    EXPECT_EQ(g.score().score(), 5350);
    EXPECT_EQ(g.score().combo(), 9);
}

TEST(UndoTest, CollectCollectDrawAndThreeUndosLeaveTheScoreWhereItWas) {
    CardGame g = runOfTwo();
    g.collect(at(g, 7));
    g.collect(at(g, 8));
    g.draw();
    ASSERT_EQ(g.score().score(), 250);
    const int coins = g.score().coins();
    // The undos take back the draw, then the 8 for 150 points, then the 7 for 100.
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(g.undo().refused, Refusal::None);
    }
    EXPECT_EQ(g.score().score(), 0);
    EXPECT_EQ(g.score().combo(), 0);
    EXPECT_EQ(g.score().coins(), coins) << "the coins paid for collects stay";
    EXPECT_EQ(g.wasteFace(), Six);
    EXPECT_TRUE(g.log().empty());

    // The same cards played again score exactly what they did the first time.
    g.collect(at(g, 7));
    g.collect(at(g, 8));
    EXPECT_EQ(g.score().score(), 250);
}

TEST(UndoTest, UndoingACollectClosesWhatItOpenedAndPutsTheCardBack) {
    CardGame g = runOfTwo();
    g.collect(at(g, 7));
    g.collect(at(g, 8));
    ASSERT_TRUE(faceUp(g, 9));
    const UndoResult undo = g.undo();
    EXPECT_EQ(undo.cardId, 8);
    // The 9 was opened only by removing the 8, so it must close when the 8 lies on it again.
    EXPECT_EQ(undo.closed, (std::vector<int>{9}));
    EXPECT_FALSE(faceUp(g, 9));
    EXPECT_TRUE(faceUp(g, 8));
    EXPECT_EQ(g.layout().remaining(), 2);
    EXPECT_EQ(g.wasteFace(), Seven);
}

TEST(UndoTest, UndoingADrawPutsTheCardBackAndRefillsTheTaskButNotTheCombo) {
    CardGame g = runOfTwo();
    g.collect(at(g, 7));
    g.collect(at(g, 8));
    ASSERT_EQ(g.task().suits().size(), 2u);
    const DrawResult draw = g.draw();
    EXPECT_EQ(draw.taskMarkersEmptied, 2);
    const UndoResult undo = g.undo();
    EXPECT_FALSE(undo.collect);
    EXPECT_EQ(undo.card.face, Jack);
    EXPECT_EQ(undo.taskSuitsRefilled.size(), 2u);
    EXPECT_EQ(g.task().suits().size(), 2u);
    // The draw ended the combo of two, and taking it back does not bring that combo back.
    EXPECT_EQ(g.score().combo(), 0);
    EXPECT_EQ(g.stock().size(), 3);
    EXPECT_EQ(g.stock().top().face, Jack);
    EXPECT_EQ(g.wasteFace(), Eight);
}

TEST(UndoTest, PricesRiseUpToTheFourthAndNeedSomethingToUndo) {
    CardGame g = runOfTwo();
    EXPECT_EQ(g.canUndo(), Refusal::NothingToUndo);
    const int expected[] = {10, 20, 40, 80, 80};
    // Each round draws one card and puts it back, so the stock never runs out. Only the undo count
    // moves on, and from the fourth undo the last price holds.
    for (const int price : expected) {
        g.draw();
        ASSERT_EQ(g.undoPrice(), price);
        const UndoResult undo = g.undo();
        EXPECT_EQ(undo.paid, price);
    }
    EXPECT_EQ(g.undoCount(), 5);

    LevelRules noPrices = rules();
    noPrices.undoPrices.clear();
    CardGame free = runOfTwo(noPrices);
    free.draw();
    EXPECT_EQ(free.canUndo(), Refusal::NoUndoPrice);
}

TEST(UndoTest, AHelpedDrawGoesBackWithItsNewRankAndADeadDrawLess) {
    // The face-up 2 cannot take a jack, so each draw is dead and the third reaches the threshold
    // of 3. The covered 9 does not count.
    CardGame g = game({card(1, Two), card(2, Nine, Suit1, {1})}, stock({Jack, Jack, Jack, Six}));
    g.draw();
    g.draw();
    const DrawResult helped = g.draw();
    ASSERT_TRUE(helped.helped);
    g.undo();
    EXPECT_EQ(g.stockHelp().deadDraws(), 2);
    EXPECT_EQ(g.stock().top().face, helped.card.face) << "the card keeps the help's rank";
}

TEST(UndoTest, ChallengeGoalsComeBackExactly) {
    LevelRules r = rules();
    r.challenge = true;
    r.goals = {ChallengeGoal(1, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, 100)};
    // Black 7, black 8, then a red 9 that breaks the run.
    CardGame g =
        game({card(7, Seven, Suit1), card(8, Eight, Suit3), card(9, Nine, Suit2), card(20, Two)},
             stock({Two, Six}), r);
    g.collect(0);
    g.collect(1);
    g.collect(2);
    ASSERT_EQ(g.goals().goals()[0].progress(), 0);
    // The red 9 had set progress from 2 to 0, so the old value must be remembered with the move;
    // it cannot be worked out from 0. The points go from 450 back to 250.
    g.undo();
    EXPECT_EQ(g.goals().goals()[0].progress(), 2) << "the broken run is whole again";
    EXPECT_EQ(g.score().score(), 250) << "a challenge level's undo takes the points back too";
}
