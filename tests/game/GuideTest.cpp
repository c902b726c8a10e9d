/*
 * Plays short games through a headless driver and checks the guidance a player gets: the idle
 * hint, and the tutorials that open as an overlay node on the scene's root. A test marks a
 * tutorial as due in the settings, deals a level, moves time on with the driver and looks whether
 * the overlay is there. Ending a tutorial stores false under its key, and that keeps it from
 * opening again. Settings outlive a deal, so the tests that loop over levels depend on the order
 * of their cases. Waits are chosen to fall just before or just after the moment something is due.
 */
#include "SceneFixture.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "progress/UserLevelData.h"

namespace {

// From the start card 6 of level 1: the open 7 can be collected.
const std::vector<TestPlace> kPlayable = {{"1", 7, {360, 700}, 1, 0}, {"2", 3, {560, 300}, 0, 0}};
// From a 6 nothing can be collected.
const std::vector<TestPlace> kNoMove = {{"1", 13, {360, 700}, 1, 0}, {"2", 3, {560, 300}, 0, 0}};

// The null check must come first, because a card without an effect has no animation to ask. The
// movement name says which effect it is, and isPlaying() tells a running shake from one that has
// ended.
bool shaking(const Poker* card) {
    return card->effectAnimation() != nullptr &&
           card->effectAnimation()->animation().currentMovementName() == "paidoudongtishichi" &&
           card->effectAnimation()->animation().isPlaying();
}

} // namespace

class GuideTest : public SceneTest {
protected:
    // The layout is written before the start so that the deal finds it. On return the cards are
    // dealt, and the waits in the tests count from there.
    void play(const std::vector<TestPlace>& layout) {
        writeLevel(1, layout);
        startAndDeal(1);
    }
    // Null while no hand is shown, so the tests compare the result with nullptr. The same holds
    // for overlay() below. Look both up again after a step that may remove the node instead of
    // keeping the pointer.
    [[nodiscard]] engine::Node* stockHand() const {
        return m_scene->rootNode()->childByName("zhuye_shoushi_coco");
    }
    [[nodiscard]] engine::Node* overlay() const {
        return m_scene->rootNode()->childByName("layerGuide");
    }
};

// Both cases run the same clock and differ just in the layout: from the start card 6 either the 7
// can be collected, or neither the king nor the 3 can.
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
        // 7.5 seconds stay below the limit of eight, and the 1.6 added further down make 9.1, so
        // the two checks enclose the moment the hint is due.
        m_driver->advance(7.5f);
        EXPECT_FALSE(shaking(first)) << "not before eight seconds";
        EXPECT_EQ(stockHand(), nullptr);
        m_driver->advance(1.6f);
        EXPECT_EQ(shaking(first), c.shakes);
        EXPECT_EQ(stockHand() != nullptr, c.hand);
        // isHintShown() stands for the hand alone: it is expected to be false while a card shakes.
        EXPECT_EQ(m_scene->isHintShown(), c.hand);
        if (c.shakes) {
            // Settling first keeps the loop from taking the first shake for the second one.
            settle();
            bool again = false;
            // Looks every quarter second for at most 40 * 0.25 = 10 seconds. One long advance
            // could land after the shake has already ended and miss it.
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
        // The old driver is destroyed before the next one is built. With the assignment alone, the
        // new driver would be constructed while the old one still existed.
        m_driver.reset();
        m_driver = std::make_unique<engine::HeadlessDriver>();
    }
}

// Follows one tutorial from the deal to the stored key: closed at first, open after 0.6 seconds,
// deaf to the stock, and ended by a tap on the card it holds up.
TEST_F(GuideTest, TheCollectTutorialLetsOnlyTheHighlightedCardBeTappedAndIsStoredOnce) {
    tutorialDue("guidecollect");
    play(kPlayable);
    Poker* seven = card(1);
    EXPECT_EQ(overlay(), nullptr) << "not before half a second after the deal";
    m_driver->advance(0.6f);
    ASSERT_NE(overlay(), nullptr) << "the end of the deal opens it";
    // The tutorial moves the card itself, not a copy, onto the overlay. That is why the same
    // pointer can be tapped here and found on the waste afterwards.
    EXPECT_EQ(seven->parent(), overlay()) << "the playable card lies on the overlay";
    const std::size_t stock = m_scene->stockCards().size();
    tapStock();
    EXPECT_EQ(m_scene->stockCards().size(), stock) << "the overlay swallows the stock tap";
    tapCard(seven);
    settle();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(m_scene->wasteCard(), seven);
    // The default is the opposite of what is expected: a key that was never written would read as
    // true and fail the check.
    EXPECT_FALSE(engine::Settings::instance().getBool("guidecollect", true));
}

// The 8 matters here. Once the 7 is on the waste a playable card is still left, so a missing
// overlay cannot be put down to having nothing to highlight.
TEST_F(GuideTest, ACardCollectedBeforeTheCollectTutorialOpensLeavesNoOverlay) {
    tutorialDue("guidecollect");
    // From the start card 6 the 7 fits, and then the 8, which the tutorial would hold up.
    writeLevel(1, {{"1", 7, {260, 700}, 1, 0}, {"2", 8, {460, 700}, 1, 0}});
    // Uses start() and its own loop instead of startAndDeal(), to stop at the first step where a
    // waste card exists and the scene is settled. The limit of 60 * 20 = 1200 steps ends the loop
    // if that never happens, and the check on the waste card then fails.
    start(1);
    // Quicker than the tutorial's half second after the deal: the lesson is learnt before
    // it is given.
    for (int frame = 0; frame < 60 * 20 && !(m_scene->wasteCard() != nullptr && settled());
         ++frame) {
        m_driver->step();
    }
    ASSERT_EQ(overlay(), nullptr) << "the tutorial is not up yet";
    Poker* seven = card(1);
    tapCard(seven);
    ASSERT_EQ(m_scene->wasteCard(), seven) << "collected";
    // Collecting a card by oneself counts as having done the tutorial, so its key is stored as
    // false although no overlay was ever open.
    EXPECT_FALSE(engine::Settings::instance().getBool("guidecollect", true));
    // One second goes well past the half second at which the overlay would have opened.
    m_driver->advance(1);
    EXPECT_EQ(overlay(), nullptr) << "an overlay now would hold every touch for good";
}

TEST_F(GuideTest, TheCollectTutorialIsNotShownWithoutACardToCollect) {
    tutorialDue("guidecollect");
    play(kNoMove);
    m_driver->advance(1);
    EXPECT_EQ(overlay(), nullptr) << "an overlay with nothing to tap would lock the game";
    // Asks for the tutorial directly as well, so the refusal is shown to hold for the call itself
    // and not just for the timer after the deal.
    m_scene->guideLevelInit(1);
    EXPECT_EQ(overlay(), nullptr);
    tapStock();
    // One log entry proves that the tap reached the stock and drew a card, which an overlay would
    // have swallowed.
    EXPECT_EQ(m_scene->game().log().size(), 1);
}

// The level in play is 1, where a missed card is not expected to open this tutorial, so the test
// draws a card by itself and then opens the overlay by hand.
TEST_F(GuideTest, TheUndoTutorialTakesBackTheDrawForFreeAndIsStored) {
    UserLevelData::getInstance()->setLevelUnlock(2, 0, 0, 0);
    UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
    tutorialDue("guideundo");
    play(kPlayable);
    nextStockCard(2);
    tapStock();
    settle();
    ASSERT_EQ(m_scene->game().log().size(), 1);
    // Read after the draw and before the tutorial, so the later comparison covers the undo alone.
    const int gold = storedGold();
    // The argument picks the tutorial and need not match the level being played: 2 brings up the
    // undo overlay on level 1.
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
    EXPECT_EQ(m_scene->game().log().size(), 0);
    // The 2 that was drawn is gone again and the start card 6 is back on the waste.
    EXPECT_EQ(m_scene->wasteFace(), 6);
    EXPECT_EQ(storedGold(), gold) << "the tutorial's undo is free";
    EXPECT_FALSE(engine::Settings::instance().getBool("guideundo", true));
}

namespace {

// Looks at direct children and returns the first text among them, or null if there is none.
// Callers that use the node itself have to know that a text exists.
[[nodiscard]] const engine::Text* overlayTextNode(const engine::Node* layer) {
    for (const engine::Node* child : layer->children()) {
        if (const auto* text = dynamic_cast<const engine::Text*>(child)) {
            return text;
        }
    }
    return nullptr;
}

// The placeholder turns a missing text into a readable mismatch instead of a null access.
[[nodiscard]] std::string overlayText(const engine::Node* layer) {
    const engine::Text* text = overlayTextNode(layer);
    return text != nullptr ? text->text() : "<no text>";
}

// Counts the direct children of the layout's root, which the tests compare with the number of
// cards dealt. A layout that cannot be built counts as 0.
[[nodiscard]] std::size_t placesIn(const std::string& layout) {
    engine::Node* root = engine::LayoutReader::instance().build(layout);
    return root != nullptr ? root->children().size() : 0;
}

} // namespace

// The cases share one store and run in level order. Each one ends its own tutorial, then plays the
// same level again to see that the stored key holds.
TEST_F(GuideTest, TheTutorialLevelsOpenTheirTutorialOnAFreshStoreAndNotOnASecondPlay) {
    struct Case {
        int level;
        const char* key;
        float delay;
        const char* text;
    };
    const Case cases[] = {
        {1, "guidecollect", 0.5f,
         "Tap a card one higher or one lower than the card at the bottom of the screen"},
        {2, "guidewild", 0.5f, "The golden card can collect any card on the board"},
        {3, "guidetask", 1.2f, "Collect multiple cards in a row to get bonuses"},
    };
    // A fresh install: nothing stored, every tutorial due.
    for (const char* key : kTutorialKeys) {
        engine::Settings::instance().remove(key);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The player has come this far: the levels up to this one are open.
        for (int level = 2; level <= c.level; ++level) {
            UserLevelData::getInstance()->setLevelUnlock(level, 0, 0, 0);
        }
        start(c.level); // the shipped layout
        m_driver->advance(0.5f);
        EXPECT_EQ(overlay(), nullptr) << "not while the cards are dealt";
        waitForDeal();
        // The wait is exactly the delay in the table, counted from the end of the deal, so a
        // tutorial that opens later than its entry fails here.
        m_driver->advance(c.delay);
        ASSERT_NE(overlay(), nullptr);
        EXPECT_EQ(overlayText(overlay()), c.text);
        const engine::Rect box = overlayTextNode(overlay())->worldBoundingBox();
        const float window = engine::Director::instance().visibleSize().width;
        EXPECT_NEAR(box.midX(), window / 2, 0.5f) << "the text is centred on the screen";
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxX(), window) << "and fits on it";

        // Each ends by its one control.
        switch (c.level) {
        case 1: {
            Poker* highlighted = nullptr;
            // The highlighted card is found by its type, since the shipped layout decides which
            // card it is.
            for (engine::Node* child : overlay()->children()) {
                if (auto* poker = dynamic_cast<Poker*>(child)) {
                    highlighted = poker;
                }
            }
            ASSERT_NE(highlighted, nullptr);
            tapCard(highlighted);
            EXPECT_EQ(m_scene->wasteCard(), highlighted);
            break;
        }
        case 2: {
            engine::Node* copy = overlay()->childByName("wildpoker");
            ASSERT_NE(copy, nullptr);
            m_driver->tapNode(*copy);
            m_driver->step();
            EXPECT_EQ(m_scene->wasteFace(), Wild) << "a free wild card";
            EXPECT_FALSE(engine::Settings::instance().getBool("save_use_wildpoker", false))
                << "a present, not the player's use of a wild card";
            break;
        }
        default:
            ASSERT_NE(overlay()->childByName("taskbg"), nullptr);
            ASSERT_NE(overlay()->childByName("outline"), nullptr);
            // This tutorial has no button to press: a tap on the overlay itself closes it.
            m_driver->tapNode(*overlay());
            m_driver->step();
            break;
        }
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_FALSE(engine::Settings::instance().getBool(c.key, true)) << "stored as done";

        startAndDeal(c.level);
        // Three seconds are longer than the longest delay in the table, 1.2, so a repeated
        // tutorial would have had time to open.
        m_driver->advance(3);
        EXPECT_EQ(overlay(), nullptr) << "the second play shows it no more";
    }
    // With the key removed at the start, true comes from the default. It shows that none of the
    // three tutorials stored the undo one as done.
    EXPECT_TRUE(engine::Settings::instance().getBool("guideundo", true))
        << "the undo tutorial waits for a missed card";
}

// The first deal, with the tutorial due, uses the layout and card number from the table. The
// second deal of the same level uses another layout and 17 cards, of which 16 stay in the stock
// after the start card.
TEST_F(GuideTest, LevelTwoDealsItsNormalLayoutOnceItsTutorialIsDone) {
    engine::Settings::instance().remove("guidewild");
    UserLevelData::getInstance()->setLevelUnlock(2, 0, 0, 0);
    const swCsvsection& table = *swCsvMgr::CreateInstance()->GetCsvsection();
    startAndDeal(2);
    EXPECT_EQ(layoutCards().size(), placesIn(table.Getleveldata(2)));
    EXPECT_EQ(m_scene->stockCount(), table.Getpokernum(2) - 1) << "less the start card";
    m_driver->advance(0.6f);
    ASSERT_NE(overlay(), nullptr);
    m_driver->tapNode(*overlay()->childByName("wildpoker"));
    m_driver->step();

    startAndDeal(2);
    EXPECT_EQ(layoutCards().size(), placesIn("LevelData/LevelData_2_0.csb"));
    // The two layouts must differ in their number of places, or the counts above could not tell
    // which one was dealt.
    EXPECT_NE(placesIn("LevelData/LevelData_2_0.csb"), placesIn(table.Getleveldata(2)));
    EXPECT_EQ(m_scene->stockCount(), 17 - 1);
}

// Level 2 has to come first: it must leave the key untouched, so that the tutorial is still due
// when level 3 misses its card.
TEST_F(GuideTest, AMissedCardOpensTheUndoTutorialAboveLevelTwoOnce) {
    struct Case {
        int level;
        bool opens;
    };
    UserLevelData::getInstance()->setLevelUnlock(2, 0, 0, 0);
    UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
    tutorialDue("guideundo");
    for (const Case& c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.level);
        const int start = swCsvMgr::CreateInstance()->GetCsvsection()->Getstartpoker(c.level);
        // Keeps start + 1 between 3 and 13, so the neighbour is a real face and does not run past
        // the king.
        ASSERT_TRUE(start >= 2 && start <= 12);
        // An open neighbour of the start card, which the first draw misses.
        writeLevel(c.level, {{"1", start + 1, {360, 700}, 1, 0}, {"2_1", 0, {360, 500}, 0, 0}});
        startAndDeal(c.level);
        nextStockCard(King);
        // Clears the recorded sounds so that the count of 1 belongs to this draw alone.
        m_audio->clearCalls();
        tapStock();
        EXPECT_EQ(m_audio->effectPlays("sound/misspoker.mp3"), 1u) << "the open card was missed";
        EXPECT_EQ(overlay() != nullptr, c.opens);
        if (!c.opens) {
            // With false as the default, true can only come from the store: the missed card on
            // level 2 did not use up the tutorial.
            EXPECT_TRUE(engine::Settings::instance().getBool("guideundo", false));
            continue;
        }
        EXPECT_EQ(overlayText(overlay()), "You missed a playable card! Tap here to undo!");
        settle();
        m_driver->tapNode(*overlay()->childByName("undobtn"));
        m_driver->step();
        settle();
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_EQ(m_scene->game().log().size(), 0) << "the draw is taken back";
        EXPECT_FALSE(engine::Settings::instance().getBool("guideundo", true));

        // The undo has brought the start card back, so the same draw misses the same neighbour.
        // The sound proves the miss, and the closed overlay proves that the stored key was
        // respected.
        nextStockCard(King);
        m_audio->clearCalls();
        tapStock(); // from the start card again: the open card is missed again
        EXPECT_EQ(m_audio->effectPlays("sound/misspoker.mp3"), 1u);
        EXPECT_EQ(overlay(), nullptr) << "once only";
    }
}
