#include "game/Challenge.h"

#include "SceneFixture.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "progress/Coin.h"
#include "progress/UserLevelData.h"

#include <utility>

namespace {

// Goal 2 of the shipped table: two black cards in a row.
constexpr int kLevel = 10002;
constexpr std::uint32_t kTwoBlack = 2;

struct Card {
    int face;
    int suit;
};

int ticks(const Challenge& goal) {
    int count = 0;
    for (engine::Node* picture : goal.children()) {
        count += picture->childByName("gou") != nullptr ? 1 : 0;
    }
    return count;
}

// A 7 and an 8 of clubs (black), a red 9, and a king that stays so the game goes on.
const std::vector<TestPlace> kRun = {{"1", 7, {360, 700}, 1, 0},
                                     {"2", 8, {200, 500}, 1, 0},
                                     {"3", 22, {520, 500}, 1, 0},
                                     {"4", 26, {360, 300}, 1, 0}};

} // namespace

class ChallengeTest : public SceneTest {
protected:
    // The step pictures and ticks come from the interface atlas the loading scene preloads.
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(engine::SpriteFrameCache::instance().addAtlas("GameUI/ui.atlas.json"));
    }
    void TearDown() override {
        engine::SpriteFrameCache::instance().removeAll();
        SceneTest::TearDown();
    }
    Challenge* play() {
        UserLevelData::getInstance()->setLevelUnlock(2, 0, 0, 0);
        UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
        writeLevel(kLevel, kRun);
        startAndDeal(kLevel);
        Coin::addGold(100000);
        // The goals dialog opens after the deal; its OK hands the trackers over.
        engine::Node* dialog = m_driver->director().runningScene()->childByName("ChallengeStrak");
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) {
            return nullptr;
        }
        m_driver->advance(0.5f);
        m_driver->tapNode(*dialog->findDescendant("okbtn"));
        m_driver->step();
        settle();
        EXPECT_EQ(m_scene->challenges().size(), 1u);
        return m_scene->challenges().empty() ? nullptr : m_scene->challenges().front().get();
    }
    void draw(int face, int suit) {
        nextStockCard(face, suit);
        tapStock();
        settle();
    }
    void undo() {
        engine::Node* button = m_scene->findNode("undobtn");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        m_driver->tapNode(*button);
        m_driver->step();
        settle();
    }
    [[nodiscard]] engine::Node* panel() const {
        return m_scene->rootNode()->childByName("challengebg");
    }
    [[nodiscard]] const GameData::OperationInfo& lastEntry() const {
        return m_scene->record()->operations().back();
    }
};

TEST_F(ChallengeTest, AGoalCountsOnlyAnUnbrokenRunOfMatchingCards) {
    struct Case {
        std::uint32_t goal;
        std::vector<Card> cards;
        int progress;
    };
    const std::vector<Case> cases = {
        {11, {{3, 2}, {9, 1}, {5, 4}}, 3}, // red, black, red
        {11, {{3, 2}, {9, 2}}, 0},         // the red 9 is not tried against the first step
        {11, {{3, 1}}, 0},
        {8, {{7, 1}, {2, 3}, {9, 3}}, 3}, // a 7, then two black cards
        {8, {{7, 3}, {2, 2}}, 0},
        {6, {{1, 4}, {2, 2}}, 2}, // an ace, then a 2
        {6, {{2, 1}}, 0},
    };
    for (const Case& c : cases) {
        Challenge* goal = Challenge::create(c.goal, false);
        ASSERT_NE(goal, nullptr);
        goal->retain();
        for (const Card& card : c.cards) {
            goal->addChallengePoker(Poker::create(card.face, card.suit, true));
        }
        const bool met = c.progress == static_cast<int>(goal->getChallengeContent().size());
        EXPECT_EQ(goal->getCurChallengePokerIndex(), c.progress) << "goal " << c.goal;
        EXPECT_EQ(goal->isFinish(), met) << "goal " << c.goal;
        EXPECT_EQ(ticks(*goal), c.progress) << "goal " << c.goal;
        goal->release();
    }
}

TEST_F(ChallengeTest, AMetGoalKeepsItsStateUntilItStepsBack) {
    Challenge* goal = Challenge::create(kTwoBlack, true);
    ASSERT_NE(goal, nullptr);
    goal->retain();
    ASSERT_EQ(goal->childCount(), 2u);
    EXPECT_EQ(goal->childByTag(0)->position().x, -20);
    EXPECT_EQ(goal->childByTag(1)->position().x, 20);
    goal->addChallengePoker(Poker::create(3, 1, true));
    goal->addChallengePoker(Poker::create(9, 3, true));
    ASSERT_TRUE(goal->isFinish());

    goal->setCurChallengePokerIndex(0);
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 2) << "a met goal ignores saved progress";
    goal->reduseChallengePoker();
    EXPECT_FALSE(goal->isFinish());
    EXPECT_EQ(ticks(*goal), 1);
    goal->addChallengePoker(nullptr);
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 0);
    goal->release();
}

TEST_F(ChallengeTest, PlayFeedsTheGoalsDrawsBreakTheRunAndUndoStepsBack) {
    Challenge* goal = play();
    ASSERT_NE(goal, nullptr);
    ASSERT_TRUE(m_scene->record()->isChallengeLevel());
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(goal->parent(), panel());
    ASSERT_EQ(m_scene->challenges().size(), 1u);

    // a draw onto a 6 keeps the goal at 0 and saves its progress in the log
    draw(6, 1);
    EXPECT_EQ(lastEntry().challengeDetail, "0");

    tapCard(card(1)); // black 7
    settle();
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 1);
    EXPECT_EQ(lastEntry().challengeDetail, "2") << "the collect notes the goals it fed";
    EXPECT_EQ(m_scene->getChallengeState(), "1");

    // a draw after a matching collect takes its tick away; undoing it brings it back
    draw(6, 2);
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 0);
    EXPECT_EQ(ticks(*goal), 0);
    EXPECT_EQ(lastEntry().challengeDetail, "1");
    undo();
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 1);
    EXPECT_EQ(ticks(*goal), 1);

    // the second black card meets the goal and completes the level's goals
    tapCard(card(2)); // black 8 on the 7
    settle();
    EXPECT_TRUE(goal->isFinish());
    EXPECT_TRUE(m_scene->record()->isChallengeComplete());
    EXPECT_FALSE(goal->isVisible());
    EXPECT_NE(panel()->childByName("compile"), nullptr);

    // undoing that collect brings the goal back on screen, one step short
    undo();
    EXPECT_FALSE(m_scene->record()->isChallengeComplete());
    EXPECT_TRUE(goal->isVisible());
    EXPECT_EQ(panel()->childByName("compile"), nullptr);
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 1);
    EXPECT_FALSE(goal->isFinish());

    // once every goal is met, collects no longer feed the goals
    tapCard(card(3)); // red 9 is no neighbour of the 7: nothing changes
    settle();
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 1);
    tapCard(card(2)); // black 8
    settle();
    ASSERT_TRUE(m_scene->record()->isChallengeComplete());
    tapCard(card(3)); // red 9 on the 8: goals complete, no longer fed
    settle();
    EXPECT_EQ(lastEntry().challengeDetail, "");
    EXPECT_TRUE(goal->isFinish());
}

TEST_F(ChallengeTest, UndoingACollectLeavesAGoalMetEarlierAlone) {
    Challenge* first = play();
    ASSERT_NE(first, nullptr);
    // a second goal (ace then 2) that this layout cannot meet
    Challenge* second = Challenge::create(6, true);
    engine::Node* host = engine::Node::create();
    host->addChild(second);
    m_driver->director().runningScene()->addChild(host);
    // Joining a second panel puts its goal after the first.
    m_scene->initChallenge(host);
    settle();
    ASSERT_EQ(m_scene->challenges().size(), 2u);

    draw(6, 1);
    tapCard(card(1));
    settle();
    tapCard(card(2));
    settle();
    ASSERT_TRUE(first->isFinish());
    ASSERT_FALSE(m_scene->record()->isChallengeComplete());
    tapCard(card(3)); // red 9 fed only the unmet goal
    settle();
    EXPECT_EQ(lastEntry().challengeDetail, "6");
    undo();
    EXPECT_TRUE(first->isFinish()) << "the goal met before the undone collect stays met";
    EXPECT_EQ(first->getCurChallengePokerIndex(), 2);
}

TEST_F(ChallengeTest, ASectionWhoseGoalListIsZeroIsANormalLevel) {
    startAndDeal(1);
    ASSERT_NE(m_scene, nullptr);
    EXPECT_FALSE(m_scene->record()->isChallengeLevel());
    draw(6, 1);
    EXPECT_EQ(lastEntry().challengeDetail, "");
}
