// The card-play scene shows its game: played move by move on a seeded level with the task on,
// draws the stock help changes, undos of collects and draws, after every tap the nodes show
// what the game holds: the face-up layout cards with their ranks, the stock, the waste card,
// the task markers and the score bar.

#include "SceneFixture.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "game/WinScore.h"
#include "progress/Coin.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

class ModelAgreementTest : public SceneTest {
protected:
    // Short tasks of every kind, so that a game pays several: coins after three cards, two
    // stock cards after three, a wild card after four.
    void SetUp() override {
        SceneTest::SetUp();
        const std::filesystem::path csv = m_dir / "content" / "csv";
        std::filesystem::create_directories(csv);
        std::ofstream(csv / "task.csv") << "id,combo,awardtype,awardnum,probability\n"
                                           "int,int,int,int,int\n"
                                           "task,cards,type,number,percent\n"
                                           "1,3,1,0,34\n2,3,2,2,33\n3,4,3,1,33\n";
        swCsvMgr::DestroyInstance();
    }
    void TearDown() override {
        SceneTest::TearDown();
        swCsvMgr::DestroyInstance(); // the shipped tables again for the next test
    }

    void expectShown(const std::string& when) {
        SCOPED_TRACE(when);
        const CardGame& game = m_scene->game();
        ASSERT_NE(m_scene->wasteCard(), nullptr);
        ASSERT_EQ(m_scene->wasteCard()->getPokerFace(), game.wasteFace());
        ASSERT_TRUE(m_scene->wasteCard()->isVisible());

        ASSERT_EQ(static_cast<int>(m_scene->stockCards().size()), game.stock().size());
        for (std::size_t i = 0; i < m_scene->stockCards().size(); ++i) {
            ASSERT_EQ(m_scene->stockCards()[i]->getPokerFace(), game.stock().cards()[i].face);
            ASSERT_EQ(m_scene->stockCards()[i]->getPokerSuit(), game.stock().cards()[i].suit);
        }

        std::set<int> shownUp;
        for (const Poker* poker : m_scene->faceUpCards()) {
            shownUp.insert(poker->getPokerFlag());
        }
        std::set<int> heldUp;
        for (const int index : game.layout().faceUpIndices()) {
            const LayoutCard& held = game.layout().card(static_cast<std::size_t>(index));
            heldUp.insert(held.id);
            const Poker* poker = card(held.id);
            ASSERT_NE(poker, nullptr) << "card " << held.id;
            ASSERT_EQ(poker->getPokerFace(), held.face) << "card " << held.id;
            ASSERT_EQ(poker->getPokerSuit(), held.suit) << "card " << held.id;
        }
        ASSERT_EQ(shownUp, heldUp);
        ASSERT_EQ(static_cast<int>(layoutCards().size()), game.layout().remaining());

        std::string held;
        for (const int suit : game.task().suits()) {
            held += isBlackSuit(suit) ? 'b' : 'r';
        }
        ASSERT_EQ(taskMarkers().substr(0, held.size()), held);
        ASSERT_EQ(taskMarkers().find_first_not_of('-', held.size()), std::string::npos);

        ASSERT_EQ(m_scene->shownScore(), game.score().score());
        auto* bar = dynamic_cast<engine::LoadingBar*>(
            m_scene->findNode("scorebg")->childByName("scoreprogress"));
        ASSERT_NE(bar, nullptr);
        ASSERT_FLOAT_EQ(bar->percent(),
                        static_cast<float>(scoreBarPercent(
                            game.score().score(), sections().Getstars(m_scene->section()))));
        ASSERT_EQ(m_scene->findNode("undobtn")->isVisible(), game.undoShown());
    }

    void undo() {
        m_driver->tapNode(*m_scene->findNode("undobtn"));
        m_driver->step();
        settle();
    }

    static const swCsvsection& sections() { return *swCsvMgr::CreateInstance()->GetCsvsection(); }
};

TEST_F(ModelAgreementTest, TheSceneShowsItsGameMoveByMoveOnASeededLevel) {
    UserLevelData::getInstance()->setLevelUnlock(2, 0, 0, 0);
    UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
    const int section = 7; // with the fixture's clock every kind of task is paid
    startAndDeal(section);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(m_scene->game().rules().taskActive());
    Coin::addGold(100000);
    expectShown("after the deal");

    int collects = 0;
    int draws = 0;
    int helped = 0;
    int undos = 0;
    std::map<int, int> awards; // by kind
    for (int turn = 0; turn < 400 && !m_scene->isGameOver(); ++turn) {
        const CardGame& game = m_scene->game();
        const std::vector<int> playable = game.playableIndices();
        if (!playable.empty()) {
            // The last playable card, so that the runs, and the task, get long.
            const int id = game.layout().card(static_cast<std::size_t>(playable.back())).id;
            const TaskRow task = game.task().current();
            const std::size_t markers = game.task().suits().size();
            tapCard(card(id));
            settle();
            ++collects;
            if (static_cast<int>(markers) + 1 == task.combo) {
                ++awards[task.award];
            }
            if (game.over()) {
                break; // the stock cards left run up: the win's own tests follow them
            }
            expectShown("collect " + std::to_string(id));
            if (collects % 7 == 3 && game.undoShown()) {
                undo();
                ++undos;
                expectShown("undo of collect " + std::to_string(id));
            }
        } else if (!game.stock().empty()) {
            const int deadDraws = game.stockHelp().deadDraws();
            const int top = game.stock().top().face;
            tapStock();
            settle();
            ++draws;
            if (game.wasteFace() != top) {
                ++helped;
                EXPECT_GE(deadDraws + 1, game.stockHelp().threshold());
            }
            expectShown("draw " + std::to_string(draws));
            if (draws % 4 == 2 && game.undoShown()) {
                undo();
                ++undos;
                expectShown("undo of draw " + std::to_string(draws));
            }
        } else {
            break;
        }
    }
    EXPECT_GT(collects, 10);
    EXPECT_GT(draws, 3);
    EXPECT_GE(undos, 2);
    EXPECT_EQ(m_scene->isGameOver(), m_scene->game().won()) << "won, or the stock ran out";
    EXPECT_GT(helped, 0) << "the stock help changed a drawn card";
    for (const int kind : {TaskRow::Coins, TaskRow::StockCards, TaskRow::WildCards}) {
        EXPECT_GT(awards[kind], 0) << "a task of kind " << kind << " was paid";
    }
    std::printf("level %d: %d collects, %d draws (%d helped), %d undos, task awards %d coins, "
                "%d stock cards, %d wild cards, %s\n",
                section, collects, draws, helped, undos, awards[TaskRow::Coins],
                awards[TaskRow::StockCards], awards[TaskRow::WildCards],
                m_scene->game().won() ? "won" : "not won");
}
