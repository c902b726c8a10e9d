#include "SceneFixture.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Widget.h"
#include "progress/UserLevelData.h"

namespace {

// From the start card 6 of level 1: the open 7 can be collected.
const std::vector<TestPlace> kPlayable = {{"1", 7, {360, 700}, 1, 0}, {"2", 3, {560, 300}, 0, 0}};
// From a 6 nothing can be collected.
const std::vector<TestPlace> kNoMove = {{"1", 13, {360, 700}, 1, 0}, {"2", 3, {560, 300}, 0, 0}};

bool shaking(const Poker* card) {
    return card->effectAnimation() != nullptr &&
           card->effectAnimation()->animation().currentMovementName() == "paidoudongtishichi" &&
           card->effectAnimation()->animation().isPlaying();
}

} // namespace

class GuideTest : public SceneTest {
protected:
    void play(const std::vector<TestPlace>& layout) {
        writeLevel(1, layout);
        startAndDeal(1);
    }
    [[nodiscard]] engine::Node* stockHand() const {
        return m_scene->rootNode()->childByName("zhuye_shoushi_coco");
    }
    [[nodiscard]] engine::Node* overlay() const {
        return m_scene->rootNode()->childByName("layerGuide");
    }
};

TEST_F(GuideTest, AfterEightIdleSecondsPlayableCardsShakeElseTheHandPointsAtTheStock) {
    struct Case {
        const char* what;
        const std::vector<TestPlace>* layout;
        bool shakes;
        bool hand;
    };
    const Case cases[] = {{"a playable open card shakes", &kPlayable, true, false},
                          {"with none the hand points at the stock", &kNoMove, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play(*c.layout);
        Poker* first = card(1);
        m_driver->advance(7.5f);
        EXPECT_FALSE(shaking(first)) << "not before eight seconds";
        EXPECT_EQ(stockHand(), nullptr);
        m_driver->advance(1.6f);
        EXPECT_EQ(shaking(first), c.shakes);
        EXPECT_EQ(stockHand() != nullptr, c.hand);
        EXPECT_EQ(m_scene->isHintShown(), c.hand);
        if (c.shakes) {
            settle();
            bool again = false;
            for (int tick = 0; tick < 40 && !again; ++tick) {
                m_driver->advance(0.25f);
                again = shaking(first);
            }
            EXPECT_TRUE(again) << "after eight more idle seconds it shakes again";
        } else {
            tapStock();
            EXPECT_EQ(stockHand(), nullptr) << "the draw takes the hand away";
            EXPECT_FALSE(m_scene->isHintShown());
        }
        m_driver.reset();
        m_driver = std::make_unique<engine::HeadlessDriver>();
    }
}

TEST_F(GuideTest, TheCollectTutorialLetsOnlyTheHighlightedCardBeTappedAndIsStoredOnce) {
    tutorialDue("guidecollect");
    play(kPlayable);
    Poker* seven = card(1);
    EXPECT_EQ(overlay(), nullptr) << "not before half a second after the deal";
    m_driver->advance(0.6f);
    ASSERT_NE(overlay(), nullptr) << "the end of the deal opens it";
    EXPECT_EQ(seven->parent(), overlay()) << "the playable card lies on the overlay";
    const std::size_t stock = m_scene->stockCards().size();
    tapStock();
    EXPECT_EQ(m_scene->stockCards().size(), stock) << "the overlay swallows the stock tap";
    tapCard(seven);
    settle();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(m_scene->wasteCard(), seven);
    EXPECT_FALSE(engine::Settings::instance().getBool("guidecollect", true));
}

TEST_F(GuideTest, TheCollectTutorialIsNotShownWithoutACardToCollect) {
    tutorialDue("guidecollect");
    play(kNoMove);
    m_driver->advance(1);
    EXPECT_EQ(overlay(), nullptr) << "an overlay with nothing to tap would lock the game";
    m_scene->guideLevelInit(1);
    EXPECT_EQ(overlay(), nullptr);
    tapStock();
    EXPECT_EQ(m_scene->record()->getOperationSize(), 1);
}

TEST_F(GuideTest, TheUndoTutorialTakesBackTheDrawForFreeAndIsStored) {
    UserLevelData::getInstance()->setLevelUnlock(2, 0, 0, 0);
    UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
    tutorialDue("guideundo");
    play(kPlayable);
    nextStockCard(2);
    tapStock();
    settle();
    ASSERT_EQ(m_scene->record()->getOperationSize(), 1);
    const int gold = storedGold();
    m_scene->guideLevelInit(2);
    ASSERT_NE(overlay(), nullptr);
    engine::Node* copy = nullptr;
    for (engine::Node* child : overlay()->children()) {
        if (child->name() == "undobtn") {
            copy = child;
        }
    }
    ASSERT_NE(copy, nullptr);
    m_driver->tapNode(*copy);
    m_driver->step();
    settle();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(m_scene->record()->getOperationSize(), 0);
    EXPECT_EQ(m_scene->wasteFace(), 6);
    EXPECT_EQ(storedGold(), gold) << "the tutorial's undo is free";
    EXPECT_FALSE(engine::Settings::instance().getBool("guideundo", true));
}
