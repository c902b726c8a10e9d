/*
 * Checks where awarded cards enter the stock and when a drawn card is swapped for a playable one.
 * The stock part compares insertion places with a table. The help part runs one counter through
 * draws, undos and a collect, so its expectations depend on the calls before them.
 */
#include "ModelFixture.h"
#include "game/model/StockHelp.h"

using namespace model_test;

TEST(StockTest, AwardedCardsMixInNearTheBottom) {
    struct Case {
        const char* name;
        int size;
        int cards;
        std::vector<int> indices;
    };
    // Index 0 is the bottom. The places fit the smaller of 1, 3, 5 and the current size less 2,
    // but not below 0. For a stock of 2 the size grows 2, 3, 4, which gives 0, 1, 2.
    const Case cases[] = {
        {"a stock of 2 takes three at 0, then 1, then 2", 2, 3, {0, 1, 2}},
        {"a long stock takes them at 1, 3, 5", 10, 3, {1, 3, 5}},
        {"an empty stock takes the first at 0", 0, 2, {0, 0}},
        {"one card: below it", 1, 1, {0}},
        {"four cards: 1, then size - 2 = 3", 4, 2, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stock stock(std::vector<StockCard>(static_cast<std::size_t>(c.size), StockCard{Two}));
        const std::vector<StockCard> award(static_cast<std::size_t>(c.cards), StockCard{Wild});
        EXPECT_EQ(stock.insertAward(award), c.indices);
        EXPECT_EQ(stock.size(), c.size + c.cards);
        if (c.size >= 2) {
            EXPECT_EQ(stock.top().face, Two) << "never on top of two or more cards";
        }
    }
}

TEST(StockHelpTest, DeadDrawsAndTheHelpedRank) {
    StockHelp help(3);
    EXPECT_EQ(help.countDraw(false), 1);
    EXPECT_EQ(help.countDraw(false), 2);
    EXPECT_FALSE(help.applies(Nine, {Four}));
    EXPECT_EQ(help.countDraw(false), 3);
    EXPECT_TRUE(help.applies(Nine, {Four})) << "the third dead draw is helped";
    EXPECT_FALSE(help.applies(Five, {Four})) << "a card that offers a move stays";
    EXPECT_FALSE(help.applies(Wild, {Four}));
    help.undo();
    EXPECT_EQ(help.deadDraws(), 2);
    EXPECT_EQ(help.countDraw(true), 0) << "a draw past a playable card starts again";
    help.collected();
    help.undo();
    EXPECT_EQ(help.deadDraws(), 0) << "never below 0";

    // The roll picks among lower and upper neighbours of each face-up face, in order.
    EXPECT_EQ(StockHelp::helpedFace({Seven, Ace}, 0), Six);
    EXPECT_EQ(StockHelp::helpedFace({Seven, Ace}, 1), Eight);
    EXPECT_EQ(StockHelp::helpedFace({Seven, Ace}, 2), King);
    // The four choices are 6, 8, king and 2, as ranks wrap at the ace; roll 7 modulo 4 is 3, the
    // 2.
    EXPECT_EQ(StockHelp::helpedFace({Seven, Ace}, 7), Two);
    // With 13 ranks, 25 modulo 13 is 12, the last one.
    EXPECT_EQ(StockHelp::helpedFace({}, 25), King) << "any rank when nothing lies face up";
}
