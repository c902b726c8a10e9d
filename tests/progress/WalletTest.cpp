#include "ProgressFixture.h"
#include "progress/Coin.h"

#include <climits>

using WalletTest = ProgressTest;

TEST_F(WalletTest, NewPlayerStartsWithGoldAndRaisedDailyFlags) {
    UserData* user = UserData::getInstance();
    EXPECT_EQ(Coin::getGold(), 15000);
    EXPECT_EQ(user->getTicket(), 0);
    EXPECT_EQ(user->getWildPoker(), 0);
    EXPECT_TRUE(user->getFirstLoginToday());
    EXPECT_TRUE(user->getSignReward());
    EXPECT_EQ(user->getBonusReciveTime(), 0);
}

TEST_F(WalletTest, GoldIsSpentOnlyWhenTheBalanceSuffices) {
    EXPECT_FALSE(Coin::useGold(15001));
    EXPECT_EQ(Coin::getGold(), 15000);
    EXPECT_TRUE(Coin::useGold(15000));
    EXPECT_EQ(Coin::getGold(), 0);
    EXPECT_FALSE(Coin::useGold(1));
    EXPECT_TRUE(Coin::useGold(0));
}

TEST_F(WalletTest, AdditionsSaturateInsteadOfWrapping) {
    Coin::addGold(UINT32_MAX);
    EXPECT_EQ(Coin::getGold(), INT_MAX);
    EXPECT_TRUE(Coin::hasGold(INT_MAX));
    EXPECT_FALSE(Coin::hasGold(static_cast<std::uint32_t>(INT_MAX) + 1));

    UserData* user = UserData::getInstance();
    user->addTicket(INT_MAX);
    user->addTicket(5);
    EXPECT_EQ(user->getTicket(), INT_MAX);
    user->addWildPoker(UINT32_MAX);
    EXPECT_EQ(user->getWildPoker(), INT_MAX);
    user->setGameTimes(INT_MAX - 1);
    user->addGameTimes(3);
    EXPECT_EQ(user->getGameTimes(), INT_MAX);
}

TEST_F(WalletTest, TicketsAreUsedOnlyWhenHeld) {
    UserData* user = UserData::getInstance();
    user->useTicket(1);
    EXPECT_EQ(user->getTicket(), 0);
    user->addTicket(2);
    EXPECT_TRUE(user->hasTicket(2));
    EXPECT_FALSE(user->hasTicket(3));
    user->useTicket(3);
    EXPECT_EQ(user->getTicket(), 2);
    user->useTicket(1);
    EXPECT_EQ(user->getTicket(), 1);
}

TEST_F(WalletTest, TreasureListKeepsOrderWithoutDuplicates) {
    UserData* user = UserData::getInstance();
    user->setRewardedTreasure(3, true);
    user->setRewardedTreasure(7, true);
    user->setRewardedTreasure(3, true);
    EXPECT_EQ(stored("save_rewarded_treasure_list"), "3|7");
    user->setRewardedTreasure(3, false);
    EXPECT_EQ(stored("save_rewarded_treasure_list"), "7");
    EXPECT_FALSE(user->getRewardedTreasure(3));
    user->setRewardedTreasure(7, false);
    EXPECT_EQ(stored("save_rewarded_treasure_list"), "");
}

TEST_F(WalletTest, StoredTreasureTextWithAnEmptyPieceReadsAsZero) {
    engine::Settings::instance().setString("save_rewarded_treasure_list", "4||9");
    UserData* user = UserData::getInstance();
    user->readRewardedTreasureList();
    EXPECT_TRUE(user->getRewardedTreasure(4));
    EXPECT_TRUE(user->getRewardedTreasure(0));
    EXPECT_TRUE(user->getRewardedTreasure(9));
    EXPECT_FALSE(user->getRewardedTreasure(5));
}

TEST_F(WalletTest, ValuesSurviveReopeningTheStore) {
    Coin::useGold(500);
    UserData::getInstance()->addTicket(4);
    UserData::getInstance()->setFirstLoginToday(false);
    UserData::getInstance()->setRewardedTreasure(12, true);
    reopenStore();
    EXPECT_EQ(Coin::getGold(), 14500);
    EXPECT_EQ(UserData::getInstance()->getTicket(), 4);
    EXPECT_FALSE(UserData::getInstance()->getFirstLoginToday());
    EXPECT_TRUE(UserData::getInstance()->getSignReward());
    EXPECT_TRUE(UserData::getInstance()->getRewardedTreasure(12));
}
