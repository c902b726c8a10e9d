/*
 * Plays level 1 to both of its ends, the last layout card collected or the end button pressed. A
 * test writes a small layout, draws the stock down to a set count, taps, and advances the driver's
 * clock to compare score, gold, sounds, positions and dialogs at chosen moments. On a win the
 * coins, the final score and the stored result are there at once, while the running score grows as
 * the stock cards left run up one by one, and the dialog's panel waits for them. The tests of
 * WinScoreTest need no scene and cover the star and score bar arithmetic.
 */
#include "SceneFixture.h"
#include "dialogs/FailDialog.h"
#include "dialogs/WinDialog.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "game/ScoreTables.h"
#include "game/WinScore.h"
#include "progress/Coin.h"

#include <array>
#include <cmath>

namespace {

// Level 1 (past its tutorial) starts with the card 6 on the waste and 19 cards in the stock
// after the deal.
constexpr int kLevel = 1;

const swCsvsection& sections() {
    return *swCsvMgr::CreateInstance()->GetCsvsection();
}

} // namespace

// A threshold counts as reached when the score equals it, so each one is tried at the value itself
// and one below. A list with fewer than three thresholds gives no stars, whatever the score.
TEST(WinScoreTest, StarsAtEachThresholdBoundary) {
    const std::vector<std::int32_t> stars = {2000, 4000, 6500};
    struct Case {
        int score;
        int stars;
    };
    const Case cases[] = {{0, 0},    {1999, 0}, {2000, 1}, {3999, 1},
                          {4000, 2}, {6499, 2}, {6500, 3}, {99999, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(starsForScore(c.score, stars), c.stars) << c.score;
    }
    EXPECT_EQ(starsForScore(99999, {2000, 4000}), 0) << "fewer than three thresholds";
    EXPECT_EQ(starsForScore(99999, {}), 0);
}

// The full bar is 6500 * 1.2 = 7800, so 3900 is 50 percent. 7799 would be 99.98 and is cut to 99,
// so the bar reads 100 only once the full score is there. Three zero thresholds give a full bar, a
// list that is too short an empty one.
TEST(WinScoreTest, TheScoreBarSpansToOneAndAFifthOfTheThirdThreshold) {
    EXPECT_EQ(scoreBarPercent(0, {2000, 4000, 6500}), 0);
    EXPECT_EQ(scoreBarPercent(3900, {2000, 4000, 6500}), 50);
    EXPECT_EQ(scoreBarPercent(7799, {2000, 4000, 6500}), 99);
    EXPECT_EQ(scoreBarPercent(7800, {2000, 4000, 6500}), 100);
    EXPECT_EQ(scoreBarPercent(50000, {2000, 4000, 6500}), 100) << "the bar holds at full";
    EXPECT_EQ(scoreBarPercent(500, {0, 0, 0}), 100) << "no division by a zero threshold";
    EXPECT_EQ(scoreBarPercent(500, {2000}), 0);
}

class GameEndTest : public SceneTest {
protected:
    // Level 1 with the given layout, dealt, and then drawn down to `stockLeft` cards, each
    // drawn card a 6 so that a free 7 stays playable.
    void startWithStock(const std::vector<TestPlace>& layout, int stockLeft) {
        writeLevel(kLevel, layout);
        startAndDeal(kLevel);
        // From the 19 cards after the deal, a stockLeft of 3 takes 16 draws. The loop can only
        // shrink the stock: a stockLeft above the count changes nothing.
        while (static_cast<int>(m_scene->stockCards().size()) > stockLeft) {
            nextStockCard(6);
            tapStock();
            settle();
        }
    }

    // The dialogs named `name` on the running scene.
    [[nodiscard]] std::vector<engine::Node*> dialogs(const char* name) const {
        // Looks at the direct children of the scene only. The pointers are not owned and must not
        // be used after a dialog has been removed.
        std::vector<engine::Node*> found;
        for (engine::Node* child : m_driver->runningScene()->children()) {
            if (child->name() == name) {
                found.push_back(child);
            }
        }
        return found;
    }
    // Null stands for no dialog as well as for two or more, so a non-null result also proves that
    // the win opened exactly one.
    [[nodiscard]] WinDialog* winDialog() const {
        const std::vector<engine::Node*> found = dialogs(WinDialog::kName);
        return found.size() == 1 ? dynamic_cast<WinDialog*>(found.front()) : nullptr;
    }
    // Index 0 holds the score and index 1 the stars of the level. Tests that play the level
    // several times clear both, so a case does not start from the result of the one before.
    static void forgetLevelOne() {
        UserLevelData::getInstance()->setLevelPlayData(kLevel, 0, 0);
        UserLevelData::getInstance()->setLevelPlayData(kLevel, 1, 0);
    }
    // The cast gives null both when the node is missing and when it is of another type. The text
    // returned then can't equal a number, so the comparison fails and its message names the label.
    static std::string numberOf(engine::Node* panel, const char* name) {
        auto* label = dynamic_cast<engine::TextAtlas*>(panel->findDescendant(name));
        return label != nullptr ? label->text() : "<no number label " + std::string(name) + ">";
    }

    // A running total of plays. Tests that play several games take its value before the win and
    // compare the difference.
    [[nodiscard]] unsigned bonusSounds() const {
        return m_audio->effectPlays("sound/remainpokercoin.mp3");
    }
};

TEST_F(GameEndTest, TheGameIsWonOnlyWhenTheLayoutIsEmpty) {
    // 7 and 8 free, 9 under 8: three collects in a row from the start card 6.
    startWithStock(
        {{"1", 7, {200, 500}, 1, 0}, {"2", 8, {500, 500}, 1, 0}, {"3_2", 9, {360, 700}, 0, 0}}, 11);
    const int stock = static_cast<int>(m_scene->stockCards().size());
    for (const int id : {1, 2}) {
        tapCard(card(id));
        // Three seconds is long enough for a stock run to have paid and sounded, so an end that
        // came too early would show in the checks below.
        m_driver->advance(3);
        EXPECT_FALSE(m_scene->isGameOver()) << "card " << id;
        EXPECT_EQ(bonusSounds(), 0u);
        EXPECT_EQ(m_scene->record()->getFinalScore(), 0);
        EXPECT_EQ(static_cast<int>(m_scene->stockCards().size()), stock);
        for (const Poker* left : m_scene->stockCards()) {
            EXPECT_TRUE(left->isVisible());
        }
    }
    settle();
    tapCard(card(3));
    EXPECT_TRUE(m_scene->isGameOver());
    // With 11 cards left the bonus is 500 + 1000 + 1500 + 2000 + 7 * 2500 = 22500, which makes the
    // final score 22950.
    EXPECT_EQ(m_scene->record()->getFinalScore(), 100 + 150 + 200 + leftStockBonus(stock));
}

TEST_F(GameEndTest, TheStockCardsLeftPayAndScoreOneByOneFromTheTop) {
    struct Case {
        const char* name;
        int stockLeft;
        int wildAt; // the k-th card from the top is wild (0: none)
    };
    const Case cases[] = {{"three cards", 3, 0},
                          {"a wild card second from the top", 3, 2},
                          {"no card", 0, 0},
                          {"seven cards, the fifth and later worth 2500", 7, 0}};
    const int perPlace = sections().Getpoolpoker(kLevel);
    const int perCollect = sections().Getpokergold(kLevel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithStock({{"1", 7, {200, 700}, 1, 0}}, c.stockLeft);
        // A copy of the list, taken before the win, so that the cards can be followed by their
        // place in the stock. The top card is the last element: fromTop(1) is the back, and k must
        // lie between 1 and the size.
        const std::vector<Poker*> stock = m_scene->stockCards();
        ASSERT_EQ(static_cast<int>(stock.size()), c.stockLeft);
        auto fromTop = [&stock](int k) {
            return stock[stock.size() - static_cast<std::size_t>(k)];
        };
        if (c.wildAt > 0) {
            fromTop(c.wildAt)->chagePokerFace(Wild, 1);
        }
        int coins = 0;
        for (int k = 1; k <= c.stockLeft; ++k) {
            // The k-th card from the top pays k times the level's amount, and a wild card twice
            // that. Three cards pay 1 + 2 + 3 = 6 amounts; with the second one wild it is 1 + 4 +
            // 3 = 8.
            coins += k * perPlace * (k == c.wildAt ? 2 : 1);
        }
        // Gold and sound plays carry over from case to case, so both are compared with their
        // values just before the win.
        const int gold = Coin::getGold();
        const int sounds = static_cast<int>(bonusSounds());

        tapCard(card(1)); // the win; one frame has passed since
        // The coins are paid at once; the points come as each card runs.
        ASSERT_NE(winDialog(), nullptr);
        EXPECT_EQ(Coin::getGold(),
                  gold + perCollect + coins + winDialog()->passGold() + winDialog()->starGold())
            << "the win dialog adds its own gold";
        // The record counts the coins of the game alone; the dialog's pass and star gold goes to
        // the player's gold but not in here.
        EXPECT_EQ(m_scene->record()->getCollectedCoins(), perCollect + coins);
        EXPECT_EQ(m_scene->record()->getScore(), 100);
        const int finalScore = 100 + leftStockBonus(c.stockLeft);
        EXPECT_EQ(m_scene->record()->getFinalScore(), finalScore);

        if (c.stockLeft > 0) {
            m_scene->openPoolPoker(fromTop(1));
            EXPECT_EQ(static_cast<int>(m_scene->stockCards().size()), c.stockLeft)
                << "a card that runs up is not drawn";
        }

        // Seconds since the win, starting at the one frame that tapCard has used. Without it each
        // check would come a frame late.
        float now = 1.0f / 60;
        int score = 100;
        for (int k = 1; k <= c.stockLeft; ++k) {
            SCOPED_TRACE(k);
            Poker* running = fromTop(k);
            const float ran = leftStockDelay(k) + 0.4f; // waits, then rises for 0.4 s
            // Stops 0.05 s before the end of the run, and the second advance goes to 0.05 s after
            // it. The points, the sound and the hiding of the card must all fall into that window
            // of 0.1 s, which is wide enough to absorb rounding to frames.
            m_driver->advance(ran - 0.05f - now);
            EXPECT_EQ(m_scene->record()->getScore(), score);
            EXPECT_EQ(static_cast<int>(bonusSounds()) - sounds, k - 1);
            EXPECT_TRUE(running->isVisible());
            EXPECT_GT(running->position().y, 0) << "it is rising";
            if (k < c.stockLeft) {
                EXPECT_FLOAT_EQ(fromTop(k + 1)->position().y, 0) << "the next one waits";
            }
            m_driver->advance(0.1f);
            now = ran + 0.05f;
            // From the fifth card on the index stays at 4, worth 2500. Seven cards lead to 100 +
            // 500 + 1000 + 1500 + 2000 + 3 * 2500 = 12600.
            score += std::array{500, 1000, 1500, 2000,
                                2500}[static_cast<std::size_t>(std::min(k, 5) - 1)];
            EXPECT_EQ(m_scene->record()->getScore(), score);
            EXPECT_EQ(static_cast<int>(bonusSounds()) - sounds, k);
            EXPECT_FALSE(running->isVisible());
            EXPECT_FLOAT_EQ(running->position().y, 50);
        }
        // Another second shows that nothing is added or played after the last run; with no card
        // left it shows that nothing runs at all.
        m_driver->advance(1);
        EXPECT_EQ(m_scene->record()->getScore(), finalScore)
            << "the runs add up to the final score";
        EXPECT_EQ(static_cast<int>(bonusSounds()) - sounds, c.stockLeft);
    }
}

TEST_F(GameEndTest, EachStockCardLeftFloatsItsCoinsAboveItAsItRuns) {
    startWithStock({{"1", 7, {200, 700}, 1, 0}}, 3);
    const std::vector<Poker*> stock = m_scene->stockCards();
    const int perPlace = sections().Getpoolpoker(kLevel);
    settle();
    m_driver->tapNode(*card(1)->front()); // the win
    // The fade times below count from this moment, so the clock is read right after the tap,
    // before any advance.
    const double won = m_driver->director().elapsedTime();
    std::vector<engine::Node*> labels;
    for (engine::Node* child : m_scene->rootNode()->children()) {
        if (child->name() == GameBase::kCoinLabel) {
            labels.push_back(child);
        }
    }
    // The collect's label first, then one for each card left, from the top card down.
    ASSERT_EQ(labels.size(), 4u);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const engine::Node* label = labels[static_cast<std::size_t>(k)];
        const Poker* left = stock[stock.size() - static_cast<std::size_t>(k)];
        // The card's position is in the stock area's space and the label's in the root node's, so
        // the point 100 above the card goes through world space to be comparable. The label's x is
        // its left edge, hence the half width added below.
        const engine::Vec2 above = m_scene->rootNode()->convertToNodeSpace(
            m_scene->stockArea()->convertToWorldSpace(left->position() + engine::Vec2{0, 100}));
        EXPECT_EQ(numberOf(const_cast<engine::Node*>(label), "num"), std::to_string(k * perPlace));
        EXPECT_NEAR(label->position().x + label->contentSize().width / 2, above.x, 0.01f);
        EXPECT_NEAR(label->position().y, above.y, 0.01f);
    }
    // Each fades in 0.1 s after its card starts to run.
    for (int k = 1; k <= 3; ++k) {
        const double appears = won + leftStockDelay(k) + 0.1f;
        const engine::Node* label = labels[static_cast<std::size_t>(k)];
        // Each step is worked out from the director's clock, so rounding to frames does not add up
        // over the cards. The label is checked 0.02 s before its time, when it is still clear, and
        // 0.12 s after it, when it is opaque.
        m_driver->advance(static_cast<float>(appears - m_driver->director().elapsedTime()) - 0.02f);
        EXPECT_EQ(static_cast<int>(label->opacity()), 0) << k;
        m_driver->advance(0.14f);
        EXPECT_EQ(static_cast<int>(label->opacity()), 255) << k;
    }
}

TEST_F(GameEndTest, TheScoreBarAndItsStarsFollowTheRuns) {
    // Two cards left: the collect (100) and the two runs (500, 1000) take a score raised to
    // 1600 below the level's second threshold first past the first star (at least 1000
    // below the second), then onto the second exactly; the third stays out of reach.
    const std::vector<std::int32_t> thresholds = sections().Getstars(kLevel);
    ASSERT_EQ(thresholds.size(), 3u);
    ASSERT_GE(thresholds[1] - thresholds[0], 1000);
    // With thresholds of 2000 and 4000 the score starts at 2400, is 2500 after the collect, 3000
    // after the first run and 4000 after the second.
    const int before = thresholds[1] - 1600;
    startWithStock({{"1", 7, {200, 700}, 1, 0}}, 2);
    m_scene->record()->setScore(before);
    tapCard(card(1));
    engine::Node* bar = m_scene->findNode("scorebg");
    auto* progress = dynamic_cast<engine::LoadingBar*>(bar->childByName("scoreprogress"));
    ASSERT_NE(progress, nullptr);
    // Gives the name of the picture a star shows: xingxing_1.png once its threshold is reached,
    // xingxing_2.png before. The child must exist and be an ImageView, as the cast is used without
    // a check.
    auto star = [bar](int i) {
        return dynamic_cast<engine::ImageView*>(bar->childByName("star" + std::to_string(i)))
            ->picture()
            .name();
    };
    m_driver->advance(0.65f); // the first run has added 500
    EXPECT_EQ(star(1), before + 600 >= thresholds[0] ? "xingxing_1.png" : "xingxing_2.png");
    EXPECT_EQ(star(2), "xingxing_2.png");
    m_driver->advance(3);
    EXPECT_EQ(m_scene->record()->getScore(), thresholds[1]);
    EXPECT_EQ(star(1), "xingxing_1.png");
    EXPECT_EQ(star(2), "xingxing_1.png");
    EXPECT_EQ(star(3), "xingxing_2.png");
    EXPECT_NEAR(progress->percent(), scoreBarPercent(thresholds[1], thresholds), 0.01f);
}

TEST_F(GameEndTest, TheEndButtonScattersTheLayout) {
    UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0); // level 1 then shows it
    // A free 7 and a card under it: the player gives up with two cards left.
    startWithStock({{"1", 7, {200, 600}, 1, 0}, {"2_1", 9, {560, 300}, 0, 0}}, 0);
    engine::Node* end = m_scene->findNode("endgame");
    ASSERT_TRUE(end->isVisible());
    const unsigned clicks = m_audio->effectPlays("sound/btntouch.mp3");
    m_driver->tapNode(*end);
    m_driver->step();
    EXPECT_TRUE(m_scene->isGameOver());
    EXPECT_EQ(m_audio->effectPlays("sound/btntouch.mp3"), clicks + 1);

    // Each card flies 1200 away from (360, 400) within 2 s.
    m_driver->advance(2.1f);
    for (const int id : {1, 2}) {
        SCOPED_TRACE(id);
        Poker* poker = card(id);
        // The place in the layout, which stays the same while position() moves. From (200, 600)
        // the direction away from (360, 400) is (-160, 200), so the card ends near (-549.6, 1537).
        const engine::Vec2 place = poker->getPokerPositon();
        const float angle = std::atan2(place.y - 400, place.x - 360);
        EXPECT_NEAR(poker->position().x, place.x + 1200 * std::cos(angle), 0.01f);
        EXPECT_NEAR(poker->position().y, place.y + 1200 * std::sin(angle), 0.01f);
    }
    // The game is over: the scattered cards take no taps.
    const int score = m_scene->record()->getScore();
    // Calls the handler directly, because a card this far off the screen can't be tapped.
    m_scene->collectPoker(card(1));
    EXPECT_EQ(m_scene->record()->getScore(), score);
    EXPECT_NE(card(1), nullptr) << "still in the layout";
}

TEST_F(GameEndTest, TheWinDialogOpensWithTheResultAfterTheStockHasRun) {
    struct Case {
        int stockLeft;
        float delay;
    };
    const Case cases[] = {{3, 1.7f}, {0, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stockLeft);
        forgetLevelOne();
        startWithStock({{"1", 7, {200, 700}, 1, 0}}, c.stockLeft);
        tapCard(card(1));
        WinDialog* win = winDialog();
        ASSERT_NE(win, nullptr) << "one win dialog, at once";
        EXPECT_EQ(win->levelId(), kLevel);
        EXPECT_FLOAT_EQ(win->delay(), c.delay);
        EXPECT_FLOAT_EQ(win->delay(), winDialogDelay(c.stockLeft));
        const int finalScore = m_scene->record()->getFinalScore();
        // The final score and its stars are stored at the moment of the win, while the running
        // score still lacks the stock cards.
        EXPECT_EQ(UserLevelData::getInstance()->getLevelPlayData(kLevel, 0), finalScore);
        EXPECT_EQ(UserLevelData::getInstance()->getLevelPlayData(kLevel, 1),
                  starsForScore(finalScore, sections().Getstars(kLevel)));
        EXPECT_TRUE(dialogs(FailDialog::kName).empty());

        // The panel waits for the delay (and its own 0.1 s), so the last run is over first.
        m_driver->advance(c.delay + 0.1f - 0.05f);
        EXPECT_FLOAT_EQ(win->panel()->scale(), 0);
        m_driver->advance(0.1f);
        EXPECT_GT(win->panel()->scale(), 0);
        m_driver->advance(3);
        EXPECT_EQ(numberOf(win->panel(), "num1"),
                  std::to_string(m_scene->record()->getCollectedCoins()))
            << "the coins of the game";
    }
}

TEST_F(GameEndTest, TheStarsOfTheFinalScoreAtEachThreshold) {
    const std::vector<std::int32_t> s = sections().Getstars(kLevel);
    ASSERT_EQ(s.size(), 3u);
    struct Case {
        int finalScore;
        int stars;
    };
    const Case cases[] = {{s[0] - 1, 0}, {s[0], 1},     {s[1] - 1, 1},
                          {s[1], 2},     {s[2] - 1, 2}, {s[2], 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finalScore);
        forgetLevelOne();
        startWithStock({{"1", 7, {200, 700}, 1, 0}}, 2);
        // The last collect adds 100 and the two cards left 500 + 1000.
        m_scene->record()->setScore(c.finalScore - 1600);
        tapCard(card(1));
        ASSERT_EQ(m_scene->record()->getFinalScore(), c.finalScore);
        ASSERT_NE(winDialog(), nullptr);
        EXPECT_EQ(UserLevelData::getInstance()->getLevelPlayData(kLevel, 1), c.stars);
        EXPECT_EQ(winDialog()->starGold(), 100 * c.stars);
    }
}

TEST_F(GameEndTest, TheEndButtonOpensTheFailDialogOnce) {
    UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
    startWithStock({{"1", 7, {200, 600}, 1, 0}, {"2_1", 9, {560, 300}, 0, 0}}, 0);
    // Read before the button is pressed, so the last check shows that giving up neither adds nor
    // takes coins in the number shown.
    const int coins = m_scene->record()->getCollectedCoins();
    auto* end = dynamic_cast<engine::Widget*>(m_scene->findNode("endgame"));
    ASSERT_NE(end, nullptr);
    m_driver->tapNode(*end);
    m_driver->step();
    ASSERT_EQ(dialogs(FailDialog::kName).size(), 1u);
    auto* fail = dynamic_cast<FailDialog*>(dialogs(FailDialog::kName).front());
    EXPECT_EQ(fail->levelId(), kLevel);
    EXPECT_FLOAT_EQ(fail->delay(), 1);
    EXPECT_TRUE(dialogs(WinDialog::kName).empty());

    // A second end, by the handler itself, opens nothing more.
    m_scene->endGameEvent(*end, engine::TouchPhase::Ended);
    m_driver->advance(3);
    EXPECT_EQ(dialogs(FailDialog::kName).size(), 1u);
    EXPECT_EQ(numberOf(fail->panel(), "num1"), std::to_string(coins));
}

TEST_F(GameEndTest, AWonGameOpensNothingMore) {
    UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
    // The stock is out, so the end button is up when the last card goes.
    startWithStock({{"1", 7, {200, 700}, 1, 0}}, 0);
    auto* end = dynamic_cast<engine::Widget*>(m_scene->findNode("endgame"));
    ASSERT_TRUE(end->isVisible());
    tapCard(card(1));
    ASSERT_NE(winDialog(), nullptr);
    // Read once the dialog is there, because the win and the dialog have then paid their gold. The
    // win check, the button's handler and a real tap must each leave both amounts alone.
    const int gold = Coin::getGold();
    const int coins = m_scene->record()->getCollectedCoins();

    m_scene->checkGameWin();
    m_scene->endGameEvent(*end, engine::TouchPhase::Ended);
    m_driver->tapNode(*end); // under the win dialog's backdrop
    m_driver->advance(2);
    EXPECT_NE(winDialog(), nullptr) << "still exactly one";
    EXPECT_TRUE(dialogs(FailDialog::kName).empty());
    EXPECT_EQ(Coin::getGold(), gold);
    EXPECT_EQ(m_scene->record()->getCollectedCoins(), coins);
}
