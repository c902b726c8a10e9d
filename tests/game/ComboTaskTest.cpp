/*
 * Plays small made-up layouts through the real game scene and checks what collects, draws and
 * undos do to the score bar, the in-game task and the floating coin labels. The fixtures write a
 * layout, start the level and tap cards; the tests then compare the game's own state with the
 * nodes on screen. Player progress, gold and the loaded tables are shared state, so levels are
 * opened and task tables written before a level starts. Many checks depend on timing: some read
 * the scene right after a tap, others after the animations have run out.
 */
#include "SceneFixture.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/ScoreTables.h"
#include "game/StockPlaces.h"
#include "progress/Coin.h"
#include "progress/TaskData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int kLevel = 1;

// A run 7, 8, 9 lying open from the start card 6.
const std::vector<TestPlace> kRun = {
    {"1", 7, {200, 700}, 1, 0}, {"2", 8, {360, 700}, 1, 0}, {"3", 9, {520, 700}, 1, 0}};

// Ask for this anew rather than keeping the reference: everyTaskIs destroys the manager it is
// reached through.
const swCsvsection& sections() {
    return *swCsvMgr::CreateInstance()->GetCsvsection();
}

// Returns a copy of the level's three star scores, lowest first, so it stays usable whatever
// happens to the manager later.
std::vector<std::int32_t> thresholds() {
    return swCsvMgr::CreateInstance()->GetCsvsection()->Getstars(kLevel);
}

} // namespace

// Starts the level with the run 7, 8, 9 and reads the score bar back from the scene's nodes, so
// the checks cover what the player sees and not just the score.
class ScoreBarTest : public SceneTest {
protected:
    void play() {
        // With levels 2 and 3 open the in-game task runs as well, so collects in these tests also
        // count toward a task.
        UserLevelData::getInstance()->setLevelUnlock(2, 0, 0, 0);
        UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
        writeLevel(kLevel, kRun);
        startAndDeal(kLevel);
    }
    [[nodiscard]] engine::Node& bar() const {
        engine::Node* node = m_scene->findNode("scorebg");
        EXPECT_NE(node, nullptr);
        return *node;
    }
    [[nodiscard]] float percent() const {
        auto* progress = dynamic_cast<engine::LoadingBar*>(bar().childByName("scoreprogress"));
        // -1 lies outside the bar's 0 to 100, so a missing bar fails a comparison and cannot pass
        // as an empty one.
        return progress != nullptr ? progress->percent() : -1;
    }
    [[nodiscard]] engine::ImageView* star(int i) const {
        // Null when the child is missing or is not an image; callers have to check.
        return dynamic_cast<engine::ImageView*>(bar().childByName("star" + std::to_string(i)));
    }
    // "111" when all three stars show earned, "100" when only the first does.
    [[nodiscard]] std::string earned() const {
        std::string marks;
        for (int i = 1; i <= 3; ++i) {
            engine::ImageView* mark = star(i);
            // A star that cannot be found counts as not earned.
            marks += mark != nullptr && mark->picture().name() == "xingxing_1.png" ? '1' : '0';
        }
        return marks;
    }
};

TEST_F(ScoreBarTest, StartsEmptyWithTheStarsPlacedAtTheirThresholds) {
    const std::vector<std::int32_t> s = thresholds();
    ASSERT_EQ(s.size(), 3u);
    play();
    EXPECT_EQ(percent(), 0);
    EXPECT_EQ(earned(), "000");
    const float width = bar().contentSize().width;
    // The bar's full width stands for 1.2 times the third threshold, so the third star sits at 1 /
    // 1.2, about 83% of the width, less the fixed 10.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(star(i), nullptr);
        EXPECT_NEAR(star(i)->position().x,
                    static_cast<float>(s[static_cast<std::size_t>(i - 1)]) /
                            (1.2f * static_cast<float>(s[2])) * width -
                        10,
                    0.01f)
            << "star " << i;
    }
}

// The score after one collect, as a step from the level's star thresholds.
enum class ScoreStep { BelowFirst, ExactlySecond, ExactlyThird, OneFifthAboveThird };

// Each step runs as a test of its own, with a new scene and a new score.
class ScoreBarStepTest : public ScoreBarTest, public testing::WithParamInterface<ScoreStep> {};

TEST_P(ScoreBarStepTest, FollowsTheScoreAcrossTheStarsAndStepsBackOnUndo) {
    const std::vector<std::int32_t> s = thresholds();
    ASSERT_EQ(s.size(), 3u);
    const int s3 = s[2];
    struct Case {
        int score;
        const char* stars;
        const char* starsAfterUndo; // one collect's 100 points lower
    };
    // The stars after the undo hold only while the thresholds lie far enough apart: the second at
    // least 100 above the first, the third at least 100 above the second, and a fifth of the third
    // at least 100.
    const Case cases[] = {{s[0] - 1, "000", "000"},
                          {s[1], "110", "100"},
                          {s3, "111", "110"},
                          {s3 * 6 / 5, "111", "111"}};
    // The step's enum value is the index here, so the rows above must keep the order of ScoreStep.
    const Case c = cases[static_cast<int>(GetParam())];
    // The bar spans to 1.2 × s3 = 6 × s3 / 5, so a score fills score × 500 / (6 × s3) percent.
    const auto expectedPercent = [s3](int score) { return std::min(100, score * 500 / (6 * s3)); };

    play();
    Coin::addGold(100000); // for the undo
    // The table's undo column is worked out for a drop of 100 points; if the first collect's worth
    // changes, this stops the test before the star checks mislead.
    ASSERT_EQ(gameComboPoints(1), 100);
    // Starting one collect short makes a single tap land exactly on the wanted score, for example
    // on the second threshold itself, where the star must already show.
    const int before = c.score - gameComboPoints(1);
    m_scene->arrangeScore(before);
    tapCard(card(1));
    settle();
    ASSERT_EQ(m_scene->game().score().score(), c.score);
    // Integer division cuts the fraction off: with a third threshold of 1000, a score of 1100
    // gives 550000 / 6000 = 91 percent, and 1200 gives exactly 100.
    EXPECT_EQ(percent(), static_cast<float>(expectedPercent(c.score)));
    EXPECT_EQ(earned(), c.stars);

    m_driver->tapNode(*m_scene->findNode("undobtn"));
    m_driver->step();
    settle();
    ASSERT_EQ(m_scene->game().score().score(), before);
    EXPECT_EQ(percent(), static_cast<float>(expectedPercent(before)));
    EXPECT_EQ(earned(), c.starsAfterUndo);
}

INSTANTIATE_TEST_SUITE_P(Steps, ScoreBarStepTest,
                         testing::Values(ScoreStep::BelowFirst, ScoreStep::ExactlySecond,
                                         ScoreStep::ExactlyThird, ScoreStep::OneFifthAboveThird));

// [SECTION] the in-game task ---------------------------------------------------------------

namespace {

// Card numbers (layout tags) of a 7, 8, 9 and 10: suit 1 is black, suit 2 red.
constexpr int kBlack7 = 7, kBlack8 = 8, kBlack9 = 9, kBlack10 = 10;
// Each suit takes 13 tags in a row, so the suit 2 cards start at 14 and their 8 is tag 21.
constexpr int kRed8 = 13 + 8;

// A run from the start card 6 lying open, with one card under all of it so that the game
// goes on once the run is collected.
std::vector<TestPlace> runOf(std::initializer_list<int> tags) {
    std::vector<TestPlace> places;
    // The name lists the lower card's own number and then the numbers of the cards on it: three
    // tags give "9_1_2_3". A ninth tag would take the number 9 a second time.
    std::string under = "9";
    int id = 1;
    for (const int tag : tags) {
        places.push_back(
            {std::to_string(id), tag, {100.0f + 130 * static_cast<float>(id), 700}, 1, 0});
        under += "_" + std::to_string(id);
        ++id;
    }
    // Tag 0 fixes no card, so the deck decides what lies here. No test collects it.
    places.push_back({under, 0, {360, 400}, 0, 0});
    return places;
}

} // namespace

// Runs the in-game task in the scene. A test opens the levels, may write its own task table, and
// then calls play; the task's progress is read both from the game and from the markers in the
// panel.
class TaskTest : public SceneTest {
protected:
    void TearDown() override {
        SceneTest::TearDown();
        swCsvMgr::DestroyInstance(); // the next test reads the shipped tables again
    }

    // Every task drawn is one of `combo` cards in a row paying award type `type` with
    // `number` cards: the real rows' rules on a table made for the case.
    void everyTaskIs(int combo, int type, int number) {
        const std::filesystem::path csv = m_dir / "content" / "csv";
        std::filesystem::create_directories(csv);
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before the tables are read again. Three heading rows come first. Row 1 has
        // probability 100 and the other two 0, which is what makes the draw certain.
        std::ofstream(csv / "task.csv")
            << "id,combo,awardtype,awardnum,probability\n"
               "int,int,int,int,int\n"
               "task,cards,type,number,percent\n"
            << "1," << combo << "," << type << "," << number << ",100\n2,6,2,2,0\n3,7,3,1,0\n";
        // Drops the tables already loaded; the next CreateInstance reads the new file. The assert
        // after it proves that the file was picked up.
        swCsvMgr::DestroyInstance();
        ASSERT_EQ(swCsvMgr::CreateInstance()->GetCsvtask()->Getcombo(1), combo);
    }
    static void openLevelsTwoAndThree() {
        UserLevelData::getInstance()->setLevelUnlock(2, 0, 0, 0);
        UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
    }
    void play(const std::vector<TestPlace>& layout) {
        writeLevel(kLevel, layout);
        startAndDeal(kLevel);
        m_driver->advance(2); // the markers grow in, the icon drops in
    }
    [[nodiscard]] engine::Node* panel() const { return m_scene->findNode("taskbg"); }
    [[nodiscard]] engine::Node* icon() const { return panel()->childByName("icon"); }
    // Shipped tasks differ in length, so the tests size their marker strings by the task actually
    // drawn.
    [[nodiscard]] int taskLength() const {
        return swCsvMgr::CreateInstance()->GetCsvtask()->Getcombo(
            static_cast<int>(m_scene->game().task().current().id));
    }
    void collect(std::initializer_list<int> ids) {
        for (const int id : ids) {
            tapCard(card(id));
            settle();
        }
    }
    [[nodiscard]] std::size_t flyingCoins() const {
        std::size_t coins = 0;
        for (engine::Node* child : m_driver->runningScene()->children()) {
            // Coins are told from the scene's other children by a tag from 1 to 5 and an empty
            // name. The condition adds 0 or 1 per child.
            coins += child->tag() >= 1 && child->tag() <= 5 && child->name().empty();
        }
        return coins;
    }
    // This is the number on the label, which can lag behind Coin::getGold() while award coins are
    // still in flight.
    [[nodiscard]] std::string goldShown() const {
        auto* label =
            dynamic_cast<engine::TextAtlas*>(m_scene->findNode("goldback")->childByName("num"));
        return label != nullptr ? label->text() : "<no label>";
    }
};

TEST_F(TaskTest, ThePanelShowsExactlyWhenLevelsTwoAndThreeAreOpenAndOnlyThenCollectsCount) {
    struct Case {
        const char* what;
        int openUpTo; // levels open beyond the first
        bool active;
    };
    // Opened levels stay open from one case to the next, so the rows must go from fewer to more.
    // With the last row first, the task would be active in all three.
    const Case cases[] = {
        {"a new player", 1, false}, {"level 2 open", 2, false}, {"levels 2 and 3 open", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int level = 2; level <= c.openUpTo; ++level) {
            UserLevelData::getInstance()->setLevelUnlock(level, 0, 0, 0);
        }
        writeLevel(kLevel, runOf({kBlack7, kRed8}));
        // Starts without waiting, unlike play(), because the panel must be seen hidden while the
        // deal still runs.
        start(kLevel);
        EXPECT_FALSE(panel()->isVisible()) << "nothing shows before the deal has ended";
        waitForDeal();
        EXPECT_EQ(panel()->isVisible(), c.active);
        const std::string empty(static_cast<std::size_t>(taskLength()), '-');
        EXPECT_EQ(taskMarkers(), empty);
        ASSERT_NE(icon(), nullptr);
        m_driver->advance(2);
        EXPECT_TRUE(icon()->isVisible());
        EXPECT_FLOAT_EQ(icon()->position().x, 230);
        EXPECT_NEAR(icon()->position().y, 24, 0.01f) << "the icon has dropped into the panel";
        EXPECT_FLOAT_EQ(panel()->childByName("combo0")->position().x, 30);
        EXPECT_FLOAT_EQ(panel()->childByName("combo0")->scale(), 1);

        collect({1, 2});
        // A locked task ignores collects altogether: no suit is noted and the markers stay empty.
        // An active one notes the black 7 and the red 8, shown as "br".
        EXPECT_EQ(m_scene->game().task().suits().size(), c.active ? 2u : 0u);
        EXPECT_EQ(taskMarkers().substr(0, 3), c.active ? "br-" : "---");
    }
}

TEST_F(TaskTest, EachAwardKindIsPaidFromTheIconAndDoubledForOneColour) {
    struct Case {
        const char* what;
        int type;
        int number;
        bool oneColour;
        int cards; // stock cards the award brings (0 for coins)
    };
    // Coin rows have the number 0 because their amount comes from the level's section and not from
    // the task row. One colour doubles either kind, so two stock cards become four.
    const Case cases[] = {
        {"coins", 1, 0, false, 0},       {"coins, one colour", 1, 0, true, 0},
        {"stock cards", 2, 2, false, 2}, {"stock cards, one colour", 2, 2, true, 4},
        {"a wild card", 3, 1, false, 1}, {"wild cards, one colour", 3, 1, true, 2},
    };
    // Copied before the loop, since everyTaskIs destroys the tables this comes from.
    const int taskCoins = sections().Getcombonum(kLevel);
    ASSERT_GT(taskCoins, 0);
    openLevelsTwoAndThree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        everyTaskIs(3, c.type, c.number);
        // The middle card alone decides the colour case: black 7, red 8, black 9 is mixed, while a
        // black 8 makes the whole run one colour.
        play(runOf({kBlack7, c.oneColour ? kBlack8 : kRed8, kBlack9}));
        const int gold = Coin::getGold();
        // A copy, not a reference: the award changes the scene's own list, and the new cards are
        // found by comparing the two.
        const std::vector<Poker*> before = m_scene->stockCards();
        // The reference keeps the icon alive after the award takes it off the panel, so its
        // missing parent can still be checked.
        const engine::Ref<engine::Node> taskIcon(icon());
        // Taken before the collects, because the icon loses its parent with the award and its
        // place can no longer be converted.
        const engine::Vec2 iconOnScreen =
            taskIcon->parent()->convertToWorldSpace(taskIcon->position());
        m_audio->clearCalls();

        collect({1, 2});
        EXPECT_EQ(m_audio->effectPlays("sound/receivetaskaward.mp3"), 0u);
        // Tapped directly, without settle(): the award is paid within the tap, but its cards and
        // coins are still at their starting places.
        m_driver->tapNode(*card(3)->front()); // seen before the next frame moves anything
        EXPECT_EQ(m_audio->effectPlays("sound/receivetaskaward.mp3"), 1u);
        EXPECT_EQ(taskIcon->parent(), nullptr) << "the icon went with the award";
        // Each collect pays as many coins as its position in the run.
        const int collectCoins = 1 + 2 + 3;
        const int awardCoins = c.cards == 0 ? taskCoins * (c.oneColour ? 2 : 1) : 0;
        EXPECT_EQ(Coin::getGold(), gold + collectCoins + awardCoins);
        EXPECT_EQ(m_scene->game().score().coins(), collectCoins + awardCoins);

        const std::vector<Poker*>& stock = m_scene->stockCards();
        ASSERT_EQ(stock.size(), before.size() + static_cast<std::size_t>(c.cards));
        EXPECT_EQ(m_scene->stockCount(), static_cast<int>(stock.size()));
        EXPECT_EQ(stock.back(), before.back()) << "the top card stays on top";
        std::vector<Poker*> added;
        for (std::size_t i = 0; i < stock.size(); ++i) {
            if (std::find(before.begin(), before.end(), stock[i]) == before.end()) {
                added.push_back(stock[i]);
                // Two new cards land at places 1 and 3, four at 1, 3, 5 and 7, counted from the
                // bottom. This needs a stock with enough old cards to go between them.
                EXPECT_EQ(i % 2, 1u) << "every other place from the bottom";
            }
        }
        ASSERT_EQ(added.size(), static_cast<std::size_t>(c.cards));
        for (Poker* card : added) {
            // The new cards belong to the stock at once; only their pictures still have to travel.
            // They start small, at the icon, and wild cards already show their face.
            EXPECT_EQ(card->getPokerFace() == Wild, c.type == 3);
            EXPECT_EQ(card->isPositive(), c.type == 3) << "wild cards lie face up";
            const engine::Vec2 at = card->parent()->convertToWorldSpace(card->position());
            EXPECT_NEAR(at.x, iconOnScreen.x, 0.5f) << "it starts at the icon";
            EXPECT_NEAR(at.y, iconOnScreen.y, 0.5f);
            EXPECT_FLOAT_EQ(card->scale(), 0.3f);
        }
        if (c.cards == 0) {
            EXPECT_EQ(flyingCoins(), 5u) << "coins fly from the icon to the counter";
            // The balance already includes the award, while the label shows just the three
            // collects until the coins arrive.
            EXPECT_EQ(goldShown(), std::to_string(gold + collectCoins));
        }
        m_driver->step();

        m_driver->advance(2.5f);
        EXPECT_EQ(goldShown(), std::to_string(Coin::getGold())) << "the counter caught up";
        EXPECT_EQ(flyingCoins(), 0u);
        const int count = static_cast<int>(stock.size());
        for (int i = 0; i < count; ++i) {
            Poker* card = stock[static_cast<std::size_t>(i)];
            EXPECT_FLOAT_EQ(card->position().x, stockPlaceX(i, count)) << i;
            EXPECT_FLOAT_EQ(card->position().y, 0) << i;
            EXPECT_FLOAT_EQ(card->scale(), 1) << i;
            EXPECT_NEAR(card->rotation(), 0, 1e-3) << i;
            // Coin awards leave the stock alone, so the drawing order is checked only where cards
            // were added.
            if (c.cards > 0) {
                EXPECT_EQ(card->localZOrder(), i) << "the stock laid out anew";
            }
            // Just the top card may be tapped to draw, even when wild cards further down lie face
            // up.
            EXPECT_EQ(card->isOpenMode(), i == count - 1) << i;
        }
        // A new task: fresh markers and icon, the old ones risen away.
        EXPECT_EQ(taskMarkers(), std::string(static_cast<std::size_t>(taskLength()), '-'));
        EXPECT_NE(icon(), nullptr);
        EXPECT_EQ(panel()->childByName("temp"), nullptr);
        EXPECT_EQ(m_scene->game().task().suits().size(), 0u);
    }
}

TEST_F(TaskTest, ExtraCardsGoIntoAShortOrEmptyStockBelowItsTopCard) {
    struct Case {
        const char* what;
        int stockLeft;
        int cards;
        std::vector<int> newAt; // indices of the new cards, from the bottom
    };
    // With too few old cards to alternate, the new ones go to the bottom: two old cards end up at
    // 3 and 4 above three new ones. An empty stock has no old top, so the last new card takes that
    // role.
    const Case cases[] = {{"two cards and three more", 2, 3, {0, 1, 2}},
                          {"an empty stock and two cards", 0, 2, {0, 1}}};
    openLevelsTwoAndThree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        everyTaskIs(3, 2, c.cards);
        play(runOf({kBlack7, kRed8, kBlack9}));
        // Each case plays the level anew and draws the stock down first, so that the award meets
        // exactly the number of cards the case names.
        while (static_cast<int>(m_scene->stockCards().size()) > c.stockLeft) {
            nextStockCard(6); // the 7 stays playable
            tapStock();
            settle();
        }
        const std::vector<Poker*> before = m_scene->stockCards();
        // The end button shows exactly when the stock has run out; the award must hide it again,
        // since there are cards to draw once more.
        EXPECT_EQ(m_scene->findNode("endgame")->isVisible(), c.stockLeft == 0);
        collect({1, 2, 3});
        const std::vector<Poker*>& stock = m_scene->stockCards();
        ASSERT_EQ(stock.size(), before.size() + static_cast<std::size_t>(c.cards));
        std::vector<int> newAt;
        for (std::size_t i = 0; i < stock.size(); ++i) {
            if (std::find(before.begin(), before.end(), stock[i]) == before.end()) {
                newAt.push_back(static_cast<int>(i));
            }
        }
        EXPECT_EQ(newAt, c.newAt);
        EXPECT_FALSE(m_scene->findNode("endgame")->isVisible());
        EXPECT_FALSE(m_scene->findNode("addpokerbtn")->isVisible());
        EXPECT_TRUE(stock.back()->isOpenMode());
        const int count = m_scene->stockCount();
        // Being marked open is not enough: a real tap shows that the card brought by the award, or
        // left above it, can be drawn.
        tapStock();
        EXPECT_EQ(m_scene->stockCount(), count - 1) << "the top card draws";
    }
}

TEST_F(TaskTest, ATaskCompletedAndThenUndoneKeepsItsAwardAndCountsAfresh) {
    openLevelsTwoAndThree();
    everyTaskIs(3, 1, 0);
    play(runOf({kBlack7, kRed8, kBlack9}));
    // Coins to pay for the undo; without enough gold it could not be bought.
    Coin::addGold(10000);
    collect({1, 2, 3});
    const int gold = Coin::getGold();
    const int score = m_scene->game().score().score();
    ASSERT_EQ(score, 100 + 150 + 200);
    ASSERT_EQ(m_scene->game().task().suits().size(), 0u) << "a new task was drawn";
    // The first entry is the price of the first undo. It is read after everyTaskIs has reloaded
    // the tables.
    const int price = sections().Getundoprice(kLevel)[0];

    m_driver->tapNode(*m_scene->findNode("undobtn"));
    m_driver->step();
    settle();
    EXPECT_EQ(card(3)->parent(), m_scene->layoutArea()) << "the nine is back";
    // The third collect's 200 points go back, leaving 250. Its coins and the award are kept, and
    // the undo's price comes off the gold.
    EXPECT_EQ(m_scene->game().score().score(), 100 + 150);
    EXPECT_EQ(Coin::getGold(), gold - price) << "the award, like the coins, stays paid";
    EXPECT_EQ(m_scene->game().task().suits().size(), 0u);
    EXPECT_EQ(taskMarkers(), "---") << "the new task has nothing to take back";

    tapCard(card(3));
    settle();
    EXPECT_EQ(m_scene->game().score().score(), score) << "the nine scores its 200 again";
    // The undo put the run back to two cards, so the nine is third again and earns 200 points and
    // 3 coins, yet it is the first card of the new task and completes nothing.
    EXPECT_EQ(m_scene->game().task().suits().size(), 1u) << "it counts toward the new task";
    EXPECT_EQ(taskMarkers(), "b--");
    EXPECT_EQ(Coin::getGold(), gold - price + 3) << "its coins, and no second award";
}

TEST_F(TaskTest, UndoingACollectEmptiesItsMarker) {
    openLevelsTwoAndThree();
    play(runOf({kBlack7, kRed8, kBlack9}));
    Coin::addGold(10000);
    collect({1, 2});
    // Shipped tasks have more than three markers, so the comparison is limited to the first three.
    ASSERT_EQ(taskMarkers().substr(0, 3), "br-");
    m_driver->tapNode(*m_scene->findNode("undobtn"));
    m_driver->step();
    settle();
    EXPECT_EQ(taskMarkers().substr(0, 3), "b--");
    EXPECT_EQ(taskState(), "1");
}

TEST_F(TaskTest, TheFourthCardInARowRaisesTheCombosOfFourCounter) {
    struct Case {
        const char* what;
        bool active;
        int counted;
    };
    // The locked row must come first: opened levels carry over, and so does the saved counter,
    // which the check after three cards expects at 0 in both rows.
    const Case cases[] = {{"levels 2 and 3 locked: no task, no count", false, 0},
                          {"the task running", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.active) {
            openLevelsTwoAndThree();
        }
        play(runOf({kBlack7, kBlack8, kBlack9, kBlack10}));
        // A task of four or fewer would be completed by the fourth card, and its award would mix
        // with the counter being checked.
        ASSERT_GT(taskLength(), 4) << "the shipped tasks are longer than four";
        collect({1, 2, 3});
        EXPECT_EQ(TaskData::get4CombosTimes(), 0);
        collect({4});
        EXPECT_EQ(engine::Settings::instance().getInt("save_4combos_times", 0), c.counted);
        EXPECT_EQ(engine::Settings::instance().getBool("save_task_needtip", false), c.active)
            << "the map's task mark";
    }
}

// [SECTION] coin labels --------------------------------------------------------------------

namespace {

// The coin labels under the scene's root, in child order.
std::vector<engine::Node*> coinLabels(const GameScene& scene) {
    std::vector<engine::Node*> labels;
    for (engine::Node* child : scene.rootNode()->children()) {
        // The layout's own template carries another name, so the list holds the copies made for
        // collects, including hidden ones waiting for reuse.
        if (child->name() == GameBase::kCoinLabel) {
            labels.push_back(child);
        }
    }
    return labels;
}

std::string amountOn(const engine::Node* label) {
    auto* number = dynamic_cast<engine::TextAtlas*>(label->childByName("num"));
    return number != nullptr ? number->text() : "<no number>";
}

} // namespace

using CoinLabelTest = SceneTest;

TEST_F(CoinLabelTest, EachCollectFloatsItsCoinsUpFromTheCardAndTheLabelIsReused) {
    writeLevel(kLevel, runOf({kBlack7, kRed8, kBlack9}));
    startAndDeal(kLevel);
    ASSERT_TRUE(coinLabels(*m_scene).empty());
    Poker* seven = card(1);
    // The card and the label have different parents, so the card's place goes through screen
    // coordinates into those of the root, where the label hangs.
    const engine::Vec2 onScreen = seven->parent()->convertToWorldSpace(seven->position());
    const engine::Vec2 place = m_scene->rootNode()->convertToNodeSpace(onScreen);
    m_driver->tapNode(*seven->front());

    std::vector<engine::Node*> labels = coinLabels(*m_scene);
    ASSERT_EQ(labels.size(), 1u);
    engine::Node* label = labels[0];
    EXPECT_EQ(amountOn(label), "1") << "1 gold per card times the combo";
    EXPECT_EQ(label->localZOrder(), 10);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->opacity(), 0);
    // The label's position is its left edge; half its width has to be added to reach the centre.
    EXPECT_NEAR(label->position().x + label->contentSize().width / 2, place.x, 0.01f)
        << "centred on the card";
    EXPECT_NEAR(label->position().y, place.y, 0.01f);
    EXPECT_NE(m_scene->findNode("coinaward"), label) << "the layout's template stays as it is";
    EXPECT_FALSE(m_scene->findNode("coinaward")->isVisible());

    m_driver->advance(0.15f);
    EXPECT_EQ(label->opacity(), 255) << "faded in";
    m_driver->advance(0.8f);
    EXPECT_NEAR(label->position().y, place.y + 50, 0.01f) << "risen by 50";
    m_driver->advance(0.9f);
    // The label is hidden but stays a child of the root, which is how the next collect can take it
    // again.
    EXPECT_FALSE(label->isVisible()) << "faded out and put away";

    settle();
    tapCard(card(2));
    labels = coinLabels(*m_scene);
    ASSERT_EQ(labels.size(), 1u) << "the label is used again";
    EXPECT_EQ(labels[0], label);
    EXPECT_EQ(amountOn(label), "2");
    // No settle() after the second card, so its label is still in use and cannot be taken for the
    // third.
    tapCard(card(3));
    EXPECT_EQ(coinLabels(*m_scene).size(), 2u) << "the first is still rising: a second copy";
}

// [SECTION] an honest undo -----------------------------------------------------------------

TEST_F(ScoreBarTest, CollectCollectDrawAndThreeUndosLeaveScoreAndStarsAsBeforeTheFirstCollect) {
    const std::vector<std::int32_t> s = thresholds();
    ASSERT_EQ(s.size(), 3u);
    play();
    Coin::addGold(100000); // for the undos
    // Just below the first star: the two collects (100 + 150) reach it.
    const int before = s[0] - 200;
    m_scene->arrangeScore(before);
    // Brings the bar in line with the score just set, so that the fill and stars noted next are a
    // true starting point.
    m_scene->updateScoreLoadBar();
    const std::string starsBefore = earned();
    const float fillBefore = percent();
    ASSERT_EQ(starsBefore, "000");

    tapCard(card(1));
    tapCard(card(2));
    settle();
    ASSERT_EQ(m_scene->game().score().score(), before + 250);
    ASSERT_EQ(earned(), "100");
    nextStockCard(6);
    tapStock();
    settle();
    ASSERT_EQ(m_scene->game().score().combo(), 0) << "the draw ended the run";

    int score = m_scene->game().score().score();
    // The undos run backwards through the moves: the draw, then the 8 with its 150 points, then
    // the 7 with its 100. The score may stay level on a step but must not rise.
    for (int undo = 1; undo <= 3; ++undo) {
        SCOPED_TRACE(undo);
        m_driver->tapNode(*m_scene->findNode("undobtn"));
        m_driver->step();
        settle();
        EXPECT_LE(m_scene->game().score().score(), score) << "an undo never raises the score";
        score = m_scene->game().score().score();
    }
    EXPECT_EQ(m_scene->game().score().score(), before);
    EXPECT_EQ(earned(), starsBefore);
    EXPECT_EQ(percent(), fillBefore);
    EXPECT_EQ(m_scene->wasteFace(), 6) << "back to the start card";

    // Replaying the same two cards scores them once, as the first time.
    tapCard(card(1));
    // The total comes to 250 again only if the undos also put the combo back to 0; a leftover
    // combo would pay these cards more.
    tapCard(card(2));
    settle();
    EXPECT_EQ(m_scene->game().score().score(), before + 250);
    EXPECT_EQ(earned(), "100");
}
