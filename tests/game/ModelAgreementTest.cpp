// The card-play scene and the plain game model, played move by move on the same deal: after
// every tap the two agree on the waste, the stock, the face-up cards, the score, the combo,
// the coins, the log and the dead draws.

#include "SceneFixture.h"
#include "engine/ui/Widget.h"
#include "game/GameRandom.h"
#include "game/model/CardGame.h"
#include "game/model/LevelRulesFromTables.h"
#include "progress/Coin.h"

#include <algorithm>
#include <set>

namespace {

// Every stock card's help numbers come from the scene's generator seeded with this plus the
// card's place in the stock, so the scene, seeded so before each draw, helps as the model.
constexpr int kHelpSeed = 4000;

} // namespace

// dealOfScene() carries the scene's dealt cards over to a CardGame, undo() presses the scene's own
// button, and expectAgreement() compares the two sides. An ASSERT in one of these helpers leaves
// only that helper: the failure is recorded, and the calling test goes on.
class ModelAgreementTest : public SceneTest {
protected:
    // The scene's deal as the model takes it: the layout in child order with its covers, and
    // the stock with the start card back on top.
    Deal dealOfScene() const {
        Deal deal;
        for (Poker* poker : layoutCards()) {
            LayoutCard card;
            card.id = poker->getPokerFlag();
            card.face = poker->getPokerFace();
            card.suit = poker->getPokerSuit();
            card.covers = poker->getAbovePokers();
            deal.layout.push_back(card);
        }
        for (const Poker* poker : m_scene->stockCards()) {
            deal.stock.push_back({poker->getPokerFace(), poker->getPokerSuit(), 0, Suit1});
        }
        // The back of the vector is the top of the stock, so the start card is pushed last. In the
        // scene it already lies on the waste.
        deal.stock.push_back(
            {m_scene->wasteCard()->getPokerFace(), m_scene->wasteCard()->getPokerSuit(), 0, Suit1});
        for (std::size_t i = 0; i < deal.stock.size(); ++i) {
            // The seed depends on the card's index alone, so the numbers can be reproduced later
            // without knowing how many random numbers were used in between. The card at index 19
            // gets seed 4019. The roll is taken before the suit, and swapping the two would change
            // both.
            seedGameRandom(kHelpSeed + static_cast<int>(i));
            deal.stock[i].helpRoll = gameRandom();
            deal.stock[i].helpSuit = gameRandom() % 4 + 1;
        }
        return deal;
    }

    void expectAgreement(const CardGame& model, const std::string& when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(m_scene->wasteFace(), model.wasteFace());
        // Sizes are compared before cards, so stocks of different length end the check here and
        // the loop below does not index the shorter one.
        ASSERT_EQ(m_scene->stockCount(), model.stock().size());
        for (std::size_t i = 0; i < m_scene->stockCards().size(); ++i) {
            ASSERT_EQ(m_scene->stockCards()[i]->getPokerFace(), model.stock().cards()[i].face);
        }
        // Sets, because the two sides may list their face-up cards in different orders. The model
        // gives indices, which are turned into the ids that dealOfScene() took from the scene's
        // flags.
        std::set<int> sceneUp;
        for (const Poker* poker : m_scene->faceUpCards()) {
            sceneUp.insert(poker->getPokerFlag());
        }
        std::set<int> modelUp;
        for (const int index : model.layout().faceUpIndices()) {
            modelUp.insert(model.layout().card(static_cast<std::size_t>(index)).id);
        }
        ASSERT_EQ(sceneUp, modelUp);
        // Counts the face-down cards too, which the comparison of the sets leaves out.
        ASSERT_EQ(static_cast<int>(layoutCards().size()), model.layout().remaining());
        ASSERT_EQ(m_scene->record()->getScore(), model.score().score());
        ASSERT_EQ(m_scene->record()->getComboNum(), model.score().combo());
        ASSERT_EQ(m_scene->record()->getCollectedCoins(), model.score().coins());
        ASSERT_EQ(m_scene->record()->getOperationSize(), model.log().size());
        ASSERT_EQ(m_scene->deadDraws(), model.stockHelp().deadDraws());
    }

    void undo() {
        auto* button = dynamic_cast<engine::Widget*>(m_scene->findNode("undobtn"));
        ASSERT_NE(button, nullptr);
        m_scene->undoEvent(*button, engine::TouchPhase::Ended);
        settle();
    }
};

TEST_F(ModelAgreementTest, SceneAndModelAgreeMoveByMoveOnASeededLevel) {
    const int section = 6;
    startAndDeal(section);
    ASSERT_TRUE(settled());
    Coin::addGold(100000);

    const UserLevelData* unlocked = UserLevelData::getInstance();
    const auto rules = levelRulesFromTables(*swCsvMgr::CreateInstance(), section,
                                            unlocked->isLevelUnlock(2), unlocked->isLevelUnlock(3));
    ASSERT_TRUE(rules.has_value());
    ASSERT_FALSE(rules->taskActive()) << "a new player's game: no task to tell the two apart";
    // The deal is read from the settled scene before the first tap. start() must come before the
    // first comparison, as the scene has already turned its start card.
    CardGame model(*rules, dealOfScene(), gameRandom);
    model.start();
    expectAgreement(model, "after the deal");

    int collects = 0;
    int draws = 0;
    int helped = 0;
    bool undoneCollect = false;
    bool undoneDraw = false;
    for (int turn = 0; turn < 300 && !model.over(); ++turn) {
        const std::vector<int> playable = model.playableIndices();
        if (!playable.empty()) {
            // The model alone chooses the move. Its index means nothing to the scene, so the
            // card's id is what finds the same card there.
            const int id = model.layout().card(static_cast<std::size_t>(playable.front())).id;
            ASSERT_EQ(model.collect(playable.front()).refused, Refusal::None);
            tapCard(card(id));
            settle();
            ++collects;
            expectAgreement(model, "collect " + std::to_string(id));
            // Waiting for a combo of 2 means the undo has to bring back a running combo, not just
            // zero. The flag allows this once; otherwise the same card could be collected and
            // undone over and over.
            if (!undoneCollect && model.score().combo() >= 2 && !model.over()) {
                undoneCollect = true;
                ASSERT_EQ(model.undo().refused, Refusal::None);
                undo();
                expectAgreement(model, "undo of collect " + std::to_string(id));
            }
        } else if (model.canEnd() != Refusal::None) {
            // Both sides share one generator, so it is seeded once for the model's draw and again
            // for the scene's. With 20 cards left the top one has index 19, and both seeds are
            // 4019, the one dealOfScene() used for that card.
            seedGameRandom(kHelpSeed + model.stock().size() - 1);
            const DrawResult drawn = model.draw();
            ASSERT_EQ(drawn.refused, Refusal::None);
            helped += drawn.helped ? 1 : 0;
            seedGameRandom(kHelpSeed + m_scene->stockCount() - 1);
            tapStock();
            settle();
            ++draws;
            expectAgreement(model, "draw " + std::to_string(draws));
            if (!undoneDraw && draws >= 3) {
                undoneDraw = true;
                ASSERT_EQ(model.undo().refused, Refusal::None);
                undo();
                expectAgreement(model, "undo of draw " + std::to_string(draws));
            }
        } else {
            break;
        }
    }
    // Lower bounds, so that a game that stops early cannot pass on a handful of comparisons. An
    // undone move still counts; as a draw is undone from the third on, more than 3 means that play
    // went on after it.
    EXPECT_GT(collects, 10);
    EXPECT_GT(draws, 3);
    EXPECT_TRUE(undoneCollect);
    EXPECT_TRUE(undoneDraw);
    EXPECT_EQ(m_scene->isGameOver(), model.won()) << "won together, or both still open";
    std::printf("agreement on level %d: %d collects, %d draws (%d helped), %s\n", section, collects,
                draws, helped, model.won() ? "won" : "not won");
}
