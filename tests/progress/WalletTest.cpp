/*
 * Checks the player's balances, daily flags and list of rewarded treasures, which Coin and
 * UserData keep in the settings. Spending more than is held changes nothing, and additions stop at
 * INT_MAX. Counters and flags are read from the store on each call, so a value written there
 * directly is seen at once. The treasure list is different: readRewardedTreasureList loads it from
 * its text, and each change writes the text back.
 */
#include "ProgressFixture.h"
#include "progress/Coin.h"

#include <climits>
#include <functional>

using WalletTest = ProgressTest;

TEST_F(WalletTest, NewPlayerStartsWithGoldAndRaisedDailyFlags) {
    UserData* user = UserData::getInstance();
    EXPECT_EQ(Coin::getGold(), 15000);
    EXPECT_EQ(user->getTicket(), 0);
    EXPECT_EQ(user->getWildPoker(), 0);
    // Both flags read as true while nothing is stored, so a new player is treated as arriving for
    // the first time today with the sign-in reward raised.
    EXPECT_TRUE(user->getFirstLoginToday());
    EXPECT_TRUE(user->getSignReward());
    EXPECT_EQ(user->getBonusReciveTime(), 0);
}

// The keys are the save format of players' devices: each operation must read and write its
// own key with its own type (the two daily flags under the names that do not match them).
TEST_F(WalletTest, EveryCounterLivesUnderItsOwnKey) {
    UserData* user = UserData::getInstance();
    struct Case {
        const char* key;
        bool flag; // stored as a bool, else as an int
        int fresh; // what a new player reads
        // These are std::function and not plain pointers because most of the lambdas capture user.
        std::function<void()> change;
        int changed; // the stored value after change
        std::function<int()> read;
    };
    // Each change moves the value away from the fresh one, such as 15000 to 14900 for gold. Note
    // the crossed names: save_sign_reward holds the first login flag and save_signin_reward holds
    // the sign-in reward. Swapping them would misread existing saves.
    const Case cases[] = {
        {"Coin_Save", false, 15000, [] { Coin::useGold(100); }, 14900,
         [] { return Coin::getGold(); }},
        {"save_ticket", false, 0, [user] { user->addTicket(3); }, 3,
         [user] { return user->getTicket(); }},
        {"save_wildpoker", false, 0, [user] { user->addWildPoker(2); }, 2,
         [user] { return user->getWildPoker(); }},
        {"save_reduce_time", false, 0, [user] { user->setReduceTime(1767225600); }, 1767225600,
         [user] { return user->getReduceTime(); }},
        {"save_bonus_recive_time", false, 0, [user] { user->setBonusReciveTime(1767229200); },
         1767229200, [user] { return user->getBonusReciveTime(); }},
        {"save_challenge_num", false, 0, [user] { user->addChallengeNum(4); }, 4,
         [user] { return user->getChallengeNum(); }},
        {"save_game_times", false, 0, [user] { user->addGameTimes(6); }, 6,
         [user] { return user->getGameTimes(); }},
        {"save_sign_reward", true, 1, [user] { user->setFirstLoginToday(false); }, 0,
         [user] { return int{user->getFirstLoginToday()}; }},
        {"save_signin_reward", true, 1, [user] { user->setSignReward(false); }, 0,
         [user] { return int{user->getSignReward()}; }},
    };
    engine::Settings& store = engine::Settings::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(), c.fresh);
        c.change();
        if (c.flag) {
            // The change stores false and the default is true, so a value written under another
            // key, or not at all, fails here. The -1 in the other branch does the same for the
            // counters.
            EXPECT_EQ(store.getBool(c.key, true), c.changed != 0);
            ASSERT_TRUE(store.setBool(c.key, true));
            EXPECT_EQ(c.read(), 1) << "the getter reads the key written by another run";
        } else {
            EXPECT_EQ(store.getInt(c.key, -1), c.changed);
            // 77 matches none of the fresh or changed values, so the getter can only have it from
            // this key.
            ASSERT_TRUE(store.setInt(c.key, 77));
            EXPECT_EQ(c.read(), 77) << "the getter reads the key written by another run";
        }
    }
}

TEST_F(WalletTest, GoldIsSpentOnlyWhenTheBalanceSuffices) {
    // One coin more than the balance is refused as a whole, with no partial payment. At the end of
    // the test, spending 0 succeeds even with an empty balance.
    EXPECT_FALSE(Coin::useGold(15001));
    EXPECT_EQ(Coin::getGold(), 15000);
    EXPECT_TRUE(Coin::useGold(15000));
    EXPECT_EQ(Coin::getGold(), 0);
    EXPECT_FALSE(Coin::useGold(1));
    EXPECT_TRUE(Coin::useGold(0));
}

TEST_F(WalletTest, AdditionsSaturateInsteadOfWrapping) {
    // In 32 bits, 15000 plus UINT32_MAX would wrap round to 14999, so the sum has to be limited to
    // INT_MAX.
    Coin::addGold(UINT32_MAX);
    EXPECT_EQ(Coin::getGold(), INT_MAX);
    EXPECT_TRUE(Coin::hasGold(INT_MAX));
    // As a signed int this amount would be negative and look affordable, so it must be compared
    // without that conversion.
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
    // Asking for 3 with 2 held takes none, and the balance does not drop to 0.
    user->useTicket(3);
    EXPECT_EQ(user->getTicket(), 2);
    user->useTicket(1);
    EXPECT_EQ(user->getTicket(), 1);
}

TEST_F(WalletTest, TreasureListKeepsOrderWithoutDuplicates) {
    UserData* user = UserData::getInstance();
    user->setRewardedTreasure(3, true);
    user->setRewardedTreasure(7, true);
    // Marking 3 again neither adds a second entry nor moves it behind 7.
    user->setRewardedTreasure(3, true);
    EXPECT_EQ(stored("save_rewarded_treasure_list"), "3|7");
    user->setRewardedTreasure(3, false);
    EXPECT_EQ(stored("save_rewarded_treasure_list"), "7");
    EXPECT_FALSE(user->getRewardedTreasure(3));
    user->setRewardedTreasure(7, false);
    EXPECT_EQ(stored("save_rewarded_treasure_list"), "");
}

TEST_F(WalletTest, StoredTreasureTextWithAnEmptyPieceReadsAsZero) {
    // The empty piece between the bars becomes the number 0, so treasure 0 counts as rewarded.
    // Level records treat an empty piece differently and skip it.
    engine::Settings::instance().setString("save_rewarded_treasure_list", "4||9");
    UserData* user = UserData::getInstance();
    // The list is held in memory, so text written straight into the store takes effect only after
    // this call.
    user->readRewardedTreasureList();
    EXPECT_TRUE(user->getRewardedTreasure(4));
    EXPECT_TRUE(user->getRewardedTreasure(0));
    EXPECT_TRUE(user->getRewardedTreasure(9));
    EXPECT_FALSE(user->getRewardedTreasure(5));
}

TEST_F(WalletTest, ValuesSurviveReopeningTheStore) {
    Coin::useGold(500);
    UserData::getInstance()->addTicket(4);
    // Stores the value that differs from the default: if it were not saved, the flag would read as
    // true again after reopening. The sign reward is left alone and must still be true.
    UserData::getInstance()->setFirstLoginToday(false);
    UserData::getInstance()->setRewardedTreasure(12, true);
    reopenStore();
    EXPECT_EQ(Coin::getGold(), 14500);
    EXPECT_EQ(UserData::getInstance()->getTicket(), 4);
    EXPECT_FALSE(UserData::getInstance()->getFirstLoginToday());
    EXPECT_TRUE(UserData::getInstance()->getSignReward());
    EXPECT_TRUE(UserData::getInstance()->getRewardedTreasure(12));
}
