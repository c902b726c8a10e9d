#include "game/Challenge.h"

#include "SceneFixture.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "game/model/LevelRulesFromTables.h"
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
    // The goals' progress the newest logged draw saved for its undo.
    [[nodiscard]] std::vector<int> savedProgress() const {
        const auto* entry = std::get_if<DrawEntry>(&m_scene->game().log().newest());
        return entry != nullptr ? entry->goalProgress : std::vector<int>{-1};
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
        ChallengeGoal played =
            challengeGoalFromTables(*swCsvMgr::CreateInstance(), static_cast<int>(c.goal));
        for (const Card& card : c.cards) {
            played.feed(card.face, card.suit);
        }
        goal->showProgress(played.progress());
        const bool met = c.progress == static_cast<int>(goal->getChallengeContent().size());
        EXPECT_EQ(goal->getCurChallengePokerIndex(), c.progress) << "goal " << c.goal;
        EXPECT_EQ(goal->isFinish(), met) << "goal " << c.goal;
        EXPECT_EQ(ticks(*goal), c.progress) << "goal " << c.goal;
        goal->release();
    }
}

TEST_F(ChallengeTest, ATrackerTicksTheProgressItShows) {
    Challenge* goal = Challenge::create(kTwoBlack, true);
    ASSERT_NE(goal, nullptr);
    goal->retain();
    ASSERT_EQ(goal->childCount(), 2u);
    EXPECT_EQ(goal->childByTag(0)->position().x, -20);
    EXPECT_EQ(goal->childByTag(1)->position().x, 20);
    goal->showProgress(2);
    ASSERT_TRUE(goal->isFinish());
    EXPECT_EQ(ticks(*goal), 2);
    goal->showProgress(1);
    EXPECT_FALSE(goal->isFinish());
    EXPECT_EQ(ticks(*goal), 1);
    goal->showProgress(0);
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 0);
    EXPECT_EQ(ticks(*goal), 0);
    goal->release();
}

TEST_F(ChallengeTest, PlayFeedsTheGoalsDrawsBreakTheRunAndUndoStepsBack) {
    Challenge* goal = play();
    ASSERT_NE(goal, nullptr);
    ASSERT_TRUE(m_scene->game().rules().challenge);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(goal->parent(), panel());
    ASSERT_EQ(m_scene->challenges().size(), 1u);

    // a draw onto a 6 keeps the goal at 0 and saves its progress in the log
    draw(6, 1);
    EXPECT_EQ(savedProgress(), std::vector<int>{0});

    tapCard(card(1)); // black 7
    settle();
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 1);
    EXPECT_EQ(m_scene->game().goals().progress(), std::vector<int>{1});

    // a draw after a matching collect takes its tick away; undoing it brings it back
    draw(6, 2);
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 0);
    EXPECT_EQ(ticks(*goal), 0);
    EXPECT_EQ(savedProgress(), std::vector<int>{1});
    undo();
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 1);
    EXPECT_EQ(ticks(*goal), 1);

    // the second black card meets the goal and completes the level's goals
    tapCard(card(2)); // black 8 on the 7
    settle();
    EXPECT_TRUE(goal->isFinish());
    EXPECT_TRUE(m_scene->game().goals().complete());
    EXPECT_FALSE(goal->isVisible());
    EXPECT_NE(panel()->childByName("compile"), nullptr);

    // undoing that collect brings the goal back on screen, one step short
    undo();
    EXPECT_FALSE(m_scene->game().goals().complete());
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
    ASSERT_TRUE(m_scene->game().goals().complete());
    tapCard(card(3)); // red 9 on the 8: goals complete, no longer fed
    settle();
    EXPECT_EQ(goal->getCurChallengePokerIndex(), 2);
    EXPECT_TRUE(goal->isFinish());
}

TEST_F(ChallengeTest, ASectionWhoseGoalListIsZeroIsANormalLevel) {
    startAndDeal(1);
    ASSERT_NE(m_scene, nullptr);
    EXPECT_FALSE(m_scene->game().rules().challenge);
    draw(6, 1);
    EXPECT_TRUE(savedProgress().empty());
}
