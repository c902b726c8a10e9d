/*
 * Checks the helps a player can call on during a game: undo, the wild card, extra stock cards and
 * the reward video button. A test deals a small layout on level 1, sets the gold to an exact
 * amount afterwards, taps a button and compares gold, stock, waste, log and labels. Prices come
 * from the section table, so amounts are written relative to them, such as one coin short or
 * exactly enough. Undo works from the game's log: draws and collects add an entry, a wild card
 * placed by its button does not, and the undo button is hidden while the log is empty.
 */
#include "SceneFixture.h"
#include "app/UiHelpers.h"
#include "engine/platform/HostRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "platform/AdvUtil.h"
#include "platform/HostCallbacks.h"
#include "progress/Coin.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"

#include <algorithm>

namespace {

// Level 1 (past its tutorial) starts with the card 6 on the waste and 19 cards in the stock
// after the deal.
constexpr int kLevel = 1;

const swCsvsection& sections() {
    return *swCsvMgr::CreateInstance()->GetCsvsection();
}

// A 7 on a 9 and a 10: collecting the 7 from the start card 6 opens both.
const std::vector<TestPlace> kTwoUnder = {
    {"1", 7, {360, 700}, 2, 0}, {"2_1", 9, {200, 500}, 1, 0}, {"3_1", 10, {520, 500}, 1, 0}};
// Nothing to collect from a 6; the K goes onto a wild card, the 3 keeps the game going.
const std::vector<TestPlace> kNoMove = {{"1", 13, {360, 700}, 1, 0}, {"2", 3, {560, 300}, 0, 0}};

} // namespace

class HelpsTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The undo button shows once levels 2 and 3 are open.
        UserLevelData::getInstance()->setLevelUnlock(2, 0, 0, 0);
        UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
    }

    // The gold is set after the deal, so nothing that happens to it while the level starts can
    // disturb the sums in the tests.
    void play(const std::vector<TestPlace>& layout, int gold) {
        writeLevel(kLevel, layout);
        startAndDeal(kLevel);
        setGold(gold);
    }
    // Spends whatever is there and then adds the wanted amount, so the result does not depend on
    // earlier gold. The amount must not be negative: the cast would turn -1 into 4294967295, which
    // is why tests that pass price - 1 first assert a price above 0.
    static void setGold(int gold) {
        ASSERT_TRUE(Coin::useGold(static_cast<std::uint32_t>(Coin::getGold())));
        Coin::addGold(static_cast<std::uint32_t>(gold));
    }
    // The checks for presence and visibility make a missing button fail here by name. A failed
    // ASSERT leaves just this helper, and the calling test goes on. On success the scene has
    // settled before the caller looks at it.
    void tapButton(const char* name) {
        engine::Node* button = m_scene->findNode(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        m_driver->tapNode(*button);
        m_driver->step();
        settle();
    }
    // A 6 on the start card 6 leaves the possible moves as they were, so with kNoMove there is
    // still nothing to collect after any number of these draws.
    void drawSix() {
        nextStockCard(6);
        tapStock();
        settle();
    }
    // The two placeholders keep apart a toast that never appeared and one whose first child is not
    // a text.
    [[nodiscard]] std::string toastText() const {
        engine::Node* toast = m_scene->rootNode()->childByName(kToastName);
        if (toast == nullptr || toast->children().empty()) {
            return "<no toast>";
        }
        auto* text = dynamic_cast<engine::Text*>(toast->children()[0]);
        return text != nullptr ? text->text() : "<no text>";
    }
    // The number may be drawn by either of two label types, so both are tried. The label can also
    // be read while its button is hidden, which the test of the refused undo relies on.
    [[nodiscard]] std::string buttonNumber(const char* name) const {
        engine::Node* label = m_scene->findNode(name)->childByName("num");
        if (auto* atlas = dynamic_cast<engine::TextAtlas*>(label)) {
            return atlas->text();
        }
        if (auto* text = dynamic_cast<engine::Text*>(label)) {
            return text->text();
        }
        return "<no number>";
    }
    // The price depends on how many undos were paid before in this game. From the fourth on it
    // stays the same: k = 0 to 4 reads entries 0, 1, 2, 3 and 3. The table must hold at least four
    // prices.
    [[nodiscard]] static int undoPrice(int k) {
        const std::vector<std::int32_t> prices = sections().Getundoprice(kLevel);
        return prices[static_cast<std::size_t>(std::min(k, 3))];
    }
};

// Draws the faces 1 to 5 one after another and then undoes all five, so both the rising prices and
// the capped fifth one are paid.
TEST_F(HelpsTest, UndoTakesBackDrawsAtRisingPricesCappedAtTheFourth) {
    ASSERT_GE(sections().Getundoprice(kLevel).size(), 4u);
    play(kNoMove, 100000);
    // Starts with the face before the first draw, so after five draws the list is 6, 1, 2, 3, 4,
    // 5.
    std::vector<int> wastes = {m_scene->wasteFace()};
    for (int k = 0; k < 5; ++k) {
        nextStockCard(k + 1, Suit2);
        tapStock();
        settle();
        wastes.push_back(m_scene->wasteFace());
    }
    ASSERT_EQ(m_scene->game().log().size(), 5);
    EXPECT_EQ(buttonNumber("undobtn"), std::to_string(undoPrice(0)));

    int gold = Coin::getGold();
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("undo " + std::to_string(k));
        // Remembered before the tap, because the same card object has to return to the top of the
        // stock, which is the back of the vector.
        Poker* drawn = m_scene->wasteCard();
        const int stock = m_scene->stockCount();
        tapButton("undobtn");
        gold -= undoPrice(k);
        EXPECT_EQ(Coin::getGold(), gold);
        EXPECT_EQ(storedGold(), gold);
        EXPECT_EQ(m_scene->stockCount(), stock + 1);
        ASSERT_EQ(m_scene->stockCards().back(), drawn) << "the drawn card is the top again";
        EXPECT_FALSE(drawn->isPositive());
        EXPECT_TRUE(drawn->isOpenMode());
        EXPECT_EQ(drawn->position(), engine::Vec2(0, 0));
        // Walks back from the last but one entry: with six entries, undo 0 expects index 4, the
        // face 4, and undo 4 expects index 0, the start card 6.
        EXPECT_EQ(m_scene->wasteFace(), wastes[wastes.size() - 2 - static_cast<std::size_t>(k)]);
        // The label already shows the price of the next undo. After the fifth it shows the capped
        // price again.
        EXPECT_EQ(buttonNumber("undobtn"), std::to_string(undoPrice(k + 1)));
        const std::vector<Poker*>& cards = m_scene->stockCards();
        // Writing n + 1 < size() leaves out the top card and avoids size() - 1, which would wrap
        // around on an empty stock.
        for (std::size_t n = 0; n + 1 < cards.size(); ++n) {
            EXPECT_FALSE(cards[n]->isOpenMode()) << "only the top card draws";
        }
    }
    EXPECT_EQ(m_scene->game().log().size(), 0);
    // All five entries are used up, so there is nothing left to undo.
    EXPECT_FALSE(m_scene->findNode("undobtn")->isVisible());

    // The undone card draws again like any top card.
    nextStockCard(9);
    tapStock();
    settle();
    EXPECT_EQ(m_scene->wasteFace(), 9);
}

// Compares the card before the collect and after the undo, then plays the same collect once more
// to show that no trace of the first one is left in the combo.
TEST_F(HelpsTest, UndoingACollectClosesTheCardsItOpenedAndTakesBackItsCombo) {
    play(kTwoUnder, 100000);
    Poker* seven = card(1);
    // Place and order are saved before the tap, because collecting moves the card to the waste.
    const engine::Vec2 place = seven->position();
    const int z = seven->localZOrder();
    const int before = Coin::getGold();
    tapCard(seven);
    settle();
    ASSERT_EQ(m_scene->wasteCard(), seven);
    ASSERT_TRUE(card(2)->isPositive());
    ASSERT_TRUE(card(3)->isPositive());
    // Coins earned by the collect are measured here, since the undo takes its price but does not
    // take them back.
    const int coins = Coin::getGold() - before;
    EXPECT_GT(m_scene->game().score().score(), 0);

    tapButton("undobtn");
    EXPECT_EQ(Coin::getGold(), before + coins - undoPrice(0)) << "the collect's coins stay";
    EXPECT_EQ(seven->parent(), m_scene->layoutArea());
    EXPECT_EQ(seven->position(), place);
    EXPECT_EQ(seven->localZOrder(), z);
    EXPECT_TRUE(seven->isCollectMode());
    for (const int id : {2, 3}) {
        EXPECT_FALSE(card(id)->isPositive()) << id;
        // Card 1, the 7, lies above both cards again, so each must be freed once more before it
        // can be opened.
        EXPECT_EQ(card(id)->getAbovePokers(), std::vector<int>{1}) << id;
    }
    EXPECT_EQ(m_scene->wasteFace(), 6);
    EXPECT_TRUE(m_scene->wasteCard()->isVisible());
    EXPECT_EQ(m_scene->game().score().score(), 0);
    EXPECT_EQ(m_scene->game().score().combo(), 0);

    // The same collect plays again and scores as the first step of a combo.
    tapCard(seven);
    settle();
    EXPECT_EQ(m_scene->wasteCard(), seven);
    EXPECT_TRUE(card(2)->isPositive());
    // A combo of 1 and not 2 shows that the undone collect no longer counts.
    EXPECT_EQ(m_scene->game().score().combo(), 1);
}

// The log entry of a draw brings back the task cards that the draw emptied, while the combo of the
// run stays lost.
TEST_F(HelpsTest, UndoingADrawRestoresTheTaskCardsButNotTheGameCombo) {
    // A run of a black 7, a red 8 and a black 9 from the start card 6: three task cards,
    // and a king under the 7 that keeps the game going.
    play({{"1", 7, {200, 700}, 1, 0},
          {"2", 8 + 13, {360, 700}, 1, 0},
          {"3", 9 + 26, {520, 700}, 1, 0},
          {"4_1", 13, {200, 500}, 0, 0}},
         100000);
    Poker* nine = card(3);
    for (const int id : {1, 2, 3}) {
        tapCard(card(id));
        settle();
    }
    ASSERT_EQ(m_scene->game().score().combo(), 3);
    // Saved as text before the draw, to be compared as a whole after the undo.
    const std::string task = taskState();
    ASSERT_EQ(task, "1,2,3");
    drawSix();

    ASSERT_EQ(m_scene->game().score().combo(), 0);
    ASSERT_EQ(taskMarkers().substr(0, 4), "----") << "the draw empties the markers";
    tapButton("undobtn");
    EXPECT_EQ(taskState(), task);
    EXPECT_EQ(taskMarkers().substr(0, 4), "brb-") << "black, red, black again";
    // The combo was 3 before the draw and is not restored. Compare the undone collect above, which
    // sets it to 0 for a different reason: its only step is taken back.
    EXPECT_EQ(m_scene->game().score().combo(), 0);
    EXPECT_EQ(m_scene->wasteCard(), nine);
}

// One coin short at first, then exactly enough, with the same log entry both times.
TEST_F(HelpsTest, UndoWithoutEnoughGoldKeepsTheEntryForALaterPaidUndo) {
    play(kNoMove, 0);
    drawSix();
    Poker* drawn = m_scene->wasteCard();
    const int price = undoPrice(0);
    ASSERT_GT(price, 0);
    setGold(price - 1);
    // Longer than the eight idle seconds after which the hand appears, so the refused tap has a
    // hint to take away.
    m_driver->advance(9.5f); // nothing to collect: the hand points at the stock
    ASSERT_TRUE(m_scene->isHintShown());
    tapButton("undobtn");
    EXPECT_EQ(toastText(), getLanguageString(1));
    EXPECT_FALSE(m_scene->isHintShown()) << "the refused undo still takes the hint away";
    EXPECT_EQ(m_scene->rootNode()->childByName("zhuye_shoushi_coco"), nullptr);
    EXPECT_EQ(Coin::getGold(), price - 1);
    // The refusal must leave the entry in the log, as the paid undo below has to find it there.
    EXPECT_EQ(m_scene->game().log().size(), 1);
    EXPECT_EQ(m_scene->wasteCard(), drawn);

    setGold(price);
    tapButton("undobtn");
    EXPECT_EQ(Coin::getGold(), 0);
    EXPECT_EQ(m_scene->game().log().size(), 0);
    EXPECT_EQ(m_scene->stockCards().back(), drawn);
    // The refused attempt did not raise the price: had it counted, the label would already show
    // undoPrice(2).
    EXPECT_EQ(buttonNumber("undobtn"), std::to_string(undoPrice(1))) << "the paid undo counts";
}

// Plays the wild card once for gold, once from the free ones and once refused for a single missing
// coin. After a success it goes on to the second tap, the collect on top and the undo.
TEST_F(HelpsTest, AWildCardLandsOnTheWasteAndTakesAnyCard) {
    struct Case {
        const char* name;
        int owned; // free wild cards
        int gold;
        bool lands;
    };
    const int price = sections().Getwildprice(kLevel);
    ASSERT_GT(price, 0);
    const Case cases[] = {{"paid with gold", 0, price + 5, true},
                          {"a free one leaves the gold", 2, 7, true},
                          {"not enough gold", 0, price - 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(kNoMove, c.gold);
        UserData* wallet = UserData::getInstance();
        // Uses up all wild cards first, so that exactly c.owned are left whatever the previous
        // case did.
        wallet->useWildPoker(static_cast<std::uint32_t>(wallet->getWildPoker()));
        wallet->addWildPoker(static_cast<std::uint32_t>(c.owned));
        // The wallet was changed directly, so the button has to be told to show the new number.
        m_scene->updateWildPokerState();
        const int log = m_scene->game().log().size();
        Poker* before = m_scene->wasteCard();

        // The first two cases store this key. Left in place, it would make the refused case look
        // as if a wild card had been used.
        engine::Settings::instance().remove("save_use_wildpoker");
        tapButton("wildpoker");
        if (!c.lands) {
            EXPECT_EQ(toastText(), getLanguageString(1));
            EXPECT_EQ(Coin::getGold(), c.gold);
            EXPECT_EQ(m_scene->wasteCard(), before);
            EXPECT_FALSE(engine::Settings::instance().getBool("save_use_wildpoker", false));
            continue;
        }
        // A free card is used before gold is touched: with 2 owned the 7 coins stay, with none the
        // price + 5 coins drop to 5.
        EXPECT_EQ(Coin::getGold(), c.owned > 0 ? c.gold : c.gold - price);
        EXPECT_TRUE(engine::Settings::instance().getBool("save_use_wildpoker", false))
            << "the day's wild-card task";
        EXPECT_EQ(wallet->getWildPoker(), std::max(c.owned - 1, 0));
        engine::Node* button = m_scene->findNode("wildpoker");
        // The mark stays as long as a free card is left after this one: 2 owned leaves 1 and shows
        // it, while 0 owned goes on showing the price.
        EXPECT_EQ(button->childByName("free")->isVisible(), c.owned > 1);
        EXPECT_EQ(std::ranges::count_if(button->children(),
                                        [](const engine::Node* child) {
                                            return child->name() == "pai_wannengpai_coco1";
                                        }),
                  1)
            << "the button keeps one glow";
        EXPECT_EQ(buttonNumber("wildpoker"), std::to_string(c.owned > 1 ? c.owned - 1 : price));
        ASSERT_EQ(m_scene->wasteFace(), Wild);
        Poker* wild = m_scene->wasteCard();
        EXPECT_EQ(wild->position(), GameBase::kWastePlace);
        EXPECT_EQ(m_scene->game().log().size(), log) << "a wild card is not logged";
        EXPECT_FALSE(m_scene->findNode("undobtn")->isVisible());
        EXPECT_FALSE(before->isVisible()) << "the card below goes into the history";
        auto* landing = dynamic_cast<engine::Armature*>(wild->childByName("pai_wannengpai_coco2"));
        ASSERT_NE(landing, nullptr);
        // Long enough for the landing to reach its last movement, which then repeats for as long
        // as the card lies there.
        m_driver->advance(5);
        EXPECT_EQ(landing->animation().currentMovementName(), "wnp_3");
        EXPECT_TRUE(landing->animation().isLooping());

        // Only one wild card at a time; nothing is charged for the refusal.
        const int gold = Coin::getGold();
        const int owned = wallet->getWildPoker();
        // In the second case a free wild card is still owned, so the refusal comes from the wild
        // card already on the waste and not from a lack of means.
        tapButton("wildpoker");
        EXPECT_EQ(toastText(), "Wild Card");
        EXPECT_EQ(Coin::getGold(), gold);
        EXPECT_EQ(wallet->getWildPoker(), owned);
        EXPECT_EQ(m_scene->wasteCard(), wild);

        // The king takes the wild card's place, and undo brings the wild card back.
        tapCard(card(1));
        settle();
        EXPECT_EQ(m_scene->wasteFace(), 13);
        // Set after the collect, so its coins do not count. It is the first undo of this game,
        // hence the first price.
        setGold(undoPrice(0));
        tapButton("undobtn");
        EXPECT_EQ(m_scene->wasteFace(), Wild);
        EXPECT_EQ(m_scene->wasteCard(), wild);
        EXPECT_TRUE(wild->isVisible());
        // The collect was the only entry, so after its undo the log is empty and the wild card
        // below cannot be undone.
        EXPECT_FALSE(m_scene->findNode("undobtn")->isVisible());
    }
}

// Empties the stock by drawing, then tries to buy with one coin too few and once more with three
// coins to spare.
TEST_F(HelpsTest, ExtraCardsRefillTheEmptyStock) {
    const int price = sections().Getbuypokerprice(kLevel);
    ASSERT_GT(price, 0);
    play(kNoMove, 0);
    while (!m_scene->stockCards().empty()) {
        drawSix();
    }
    ASSERT_TRUE(m_scene->findNode("addpokerbtn")->isVisible());
    // Counted from here on, so the check below sees the click of the refused tap alone. The button
    // sounds even when the purchase fails.
    const unsigned clicks = m_audio->effectPlays("sound/btntouch.mp3");

    setGold(price - 1);
    tapButton("addpokerbtn");
    EXPECT_EQ(toastText(), getLanguageString(1));
    EXPECT_FALSE(engine::Settings::instance().getBool("save_buy_poker", false));
    EXPECT_EQ(m_audio->effectPlays("sound/btntouch.mp3"), clicks + 1);
    EXPECT_TRUE(m_scene->stockCards().empty());
    EXPECT_EQ(Coin::getGold(), price - 1);

    setGold(price + 3);
    tapButton("addpokerbtn");
    EXPECT_EQ(Coin::getGold(), 3);
    EXPECT_TRUE(engine::Settings::instance().getBool("save_buy_poker", false))
        << "the day's purchase task";
    EXPECT_EQ(m_scene->stockCount(), 5);
    ASSERT_EQ(m_scene->stockCards().size(), 5u);
    for (const Poker* added : m_scene->stockCards()) {
        // New cards lie face down like the rest of the stock, and the next check asks that the top
        // one can be drawn.
        EXPECT_FALSE(added->isPositive());
    }
    EXPECT_TRUE(m_scene->stockCards().back()->isOpenMode());
    EXPECT_FALSE(m_scene->findNode("addpokerbtn")->isVisible());
    EXPECT_FALSE(m_scene->findNode("endgame")->isVisible());
    const auto& events = MobClickCpp::recorded();
    // Must stop the test on an empty list, because back() on it would be undefined.
    ASSERT_FALSE(events.empty());
    // The purchase has to be the latest event recorded, labelled with the level's name from the
    // table.
    EXPECT_EQ(events.back().name, "addpoker");
    EXPECT_EQ(events.back().label, sections().Getymeng(kLevel));

    drawSix();
    EXPECT_EQ(m_scene->stockCount(), 4) << "the new cards draw";
}

// The layout has a single card, so collecting the 7 wins at once. The undo entry is still in the
// log and the gold is enough, which leaves the end of the game as the reason for the refusal.
TEST_F(HelpsTest, AWonGameTakesNoPaidUndo) {
    play({{"1", 7, {360, 700}, 1, 0}}, 0);
    tapCard(card(1));
    m_driver->advance(1.5f);
    ASSERT_TRUE(m_scene->isGameOver());
    // Set after the win so that its coins do not count, and to exactly one undo, so that any
    // charge would show.
    setGold(undoPrice(0));
    const int log = m_scene->game().log().size();
    // The win dialog already covers the button: a touch that still reaches it.
    auto* undo = dynamic_cast<engine::Widget*>(m_scene->findNode("undobtn"));
    ASSERT_NE(undo, nullptr);
    // Calls the button's handler directly, since a tap through the driver would meet the dialog on
    // top of it.
    m_scene->undoEvent(*undo, engine::TouchPhase::Ended);
    m_driver->step();
    EXPECT_EQ(Coin::getGold(), undoPrice(0));
    EXPECT_EQ(m_scene->game().log().size(), log);
    EXPECT_EQ(m_scene->wasteFace(), 7);
}

// The button is shown by the loaded callback, but whether a video exists is asked through the
// host. In the second pass the host says no: the tap must start nothing and still hide the button.
TEST_F(HelpsTest, TheVideoButtonStartsALoadedVideoAndHidesEitherWay) {
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "a video is loaded" : "no video");
        int shows = 0;
        engine::HostRegistry& host = engine::HostRegistry::install();
        // The strings after the names are JNI signatures: ()Z takes nothing and returns a boolean,
        // ()V returns nothing.
        host.registerHandler(
            AdvUtil::kAdvertisementClass, "isRewardAdvLoad", "()Z",
            [loaded](std::span<const engine::HostValue>) { return engine::HostValue(loaded); });
        // Holds a reference to the counter of this loop pass, so it must not be called once the
        // pass is over.
        host.registerHandler(AdvUtil::kAdvertisementClass, "_showRewardAdv", "()V",
                             [&shows](std::span<const engine::HostValue>) {
                                 ++shows;
                                 return engine::HostValue();
                             });
        play(kNoMove, 0);
        onRewardedVideoAdvLoaded();
        tapButton("btn_video");
        EXPECT_EQ(shows, loaded ? 1 : 0);
        EXPECT_FALSE(m_scene->findNode("btn_video")->isVisible());
        // Another loaded callback brings the button back, so hiding it does not last for the rest
        // of the game.
        onRewardedVideoAdvLoaded();
        EXPECT_TRUE(m_scene->findNode("btn_video")->isVisible());
    }
    // The handlers registered above refer to a counter that no longer exists, so the test does not
    // end with that registry in use.
    engine::HostRegistry::install();
}

// Covers the other way a wild card reaches the waste: drawn from the stock instead of bought, it
// must carry the same effect node and end in the same movement.
TEST_F(HelpsTest, AWildCardDrawnFromTheStockLandsWithTheSameGlow) {
    play(kNoMove, 0);
    nextStockCard(Wild, Suit3);
    tapStock();
    settle();
    ASSERT_EQ(m_scene->wasteFace(), Wild);
    auto* landing =
        dynamic_cast<engine::Armature*>(m_scene->wasteCard()->childByName("pai_wannengpai_coco2"));
    ASSERT_NE(landing, nullptr);
    m_driver->advance(5);
    EXPECT_EQ(landing->animation().currentMovementName(), "wnp_3");
}
