/*
 * Checks that a level is paid with one ticket if the player holds any, else with its exact gold
 * price, else not at all. payForLevel reports how it was paid, and refundLevel needs that same
 * value to give back the right thing, including nothing after a failed payment. The price comes
 * from the level table, so the fixture creates the table manager before the base set-up runs.
 */
#include "progress/LevelPayment.h"

#include "ProgressFixture.h"
#include "data/swCsvMgr.h"
#include "progress/Coin.h"

#include <cstdint>

namespace {

class LevelPaymentTest : public ProgressTest {
protected:
    void SetUp() override {
        swCsvMgr::CreateInstance();
        ProgressTest::SetUp();
    }

    // Spends whatever is held before adding the wanted amounts, so neither the starting gold nor
    // an earlier case leaks in. The amounts must not be negative, as the unsigned cast would turn
    // them into huge ones.
    static void setWallet(int tickets, int gold) {
        UserData* user = UserData::getInstance();
        user->useTicket(static_cast<std::uint32_t>(user->getTicket()));
        user->addTicket(static_cast<std::uint32_t>(tickets));
        Coin::useGold(static_cast<std::uint32_t>(Coin::getGold()));
        Coin::addGold(static_cast<std::uint32_t>(gold));
    }
};

constexpr int kLevel = 4;

TEST_F(LevelPaymentTest, ATicketPaysFirstElseTheExactPriceElseNothingAndARefundGivesItBack) {
    const int price = levelPrice(kLevel);
    // Stops the test on a price of 0, which would make the gold of the last case -1.
    ASSERT_GT(price, 0) << "the shipped table prices level 4";
    struct Case {
        const char* what;
        int tickets;
        int gold;
        LevelPayment paid;
        int ticketsAfter;
        int goldAfter;
    };
    const Case cases[] = {
        {"a ticket pays though gold would too", 1, price + 50, LevelPayment::Ticket, 0, price + 50},
        {"only one of several tickets is spent", 3, 0, LevelPayment::Ticket, 2, 0},
        {"without a ticket the exact price is taken", 0, price + 50, LevelPayment::Gold, 0, 50},
        {"the last coin may be spent", 0, price, LevelPayment::Gold, 0, 0},
        {"one coin short pays nothing", 0, price - 1, LevelPayment::None, 0, price - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setWallet(c.tickets, c.gold);
        const LevelPayment paid = payForLevel(kLevel);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(UserData::getInstance()->getTicket(), c.ticketsAfter);
        EXPECT_EQ(Coin::getGold(), c.goldAfter);

        refundLevel(kLevel, paid);
        EXPECT_EQ(UserData::getInstance()->getTicket(), c.tickets) << "the refund is exact";
        EXPECT_EQ(Coin::getGold(), c.gold);
    }
}

TEST_F(LevelPaymentTest, ThePriceIsTheTablesGoldAndALevelWithoutOneIsFree) {
    EXPECT_EQ(levelPrice(kLevel), swCsvMgr::CreateInstance()->GetCsvsection()->Getgold(kLevel));
    EXPECT_EQ(levelPrice(999999), 0);
    setWallet(0, 0);
    EXPECT_EQ(payForLevel(999999), LevelPayment::Gold) << "a free level is paid with no gold";
}

} // namespace
