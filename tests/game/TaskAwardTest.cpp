#include "game/TaskAward.h"

#include <gtest/gtest.h>

TEST(TaskAwardTest, TheAwardOfEachKindDoubledForOneColour) {
    struct Case {
        int type;
        int number;
        bool oneColour;
        TaskAward::Kind kind;
        int amount;
    };
    // A level paying 140 task coins.
    const Case cases[] = {
        {1, 0, false, TaskAward::Kind::Coins, 140},    {1, 5, true, TaskAward::Kind::Coins, 280},
        {2, 2, false, TaskAward::Kind::StockCards, 2}, {2, 2, true, TaskAward::Kind::StockCards, 4},
        {3, 1, false, TaskAward::Kind::WildCards, 1},  {3, 1, true, TaskAward::Kind::WildCards, 2},
        {2, -3, true, TaskAward::Kind::StockCards, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " one colour " << c.oneColour);
        const auto award = TaskAward::forTask(c.type, c.number, 140, c.oneColour);
        ASSERT_TRUE(award.has_value());
        EXPECT_EQ(award->kind, c.kind);
        EXPECT_EQ(award->amount, c.amount);
    }
    EXPECT_FALSE(TaskAward::forTask(0, 1, 140, false).has_value()) << "no such award type";
    EXPECT_FALSE(TaskAward::forTask(4, 1, 140, false).has_value());
}

TEST(TaskAwardTest, NewCardsGoIntoTheLowerStockAndTheTopCardStaysOnTop) {
    struct Case {
        int j;
        int size;
        int index;
    };
    const Case cases[] = {
        // A stock of 2 receiving 3 cards: 0, then 1, then 2 (size - 2 of the growing list).
        {1, 2, 0},
        {2, 3, 1},
        {3, 4, 2},
        // A long stock: every other place from the bottom.
        {1, 19, 1},
        {2, 20, 3},
        {3, 21, 5},
        // One card: below it. No card: the new card is the top.
        {1, 1, 0},
        {1, 0, 0},
        {2, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskAward::stockIndex(c.j, c.size), c.index) << c.j << " into " << c.size;
        if (c.size > 0) {
            EXPECT_LT(TaskAward::stockIndex(c.j, c.size), c.size) << "never above the top card";
        }
    }
}
