#include "SceneFixture.h"
#include "dialogs/WinDialog.h"
#include "game/MoveRule.h"
#include "progress/Coin.h"

#include <algorithm>

// A whole level as a player plays it: the shipped layout, the deal on the virtual clock,
// and nothing but taps on cards and on the stock until the layout is empty.
class PlayThroughTest : public SceneTest {
protected:
    struct Outcome {
        bool cleared = false;
        int collects = 0;
        int draws = 0;
        int expectedScore = 0;
        int expectedCoins = 0;
    };

    // Taps the first playable face-up card, else draws, as long as either is possible.
    // Keeps its own count of the points and coins each collect is worth.
    Outcome play(int section) {
        static const int kComboPoints[] = {100, 150, 200, 300, 400, 600, 800, 1200, 1600, 2000};
        const int goldPerCard = swCsvMgr::CreateInstance()->GetCsvsection()->Getpokergold(section);
        Outcome outcome;
        int run = 0;
        for (int turn = 0; turn < 500 && !layoutCards().empty(); ++turn) {
            settle();
            Poker* playable = nullptr;
            for (Poker* card : layoutCards()) {
                if (card->isPositive() && canCollect(card->getPokerFace(), m_scene->wasteFace())) {
                    playable = card;
                    break;
                }
            }
            if (playable != nullptr) {
                const std::size_t before = layoutCards().size();
                tapCard(playable);
                EXPECT_EQ(layoutCards().size(), before - 1) << "the tap collected the card";
                ++outcome.collects;
                ++run;
                outcome.expectedScore += kComboPoints[std::min(run, 10) - 1];
                outcome.expectedCoins += goldPerCard * run;
            } else if (!m_scene->stockCards().empty()) {
                const int stock = m_scene->stockCount();
                tapStock();
                EXPECT_EQ(m_scene->stockCount(), stock - 1) << "the tap drew a card";
                ++outcome.draws;
                run = 0;
            } else {
                break;
            }
        }
        outcome.cleared = layoutCards().empty();
        if (outcome.cleared) {
            // The win: the stock cards left pay k times the level's coins per place (top card
            // first, twice for a wild card) and add their points as they run up.
            static const int kLeftPoints[] = {500, 1000, 1500, 2000, 2500};
            const int perPlace = swCsvMgr::CreateInstance()->GetCsvsection()->Getpoolpoker(section);
            const std::vector<Poker*>& stock = m_scene->stockCards();
            for (int k = 1; k <= static_cast<int>(stock.size()); ++k) {
                const bool wild =
                    stock[stock.size() - static_cast<std::size_t>(k)]->getPokerFace() == Wild;
                outcome.expectedCoins += k * perPlace * (wild ? 2 : 1);
                outcome.expectedScore += kLeftPoints[std::min(k, 5) - 1];
            }
        }
        m_driver->advance(0.4f * static_cast<float>(m_scene->stockCards().size()) + 0.5f);
        settle();
        return outcome;
    }
};

TEST_F(PlayThroughTest, ALevelIsDealtAndPlayedUntilTheLayoutIsEmpty) {
    const int section = 7; // random cards; the clock of the fixture deals a game this player wins
    const int goldBefore = Coin::getGold();
    startAndDeal(section);
    const std::size_t dealt = layoutCards().size();
    ASSERT_GT(dealt, 10u);
    const int stock = m_scene->stockCount();

    const Outcome outcome = play(section);
    ASSERT_TRUE(outcome.cleared) << "with the clock at " << kClock << " the level is cleared; "
                                 << layoutCards().size() << " cards are left";
    EXPECT_EQ(outcome.collects, static_cast<int>(dealt));
    EXPECT_EQ(outcome.draws, stock - m_scene->stockCount());
    EXPECT_EQ(m_scene->game().score().score(), outcome.expectedScore);
    EXPECT_EQ(m_scene->game().score().coins(), outcome.expectedCoins);
    // The win dialog adds the level's pass gold and the gold of the stars won.
    auto* win = dynamic_cast<WinDialog*>(m_driver->runningScene()->childByName(WinDialog::kName));
    ASSERT_NE(win, nullptr) << "the win opens the win dialog";
    const int won = outcome.expectedCoins + win->passGold() + win->starGold();
    EXPECT_EQ(engine::Settings::instance().getInt("Coin_Save", -1), goldBefore + won)
        << "every collect's coins are in the stored wallet";
    EXPECT_EQ(m_scene->game().log().size(), outcome.collects + outcome.draws)
        << "every move but the start card is logged";

    // The store is the one a new launch would read.
    reopenStore();
    EXPECT_EQ(Coin::getGold(), goldBefore + won);
}
