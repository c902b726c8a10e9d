/*
 * Plays whole games on the card-game model without a scene, from the start card to the win or the
 * end. A test builds a started game from layout cards and a stock, makes moves, and checks both
 * the result a move returns and the state it leaves in the waste, stock, score and log. The last
 * card in a stock list is the top one, so it becomes the start card. A move that is not allowed
 * comes back with a Refusal value, which the can... queries report without making the move.
 */
#include "ModelFixture.h"

#include <algorithm>

using namespace model_test;

TEST(CardGameTest, StartOpensTheFreeCardsAndDrawsTheStartCardUnlogged) {
    // Card 2 lies under card 1 and so stays face down. The six on top of the stock becomes the
    // start card, which leaves two of the three stock cards.
    CardGame g = game({card(1, Seven), card(2, Nine, Suit1, {1})}, stock({Two, Three, Six}));
    EXPECT_TRUE(g.started());
    EXPECT_TRUE(faceUp(g, 1));
    EXPECT_FALSE(faceUp(g, 2));
    EXPECT_EQ(g.wasteFace(), Six);
    EXPECT_EQ(g.stock().size(), 2);
    EXPECT_TRUE(g.log().empty()) << "the start card cannot be undone";
    EXPECT_FALSE(g.undoShown());
}

TEST(CardGameTest, TheMoveRule) {
    struct Case {
        const char* name;
        int card;
        int waste;
        Refusal refused;
    };
    const Case cases[] = {
        {"an ace onto a king", Ace, King, Refusal::None},
        {"a king onto an ace", King, Ace, Refusal::None},
        {"one lower", Four, Five, Refusal::None},
        {"equal ranks shake", Five, Five, Refusal::NotPlayable},
        {"two apart shake", Seven, Five, Refusal::NotPlayable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two is there so that collecting card 1 does not clear the layout and win the game.
        // One card remains after a collect, two after a refusal.
        CardGame g = game({card(1, c.card), card(2, Two)}, stock({Two, c.waste}));
        const CollectResult result = g.collect(at(g, 1));
        EXPECT_EQ(result.refused, c.refused);
        EXPECT_EQ(g.layout().remaining(), c.refused == Refusal::None ? 1 : 2);
    }

    CardGame g = game({card(1, Seven), card(2, Eight, Suit1, {1})}, stock({Two, Six}));
    // An eight does not go onto a six either, so this also fixes the order of the checks: face
    // down is reported before not playable.
    EXPECT_EQ(g.collect(at(g, 2)).refused, Refusal::FaceDown);
    EXPECT_EQ(g.collect(99).refused, Refusal::NotInLayout);
    ASSERT_EQ(g.collect(at(g, 1)).refused, Refusal::None);
    EXPECT_EQ(g.collect(at(g, 1)).refused, Refusal::NotInLayout) << "collected already";
}

TEST(CardGameTest, ACollectScoresPaysUncoversAndGoesOntoTheWaste) {
    // Collecting 7 when 2 lies under 7 and 9, and 3 under 7 alone: 3 opens, 2 keeps 9.
    CardGame g = game(
        {card(2, Five, Suit1, {7, 9}), card(3, Eight, Suit1, {7}), card(7, Seven), card(9, King)},
        stock({Two, Six}));
    // Card 2 loses one of its two covers and stays closed, while card 3 loses its sole cover. Both
    // are in lostCover, but just 3 is in opened.
    const CollectResult result = g.collect(at(g, 7));
    ASSERT_EQ(result.refused, Refusal::None);
    EXPECT_EQ(result.cardId, 7);
    EXPECT_EQ(result.lostCover, (std::vector<int>{2, 3}));
    EXPECT_EQ(result.opened, (std::vector<int>{3}));
    EXPECT_EQ(result.points, 100);
    EXPECT_EQ(result.coins, 2);
    // The store part carries the gold to be paid out. Without a task award it equals the coins of
    // the collect.
    EXPECT_EQ(result.store.gold, 2);
    EXPECT_EQ(g.wasteFace(), Seven);
    EXPECT_EQ(g.log().size(), 1);

    // The eight goes onto the seven just collected, as the second of the run: the points rise from
    // 100 to 150 and the coins are 2 * 2 = 4. The totals add up to 250 points and 6 coins.
    const CollectResult second = g.collect(at(g, 3));
    EXPECT_EQ(second.points, 150);
    EXPECT_EQ(second.coins, 4) << "coins per collect times the combo";
    EXPECT_EQ(g.score().score(), 250);
    EXPECT_EQ(g.score().coins(), 6);
}

TEST(CardGameTest, DrawsEndTheRunAndNothingIsDrawnOntoAWildCard) {
    // Read from the top, the stock gives the six as start card, then the four, the wild card and
    // the jack.
    CardGame g = game({card(1, Seven), card(2, Two)}, stock({Jack, Wild, Four, Six}));
    g.collect(at(g, 1));
    const DrawResult draw = g.draw();
    ASSERT_EQ(draw.refused, Refusal::None);
    EXPECT_TRUE(draw.logged);
    EXPECT_EQ(draw.card.face, Four);
    EXPECT_EQ(g.score().combo(), 0);
    EXPECT_EQ(g.score().score(), 100) << "the points stay";

    EXPECT_EQ(g.draw().card.face, Wild);
    // While a wild card lies on the waste, drawing, placing another one and undoing are all
    // refused. A collect is the way on, and it puts a ranked card on top again.
    EXPECT_EQ(g.draw().refused, Refusal::WildOnWaste);
    EXPECT_EQ(g.canPlaceWild(), Refusal::WildOnWaste);
    EXPECT_EQ(g.canUndo(), Refusal::WildOnWaste);
    EXPECT_EQ(g.collect(at(g, 2)).refused, Refusal::None) << "anything goes onto a wild card";
    // The jack is still there: the refused draw took nothing from the stock.
    EXPECT_EQ(g.stock().size(), 1);
}

TEST(CardGameTest, AWildCardPlacedOnTheWasteTakesAnyCardAndIsNotLogged) {
    CardGame g = game({card(1, Queen), card(2, Three)}, stock({Two, Six}));
    ASSERT_EQ(g.canPlaceWild(), Refusal::None);
    // The wild card does not come from the stock, and the log stays empty, so placing it leaves no
    // move to undo. The store part reports that one was used.
    const WildResult wild = g.placeWild();
    EXPECT_EQ(wild.refused, Refusal::None);
    EXPECT_TRUE(wild.store.usedWildCard);
    EXPECT_EQ(g.wasteFace(), Wild);
    EXPECT_TRUE(g.log().empty());
    EXPECT_EQ(g.placeWild().refused, Refusal::WildOnWaste) << "one wild card at a time";
    // A queen does not go onto the six that lay there before, so it is the wild card that lets
    // this collect through.
    ASSERT_EQ(g.collect(at(g, 1)).refused, Refusal::None);
    EXPECT_EQ(g.wasteFace(), Queen);
}

TEST(CardGameTest, TheStockHelpTurnsTheThirdDeadDrawIntoAPlayableRank) {
    // Nothing plays on the start card 6 or on the jacks drawn; the threshold is 3.
    CardGame g = game({card(1, Two), card(2, Nine, Suit1, {1})}, stock({Jack, Jack, Jack, Six}, 1));
    // The count starts with the first draw. The start card six offers no move either, yet it is
    // not counted, so the two jacks bring it to 1 and 2.
    for (int draw = 1; draw <= 2; ++draw) {
        const DrawResult result = g.draw();
        EXPECT_EQ(result.deadDraws, draw);
        EXPECT_FALSE(result.helped);
        EXPECT_EQ(result.card.face, Jack);
    }
    // The third jack is replaced before it reaches the waste. The neighbours of the face-up two
    // are ace and three, in that order, and roll 1 picks the second. The nine is still covered and
    // adds no ranks.
    const DrawResult helped = g.draw();
    EXPECT_EQ(helped.deadDraws, 3);
    EXPECT_TRUE(helped.helped);
    EXPECT_EQ(helped.card.face, Three) << "roll 1: the upper neighbour of the face-up 2";
    EXPECT_EQ(helped.card.suit, Suit4);
    EXPECT_EQ(g.wasteFace(), Three);
}

TEST(CardGameTest, ADrawPastAPlayableCardIsAMissAndRestartsTheDeadDraws) {
    CardGame g = game({card(1, Five), card(2, Ten)}, stock({Jack, Jack, Jack, Six}));
    const DrawResult draw = g.draw();
    // A miss is judged by the waste before the draw: the five would have gone onto the six. The
    // ten is not listed, although it goes onto the jack just drawn.
    EXPECT_EQ(draw.missed, (std::vector<int>{1}));
    EXPECT_EQ(draw.deadDraws, 0);
}

TEST(CardGameTest, AnEmptyStockOffersItsButtonsOutsideTheFirstTwoLevels) {
    struct Case {
        int section;
        bool levelThree;
        bool buttons;
    };
    // In levels 1 and 2 the buttons depend on level three being unlocked. Level 5 shows them even
    // with that flag off.
    const Case cases[] = {{1, false, false}, {2, false, false}, {1, true, true}, {5, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        LevelRules r = rules();
        r.section = c.section;
        r.levelThreeUnlocked = c.levelThree;
        CardGame g = game({card(1, Two)}, stock({Jack, Six}), r);
        EXPECT_EQ(g.canEnd(), Refusal::StockNotEmpty);
        EXPECT_EQ(g.canAddExtraStock(), Refusal::StockNotEmpty);
        // The draw that takes the last card already reports the stock as out; the next one is
        // refused.
        const DrawResult last = g.draw();
        EXPECT_TRUE(last.stockOut);
        EXPECT_EQ(last.stockOutButtons, c.buttons);
        EXPECT_EQ(g.draw().refused, Refusal::StockEmpty);
    }
}

TEST(CardGameTest, ExtraCardsRefillAnEmptyStockWithFiveNewCards) {
    // The start card is the whole stock, so the stock is empty at once and extra cards are allowed
    // without a draw.
    CardGame g = game({card(1, Two)}, stock({Six}));
    ASSERT_EQ(g.canAddExtraStock(), Refusal::None);
    const ExtraStockResult extra = g.addExtraStock();
    EXPECT_EQ(extra.cards.size(), 5u);
    EXPECT_TRUE(extra.store.boughtExtraStock);
    EXPECT_EQ(g.stock().size(), 5);
    // The new cards have ordinary ranks; none of them is wild.
    for (const StockCard& c : extra.cards) {
        EXPECT_TRUE(isRankFace(c.face));
    }
}

TEST(CardGameTest, EndingTheGameWaitsForAnEmptyStock) {
    CardGame g = game({card(1, Two)}, stock({Jack, Six}));
    // end() makes the same check as canEnd(), and a refusal leaves the game running, so the draw
    // after it still works.
    EXPECT_EQ(g.end().refused, Refusal::StockNotEmpty);
    g.draw();
    const EndResult end = g.end();
    EXPECT_EQ(end.refused, Refusal::None);
    // An ended game with a card left in the layout is over but not won, and later collects are
    // refused.
    EXPECT_TRUE(g.over());
    EXPECT_FALSE(g.won());
    EXPECT_EQ(g.collect(0).refused, Refusal::GameOver);
}

TEST(CardGameTest, TheTaskPaysOnTheFifthCardAndAwardedCardsGoIntoTheStock) {
    // A run of seven: 6 on the waste, then 7 8 9 10 J Q K.
    std::vector<LayoutCard> run;
    // The ids equal the faces, so at() can be called with a face. The suits alternate between
    // black and red, which keeps the run from being of one colour.
    for (int face = Seven; face <= King; ++face) {
        run.push_back(card(face, face, face % 2 == 0 ? Suit2 : Suit1));
    }
    SCOPED_TRACE("row 1: coins after five, one colour or not");
    CardGame coins = game(run, stock({Two, Two, Six}));
    // Markers count from 0, so the seven fills marker 0 and the jack marker 4. The ten is the
    // fourth collect in a row and reports a combo of four; the jack is the fifth and brings the
    // award, whose 300 coins are added to the gold of that collect.
    for (int face = Seven; face <= Jack; ++face) {
        const CollectResult r = coins.collect(at(coins, face));
        EXPECT_EQ(r.task.marker, face - Seven);
        if (face == Ten) {
            EXPECT_EQ(r.store.combosOfFour, 1);
        }
        if (face == Jack) {
            ASSERT_TRUE(r.taskAward.has_value());
            EXPECT_EQ(r.taskAward->award.coins, 300);
            EXPECT_EQ(r.store.gold, r.coins + 300);
        }
    }
    // Paying the award clears the counted suits, so the task can start over.
    EXPECT_TRUE(coins.task().suits().empty());

    SCOPED_TRACE("row 2: two stock cards after six, mixed in near the bottom");
    CardGame cards = game(run, stock({Two, Two, Two, Six}), rules(), 1);
    CollectResult sixth;
    for (int face = Seven; face <= Queen; ++face) {
        sixth = cards.collect(at(cards, face));
    }
    ASSERT_TRUE(sixth.taskAward.has_value());
    EXPECT_EQ(sixth.taskAward->cards.size(), 2u);
    // Three cards are left after the start card. The first new card goes in at 1, which makes
    // four, and the second at 2, which makes five. The old top card stays on top.
    EXPECT_EQ(sixth.taskAward->indices, (std::vector<int>{1, 2}));
    EXPECT_EQ(cards.stock().size(), 5);

    SCOPED_TRACE("row 3: a wild card after seven, face up in the stock");
    CardGame wild = game(run, stock({Two, Two, Two, Six}), rules(), 2);
    CollectResult seventh;
    for (int face = Seven; face <= King; ++face) {
        seventh = wild.collect(at(wild, face));
    }
    // The king is both the seventh card of the task and the last of the layout, so one result must
    // carry the award and the win together.
    ASSERT_TRUE(seventh.taskAward.has_value());
    ASSERT_EQ(seventh.taskAward->cards.size(), 1u);
    EXPECT_TRUE(seventh.taskAward->cards[0].wild());
    EXPECT_TRUE(seventh.win.has_value()) << "the last card also won the game";
}

TEST(CardGameTest, LockedEarlyLevelsLeaveTheTaskAndTheUndoOut) {
    LevelRules r = rules();
    r.levelThreeUnlocked = false;
    CardGame g = game({card(1, Seven), card(2, Eight)}, stock({Two, Six}), r);
    // The seven is a valid collect and is made, but the task does not count it while level three
    // is locked.
    EXPECT_FALSE(g.collect(at(g, 1)).task.counted);
    EXPECT_FALSE(g.undoShown());
    EXPECT_EQ(g.canUndo(), Refusal::None) << "the scene's free tutorial undo still works";
}
