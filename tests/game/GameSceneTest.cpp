/*
 * Plays the card game scene through a headless driver and checks what the player would see, hear
 * and be paid. A test usually writes a small level, starts the scene, lets the deal run, forces
 * the faces it needs, taps cards or the stock, and then reads the waste, the log, the score, the
 * gold and the sound counts. State in the scene changes at the tap, while positions follow over
 * animated time, so the point at which a test advances the clock decides what it can see.
 * Settings, gold and level unlocks are shared and outlast a scene, so tests compare with values
 * read beforehand.
 */
#include "SceneFixture.h"
#include "engine/animation/Armature.h"
#include "engine/platform/HostRegistry.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/DealOrder.h"
#include "game/GameRandom.h"
#include "game/MoveRule.h"
#include "game/StockPlaces.h"
#include "platform/AdvUtil.h"
#include "platform/HostCallbacks.h"
#include "progress/Coin.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

using GameSceneTest = SceneTest;

namespace {

// The card numbers 1 to 52 of cards, sorted.
std::vector<int> deckNumbers(const std::vector<Poker*>& cards) {
    std::vector<int> numbers;
    for (const Poker* card : cards) {
        // The same numbering as the tags in a layout: suit 4 and face 1 give 3 * 13 + 1 = 40, and
        // suit 1 with a king gives 13.
        numbers.push_back((card->getPokerSuit() - 1) * 13 + card->getPokerFace());
    }
    // Sorting lets a shuffled hand be compared with range(), and a card dealt twice shows up as a
    // repeated number.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<int> range(int from, int to) {
    // Both ends are included, so range(4, 52) holds 49 numbers. The caller keeps to at least from
    // - 1, since a smaller difference would turn into a huge unsigned size.
    std::vector<int> numbers(static_cast<std::size_t>(to - from + 1));
    std::iota(numbers.begin(), numbers.end(), from);
    return numbers;
}

std::string labelText(engine::Node* node) {
    // The cast gives null both for a null node and for a node of another type, so a missing label
    // ends in a readable mismatch and not in a crash.
    auto* atlas = dynamic_cast<engine::TextAtlas*>(node);
    return atlas != nullptr ? atlas->text() : "<not a number label>";
}

// Two face-down cards under the free cards 7 and 9: card 3 lies under both, card 4 under 7.
// Card 7 is the five of suit 1, card 9 the eight of suit 4, card 10 a free random card.
const std::vector<TestPlace> kCoverLayout = {
    {"3_7_9", 30, {220, 300}, 0, 0}, {"4_7", 32, {420, 300}, 0, 0}, {"7", 5, {320, 420}, 1, 0},
    {"9", 47, {520, 420}, 1, 0},     {"10", 0, {150, 600}, 1, 0},
};

} // namespace

TEST_F(GameSceneTest, SetUpNamesThePlacesAndCountsTheGame) {
    // The count is read before the start because it is kept with the user's data, not with the
    // scene; only the difference of one is this game's doing.
    const int gamesBefore = UserData::getInstance()->getGameTimes();
    GameScene* scene = start(4);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "GameScene");
    EXPECT_EQ(scene->rootNode()->name(), "bg");
    ASSERT_FALSE(MobClickCpp::recorded().empty());
    EXPECT_EQ(MobClickCpp::recorded().front().call, "startLevel");
    EXPECT_EQ(MobClickCpp::recorded().front().name,
              swCsvMgr::CreateInstance()->GetCsvsection()->Getymeng(4));
    EXPECT_EQ(UserData::getInstance()->getGameTimes(), gamesBefore + 1);

    EXPECT_EQ(scene->layoutArea()->name(), "pokerArea");
    EXPECT_EQ(scene->layoutArea()->localZOrder(), 1);
    EXPECT_EQ(scene->stockArea()->parent(), scene->rootNode());
    EXPECT_EQ(scene->stockArea()->localZOrder(), 1);
    EXPECT_FLOAT_EQ(scene->stockArea()->position().x, 330);
    EXPECT_FLOAT_EQ(scene->stockArea()->position().y, 340);
    EXPECT_EQ(scene->stockCount(), swCsvMgr::CreateInstance()->GetCsvsection()->Getpokernum(4));

    EXPECT_EQ(labelText(scene->findNode("levelnum")), "4");
    EXPECT_EQ(labelText(scene->findNode("goldback")->childByName("num")),
              std::to_string(Coin::getGold()));
    // The window's height is 1280, and its top edge is converted into the root's own coordinates
    // first, so the three bars are expected 50 below the visible top wherever the root itself
    // lies.
    const float top = scene->rootNode()->convertToNodeSpace({0, 1280}).y - 50;
    for (const char* name : {"scorebg", "levelbg", "exitgame"}) {
        EXPECT_FLOAT_EQ(scene->findNode(name)->position().y, top) << name;
    }
    // Before the deal there is nothing to undo and no stock to run out of, so these four buttons
    // start hidden. Their price labels are filled in all the same, as the checks below show.
    for (const char* name : {"addpokerbtn", "endgame", "undobtn", "wildpoker"}) {
        EXPECT_FALSE(scene->findNode(name)->isVisible()) << name;
    }
    EXPECT_EQ(labelText(scene->findNode("addpokerbtn")->childByName("num")),
              std::to_string(swCsvMgr::CreateInstance()->GetCsvsection()->Getbuypokerprice(4)));
    // The undo price is a list; the first entry is the one shown at the start of a game.
    EXPECT_EQ(labelText(scene->findNode("undobtn")->childByName("num")),
              std::to_string(swCsvMgr::CreateInstance()->GetCsvsection()->Getundoprice(4)[0]));
    EXPECT_EQ(scene->findNode("wildpoker")->childByName("yingzi")->localZOrder(), -1);
}

// Both ways of making a scene answer null for an unknown section. The counters are checked as
// well, because a refused level must leave neither a counted game nor a recorded start event
// behind.
TEST_F(GameSceneTest, ALevelThatDoesNotExistIsNotStarted) {
    const int games = UserData::getInstance()->getGameTimes();
    EXPECT_EQ(GameScene::scene(9999), nullptr);
    EXPECT_EQ(GameScene::create(0), nullptr);
    EXPECT_EQ(UserData::getInstance()->getGameTimes(), games);
    EXPECT_TRUE(MobClickCpp::recorded().empty());
}

TEST_F(GameSceneTest, TheVideoButtonShowsWhenTheHostHasAVideo) {
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        // The answer is registered before start(), since the scene asks for it while it is set up.
        // The handler captures the flag by value, so it does not depend on the loop variable's
        // lifetime.
        engine::HostRegistry::install().registerHandler(
            AdvUtil::kAdvertisementClass, "isRewardAdvLoad", "()Z",
            [loaded](std::span<const engine::HostValue>) { return engine::HostValue(loaded); });
        GameScene* scene = start(4);
        EXPECT_EQ(scene->findNode("btn_video")->isVisible(), loaded);
        // The reward is 2000 gold plus 10 for each star: a player with 3 stars sees 2030. The
        // label is filled in even when the button is hidden, so it is right if a video arrives
        // later.
        EXPECT_EQ(labelText(scene->findNode("btn_video")->childByName("num")),
                  std::to_string(UserLevelData::getInstance()->getTotalStar() * 10 + 2000));
    }
    engine::HostRegistry::install();
}

TEST_F(GameSceneTest, TheHostsVideoCallbacksReachTheScene) {
    engine::HostRegistry::install().registerHandler(
        AdvUtil::kAdvertisementClass, "isRewardAdvLoad", "()Z",
        [](std::span<const engine::HostValue>) { return engine::HostValue(false); });
    GameScene* scene = startAndDeal(4);
    engine::Node* button = scene->findNode("btn_video");
    ASSERT_FALSE(button->isVisible());

    // The callback comes from the host and names no scene, so it has to find the running one by
    // itself. The host's earlier answer was no, which makes this call the only reason for the
    // button to appear.
    onRewardedVideoAdvLoaded();
    EXPECT_TRUE(button->isVisible());

    const int reward = UserLevelData::getInstance()->getTotalStar() * 10 + 2000;
    // Reward and balance are both worked out before the video, so the expected sum does not depend
    // on anything the callback changes.
    const int before = Coin::getGold();
    AdvUtil::showRewardVideo();
    onRewardedVideoComplete();
    // The gold is paid within the callback. Only the counter lags behind, because it counts up to
    // the new amount, and so the label is read after three more seconds.
    EXPECT_EQ(Coin::getGold(), before + reward);
    m_driver->advance(3.0f);
    EXPECT_EQ(labelText(scene->findNode("goldback")->childByName("num")),
              std::to_string(before + reward));
    engine::HostRegistry::install();
}

TEST_F(GameSceneTest, LaterChaptersHaveTheirOwnBackground) {
    struct Case {
        int section;
        const char* picture; // nullptr: the layout's own
    };
    // The sections are the last and first of neighbouring ranges: 113 keeps the layout's picture,
    // 114 to 200 share the second one, and 201 begins the third. An off-by-one in either limit
    // fails here.
    const Case cases[] = {{113, nullptr},
                          {114, "section/zhenmianbeijing_2.jpg"},
                          {200, "section/zhenmianbeijing_2.jpg"},
                          {201, "section/zhenmianbeijing_3.jpg"}};
    // The name is copied into a string, because the scene it was read from gives way to others
    // later in the test.
    const std::string own =
        dynamic_cast<engine::ImageView*>(start(1)->rootNode())->picture().name();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        GameScene* scene = GameScene::create(c.section);
        ASSERT_NE(scene, nullptr);
        auto* background = dynamic_cast<engine::ImageView*>(scene->rootNode());
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->picture().name(), c.picture != nullptr ? c.picture : own);
    }
}

TEST_F(GameSceneTest, ThePlacesOfTheLayoutBecomeFaceDownCards) {
    // A place name is the card's id followed by the ids lying on it, so "3_1_2" is card 3 under
    // cards 1 and 2. Tag 0 asks for a random card, 13 is the king of suit 1, and 40 = 3 * 13 + 1
    // is the ace of suit 4.
    writeLevel(4, {{"2_1", 0, {100, 200}, 0, 15},
                   {"1", 13, {140, 260}, 1, -10},
                   {"3_1_2", 40, {180, 200}, 2, 0}});
    // Built but not yet on screen: the deal has not begun.
    m_scene = GameScene::create(4);
    ASSERT_NE(m_scene, nullptr);
    ASSERT_EQ(layoutCards().size(), 3u);
    Poker* king = card(1);
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->getPokerFace(), King);
    EXPECT_EQ(king->getPokerSuit(), Suit1);
    EXPECT_EQ(king->tag(), King) << "a card's tag is its face";
    EXPECT_EQ(king->localZOrder(), 1);
    EXPECT_FLOAT_EQ(king->rotation(), -10);
    EXPECT_FLOAT_EQ(king->getPokerPositon().x, 140);
    EXPECT_FLOAT_EQ(king->getPokerPositon().y, 260);
    EXPECT_TRUE(king->getAbovePokers().empty());
    EXPECT_EQ(card(3)->getPokerFace(), Ace);
    EXPECT_EQ(card(3)->getPokerSuit(), Suit4);
    // The cover list comes from the place name, not from positions or z orders. A card with an
    // empty list, such as the king, is free.
    EXPECT_EQ(card(3)->getAbovePokers(), (std::vector<int>{1, 2}));
    for (const Poker* poker : layoutCards()) {
        EXPECT_FALSE(poker->isPositive());
        EXPECT_FALSE(poker->isVisible()) << "hidden until the deal";
    }
    // Tags 13 and 40 are taken by the other two places. The random card's place comes first in the
    // list, so the fixed cards have to leave the deck before any random card is drawn from it.
    EXPECT_NE(deckNumbers({card(2)})[0], 13) << "a random place avoids the fixed cards";
    EXPECT_NE(deckNumbers({card(2)})[0], 40);
}

TEST_F(GameSceneTest, RandomPlacesShareTheDeckOfFreeCards) {
    struct Case {
        const char* name;
        std::vector<int> fixed; // the tags of the first places; the other places are random
        int places;
        std::vector<int> randomCards;
    };
    // The deck without 1 and 3 has a gap, so it is put together from 4 to 52 with the 2 inserted
    // in front. It stays sorted, as the comparison with deckNumbers() needs.
    std::vector<int> withoutOneAndThree = range(4, 52);
    withoutOneAndThree.insert(withoutOneAndThree.begin(), 2);
    const Case cases[] = {
        {"all tags 0", {}, 52, range(1, 52)},
        {"fixed tags 2 then 1", {2, 1}, 52, range(3, 52)},
        {"fixed tags 3 then 1", {3, 1}, 52, withoutOneAndThree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TestPlace> places;
        for (int i = 0; i < c.places; ++i) {
            // The first places take the fixed tags in the order given, which is not ascending
            // here; the rest get 0. With {3, 1} the first place is card 3, the second is card 1,
            // and the other 50 are random.
            const int tag =
                i < static_cast<int>(c.fixed.size()) ? c.fixed[static_cast<std::size_t>(i)] : 0;
            places.push_back(
                {std::to_string(i + 1), tag, {40.0f + 12 * static_cast<float>(i % 52), 300}, 0, 0});
        }
        writeLevel(4, places);
        start(4);
        std::vector<Poker*> random = layoutCards();
        // Layout cards keep the order of the places, so dropping the first entries leaves exactly
        // the random ones.
        random.erase(random.begin(), random.begin() + static_cast<long>(c.fixed.size()));
        // Equality with the whole remaining range proves two things at once: no card is dealt
        // twice and none is left out. With 52 places the deck is used up to its last card.
        EXPECT_EQ(deckNumbers(random), c.randomCards);
        for (std::size_t i = 0; i < c.fixed.size(); ++i) {
            EXPECT_EQ(deckNumbers({layoutCards()[i]})[0], c.fixed[i]);
        }
    }
}

TEST_F(GameSceneTest, TheSameClockDealsTheSameLevel) {
    start(4);
    const std::vector<Poker*> first = layoutCards();
    std::vector<int> faces;
    for (const Poker* poker : first) {
        // Face and suit go into one number, the suit in the last digit: a queen of suit 3 becomes
        // 123. Plain numbers are kept because the cards belong to the scene, which the next start
        // replaces.
        faces.push_back(poker->getPokerFace() * 10 + poker->getPokerSuit());
    }
    ASSERT_FALSE(faces.empty());
    start(4);
    std::vector<int> again;
    for (const Poker* poker : layoutCards()) {
        again.push_back(poker->getPokerFace() * 10 + poker->getPokerSuit());
    }
    EXPECT_EQ(again, faces);
    // The shuffle is seeded from the clock, which the test holds still between the first two
    // starts. A step of one is enough to change the seed.
    engine::Clock::advanceOverride(1);
    start(4);
    std::vector<int> other;
    for (const Poker* poker : layoutCards()) {
        other.push_back(poker->getPokerFace() * 10 + poker->getPokerSuit());
    }
    EXPECT_NE(other, faces) << "another millisecond, another deal";
}

TEST_F(GameSceneTest, TutorialLevelsHaveASecondLayoutOnceTheTutorialIsDone) {
    struct Case {
        int section;
        const char* flag;
        const char* file;
        int stock;
    };
    const Case cases[] = {{1, "guidecollect", "LevelData/LevelData_1_0.csb", 20},
                          {2, "guidewild", "LevelData/LevelData_2_0.csb", 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // The flag says whether the tutorial is still due. While it is set, the section's ordinary
        // file and its stock count from the table are used; once it is cleared, the file ending in
        // _0 and a fixed stock size take over.
        tutorialDue(c.flag);
        // The two files differ in their number of places, two against one, so the number of layout
        // cards alone tells which file was read.
        writeLayout(c.file, {{"1", 0, {100, 100}, 0, 0}, {"2", 0, {200, 100}, 0, 0}});
        writeLevel(c.section, {{"1", 0, {100, 100}, 0, 0}});
        start(c.section);
        EXPECT_EQ(layoutCards().size(), 1u) << "the tutorial's own layout first";
        EXPECT_EQ(m_scene->stockCount(),
                  swCsvMgr::CreateInstance()->GetCsvsection()->Getpokernum(c.section));
        engine::Settings::instance().setBool(c.flag, false);
        start(c.section);
        EXPECT_EQ(layoutCards().size(), 2u);
        EXPECT_EQ(m_scene->stockCount(), c.stock);
    }
}

TEST_F(GameSceneTest, TheDealFliesTheCardsInOrderThenTheStockThenDrawsTheStartCard) {
    std::vector<TestPlace> places = {{"1", 0, {500, 300}, 0, 20},
                                     {"2", 0, {100, 305}, 0, 0},
                                     {"3", 0, {300, 200}, 0, 0},
                                     {"4_1", 0, {100, 500}, 1, 0},
                                     {"5_2", 0, {50, 500}, 1, 0}};
    tutorialDue("guidecollect"); // the first layout of level 1, with its 12 stock cards
    writeLevel(1, places);
    start(1);
    std::vector<DealPlace> deal;
    for (const TestPlace& place : places) {
        deal.push_back({place.z, place.position});
    }
    const std::vector<int> order = dealOrder(deal);
    // Lower z orders go first, then lower rows, then left to right. Cards 1 and 0 lie at y 305 and
    // 300 but count as one row, so x decides and the card at x 100 precedes the one at x 500.
    // Cards 4 and 3 follow because of their z order 1.
    ASSERT_EQ(order, (std::vector<int>{2, 1, 0, 4, 3}));

    // Card k shows after 0.05 k s, above the table and turned, and lands 1 s later.
    for (std::size_t k = 0; k < order.size(); ++k) {
        // The first millisecond starts the first card, and each further step of 0.05 s starts one
        // more. The clock stays 0.001 s past each start, so rounding cannot put a check on the
        // wrong side of it.
        m_driver->advance(k == 0 ? 0.001f : 0.05f);
        for (std::size_t j = 0; j < order.size(); ++j) {
            Poker* poker = layoutCards()[static_cast<std::size_t>(order[j])];
            // Checked for the whole deal at each step, so a card that shows too early fails as
            // well as one that comes too late.
            EXPECT_EQ(poker->isVisible(), j <= k) << "card " << order[j] << " at step " << k;
        }
        Poker* flying = layoutCards()[static_cast<std::size_t>(order[k])];
        EXPECT_GT(flying->position().y, 900);
        EXPECT_GE(flying->positionZ(), 0);
        EXPECT_EQ(flying->effectAnimation()->animation().currentMovementName(), "kaijupaifeiru_1");
    }
    EXPECT_TRUE(m_scene->stockCards().empty()) << "the stock waits for the last layout card";
    // The fifth card started at 0.2 s and lands at 1.2 s. The clock stood at 0.201 s after the
    // loop, so one more second passes just beyond that landing.
    m_driver->advance(1.0f);
    ASSERT_EQ(m_scene->stockCards().size(), 12u) << "the last card has landed";
    for (std::size_t i = 0; i < places.size(); ++i) {
        Poker* poker = layoutCards()[i];
        EXPECT_FLOAT_EQ(poker->position().x, places[i].position.x);
        EXPECT_FLOAT_EQ(poker->position().y, places[i].position.y);
        EXPECT_FLOAT_EQ(poker->positionZ(), 0);
        EXPECT_NEAR(poker->rotation(), places[i].rotation, 1e-3);
    }
    // One sound for each layout card, one for the stock as a whole, and one for each of its twelve
    // cards.
    EXPECT_EQ(m_audio->effectPlays("sound/gamestart.mp3"), places.size());
    EXPECT_EQ(m_audio->effectPlays("sound/buypoker.mp3"), 1u);
    EXPECT_EQ(m_audio->effectPlays("sound/startpoker.mp3"), 12u);

    // Twelve stock cards: from the bottom at -120 four times, then 15 apart up to 0.
    const float expected[] = {-120, -120, -120, -120, -105, -90, -75, -60, -45, -30, -15, 0};
    for (std::size_t i = 0; i < 12; ++i) {
        Poker* poker = m_scene->stockCards()[i];
        EXPECT_FLOAT_EQ(poker->position().x, expected[i]) << i;
        EXPECT_EQ(poker->localZOrder(), 12);
        EXPECT_EQ(poker->isOpenMode(), i == 11) << "only the top card takes taps";
    }
    Poker* top = m_scene->stockCards().back();
    EXPECT_EQ(top->getPokerFace(), swCsvMgr::CreateInstance()->GetCsvsection()->Getstartpoker(1));
    // The waste face is known as soon as the stock is built, while wasteCard() is still null
    // further down. Code that needs the card itself cannot rely on the face alone.
    EXPECT_EQ(m_scene->wasteFace(), 6);
    for (const Poker* poker : layoutCards()) {
        EXPECT_FALSE(poker->isPositive()) << "nothing opens before the stock has landed";
    }

    // The stock rises for 0.05 i + 0.1 s; then the free cards open and the start card goes.
    m_driver->advance(0.05f * 11 + 0.1f + 0.02f);
    EXPECT_TRUE(card(1)->isPositive());
    EXPECT_TRUE(card(2)->isPositive());
    EXPECT_TRUE(card(3)->isPositive());
    EXPECT_FALSE(card(4)->isPositive());
    EXPECT_EQ(m_scene->wasteCard(), nullptr);
    m_driver->advance(0.05f);
    EXPECT_EQ(m_scene->wasteCard(), top);
    waitForDeal();
    // The start card is moved by the deal and not by the player, so it must leave no log entry: an
    // undo could otherwise take it back and leave the waste empty.
    EXPECT_EQ(m_scene->record()->getOperationSize(), 0) << "the start card is not logged";
    EXPECT_FALSE(m_scene->findNode("undobtn")->isVisible());
    EXPECT_EQ(m_scene->stockCount(), 11);
    EXPECT_FLOAT_EQ(top->position().x, 480);
    EXPECT_FLOAT_EQ(top->position().y, 340);
    EXPECT_EQ(top->parent(), m_scene->rootNode());
    EXPECT_EQ(top->localZOrder(), 10);
    EXPECT_TRUE(top->isPositive());
    EXPECT_EQ(m_scene->deadDraws(), 0) << "the start card is no dead draw";
}

TEST_F(GameSceneTest, TheMoveRule) {
    struct Case {
        const char* name;
        int waste;
        int card;
        bool collected;
    };
    // Neighbours are one rank apart in either direction, with king and ace joined into a ring.
    // Equal ranks and a distance of two are refused, and a wild waste card accepts whatever comes.
    const Case cases[] = {
        {"waste king, an ace", King, Ace, true},   {"waste ace, a king", Ace, King, true},
        {"waste five, a six", Five, Six, true},    {"waste five, a four", Five, Four, true},
        {"waste five, a five", Five, Five, false}, {"waste five, a seven", Five, Seven, false},
        {"waste wild, a nine", Wild, Nine, true},  {"waste wild, a king", Wild, King, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLevel(1, kCoverLayout);
        startAndDeal(1);
        Poker* free = card(10);
        // The free card is changed before the stock is drawn, so the tap further down meets
        // exactly the pair named in the case.
        free->chagePokerFace(c.card, Suit2);
        nextStockCard(c.waste);
        tapStock();
        settle();
        ASSERT_EQ(m_scene->wasteFace(), c.waste);
        // The draw just made is in the log already, and gold carries over from the earlier cases,
        // so both are compared with a reading taken here. The score starts again with each scene
        // and is checked as a plain number.
        const int logBefore = m_scene->record()->getOperationSize();
        const int goldBefore = Coin::getGold();
        Poker* waste = m_scene->wasteCard();
        // Clearing the recorded calls removes the sounds of the deal and the draw, so the counts
        // below belong to the one tap.
        m_audio->clearCalls();

        tapCard(free);
        if (c.collected) {
            // These checks come before settle(): parent, waste, log, score and gold have changed
            // at the tap, while the card is still flying. Only its place and the hiding of the
            // covered card need time.
            EXPECT_EQ(m_scene->wasteCard(), free);
            EXPECT_EQ(m_scene->wasteFace(), c.card);
            EXPECT_EQ(free->parent(), m_scene->rootNode());
            EXPECT_EQ(m_scene->record()->getOperationSize(), logBefore + 1);
            EXPECT_EQ(m_scene->record()->getScore(), 100);
            EXPECT_EQ(storedGold(), goldBefore + 1) << "1 gold per card, times the combo";
            EXPECT_EQ(m_audio->effectPlays("sound/collectpoker.mp3"), 1u);
            EXPECT_EQ(m_scene->wasteHistory().back(), waste);
            settle();
            EXPECT_FLOAT_EQ(free->position().x, 480);
            EXPECT_FALSE(waste->isVisible()) << "the covered waste card hides";
        } else {
            // A refused card stays in the layout and costs nothing; the player only gets the
            // refusing movement and its sound.
            EXPECT_EQ(free->parent(), m_scene->layoutArea());
            EXPECT_EQ(m_scene->wasteCard(), waste);
            EXPECT_EQ(m_scene->record()->getOperationSize(), logBefore);
            EXPECT_EQ(m_scene->record()->getScore(), 0);
            EXPECT_EQ(storedGold(), goldBefore);
            EXPECT_EQ(free->effectAnimation()->animation().currentMovementName(), "bukedianjipai");
            EXPECT_EQ(m_audio->effectPlays("sound/errorpoker.mp3"), 1u);
            EXPECT_EQ(m_audio->effectPlays("sound/collectpoker.mp3"), 0u);
        }
    }
}

TEST_F(GameSceneTest, NoDrawOntoAWildCard) {
    writeLevel(1, kCoverLayout);
    startAndDeal(1);
    nextStockCard(Wild, Suit3);
    tapStock();
    settle();
    ASSERT_EQ(m_scene->wasteFace(), Wild);
    // Read after the wild card has been drawn, so the comparison at the end concerns the second
    // tap alone.
    const int stock = m_scene->stockCount();
    const int log = m_scene->record()->getOperationSize();
    EXPECT_EQ(m_scene->rootNode()->childByName("toastLayer"), nullptr);
    tapStock();
    settle();
    engine::Node* toast = m_scene->rootNode()->childByName("toastLayer");
    ASSERT_NE(toast, nullptr) << "a toast says why";
    ASSERT_FALSE(toast->children().empty());
    auto* text = dynamic_cast<engine::Text*>(toast->children()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Wild Card");
    EXPECT_EQ(m_scene->stockCount(), stock);
    EXPECT_EQ(m_scene->record()->getOperationSize(), log);
    EXPECT_EQ(m_scene->wasteFace(), Wild);
}

TEST_F(GameSceneTest, CollectingTheCardWithId7) {
    writeLevel(1, kCoverLayout);
    startAndDeal(1);
    ASSERT_TRUE(card(7)->isPositive());
    ASSERT_TRUE(card(9)->isPositive());
    ASSERT_FALSE(card(3)->isPositive());
    ASSERT_FALSE(card(4)->isPositive());
    // The pointer is fetched before the tap and used for it. Card 7 is a five and the start card
    // of level 1 is a six, so it can be collected at once.
    Poker* seven = card(7);
    tapCard(seven);

    EXPECT_TRUE(card(4)->isPositive()) << "card 4 lay under 7 alone";
    EXPECT_TRUE(card(4)->isCollectMode());
    EXPECT_TRUE(card(4)->getAbovePokers().empty());
    EXPECT_FALSE(card(3)->isPositive()) << "card 3 still lies under 9";
    // Collecting takes the id out of the cover list of each card that lay under it, and a card
    // opens when its list becomes empty. Card 3 goes from 7 and 9 to 9 alone and stays closed;
    // card 4 goes from 7 to nothing.
    EXPECT_EQ(card(3)->getAbovePokers(), std::vector<int>{9});

    ASSERT_EQ(m_scene->record()->getOperationSize(), 1);
    const GameData::OperationInfo& entry = m_scene->record()->operations()[0];
    EXPECT_EQ(entry.index, 0);
    EXPECT_EQ(entry.type, GameData::OperationInfo::kCollect);
    EXPECT_EQ(entry.pokerFlag, 7);
    EXPECT_EQ(entry.zOrder, 1);
    EXPECT_FLOAT_EQ(entry.position.x, 320);
    EXPECT_FLOAT_EQ(entry.position.y, 420);
    // The detail names the cards that lost a cover, including card 3, which did not open. Undo
    // needs both: card 3 must get its cover back even though it need not be turned.
    EXPECT_EQ(entry.detail, "3|4");
    EXPECT_EQ(entry.challengeDetail, "");
    EXPECT_EQ(entry.points, 100) << "what the collect scored, for its undo";
    EXPECT_EQ(m_audio->effectPlays("sound/openpokerown.mp3"), 4u)
        << "three free cards at the deal, one now";

    // Undo's half of the cover rule: the card goes face down again with its cover back.
    m_scene->closePoker(4, 7);
    EXPECT_FALSE(card(4)->isPositive());
    EXPECT_EQ(card(4)->getAbovePokers(), std::vector<int>{7});
}

TEST_F(GameSceneTest, CombosScoreAndPayUntilADraw) {
    // Five free cards 7, 8, 9, 10, J of suit 1 over nothing: a run from the start card 6.
    std::vector<TestPlace> run;
    // Id and tag are both the face, so card(8) is the eight of suit 1. They lie 110 apart from x
    // 60, which puts the jack at 60 + 440 = 500.
    for (int face = 7; face <= 11; ++face) {
        run.push_back(
            {std::to_string(face), face, {60.0f + 110 * static_cast<float>(face - 7), 500}, 0, 0});
    }
    run.push_back({"20", 0, {360, 200}, 0, 0});
    writeLevel(1, run);
    startAndDeal(1);
    const int gold = Coin::getGold();
    // The three taps follow each other without waiting for the flights, which works because the
    // waste face changes at the tap.
    for (int face = 7; face <= 9; ++face) {
        tapCard(card(face));
    }
    // The n-th card in a row scores 100 + 50 * (n - 1) and pays n gold: 100, 150 and 200 make 450
    // points, and 1, 2 and 3 make 6 gold.
    EXPECT_EQ(m_scene->record()->getScore(), 100 + 150 + 200);
    EXPECT_EQ(m_scene->record()->getComboNum(), 3);
    EXPECT_EQ(storedGold(), gold + 1 + 2 + 3);
    EXPECT_EQ(m_scene->record()->getCollectedCoins(), 6);
    EXPECT_EQ(labelText(m_scene->findNode("goldback")->childByName("num")),
              std::to_string(gold + 6));

    settle();
    // The nine replaces a nine, so the ten is playable both before and after the draw. The draw
    // gains nothing and costs the run, and the ten then earns the amounts of a first card again.
    nextStockCard(9);
    tapStock();
    EXPECT_EQ(m_scene->record()->getComboNum(), 0) << "a draw ends the run";
    settle(); // the ten shakes: it could have been played
    tapCard(card(10));
    EXPECT_EQ(m_scene->record()->getScore(), 450 + 100);
    EXPECT_EQ(storedGold(), gold + 6 + 1);

    // Gold won elsewhere (a reward) counts up on the counter.
    engine::Node* counter = m_scene->findNode("goldback")->childByName("num");
    Coin::addGold(1000);
    m_scene->updateCoin(true);
    // With true the counter starts from the amount shown before and climbs; right after the call
    // it still reads the old sum, and two seconds later the new one.
    EXPECT_EQ(labelText(counter), std::to_string(gold + 7));
    m_driver->advance(2);
    EXPECT_EQ(labelText(counter), std::to_string(gold + 1007));
}

TEST_F(GameSceneTest, TheUndoButtonFollowsTheLogAndTheUnlockedLevels) {
    struct Case {
        const char* name;
        bool levelsUnlocked;
        bool shownAfterCollect;
    };
    // The locked case has to come first. Unlocking is written to the shared level data, which this
    // test does not reset between the cases.
    const Case cases[] = {{"levels 2 and 3 locked", false, false},
                          {"levels 2 and 3 unlocked", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.levelsUnlocked) {
            UserLevelData::getInstance()->setLevelUnlock(2, 0, 0, 0);
            UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
        }
        writeLevel(1, kCoverLayout);
        startAndDeal(1);
        EXPECT_FALSE(m_scene->findNode("undobtn")->isVisible()) << "nothing logged yet";
        EXPECT_EQ(m_scene->findNode("wildpoker")->isVisible(), c.levelsUnlocked);
        tapCard(card(7));
        // A logged move is not enough by itself: with the two levels locked, the button stays
        // hidden after the collect.
        EXPECT_EQ(m_scene->findNode("undobtn")->isVisible(), c.shownAfterCollect);
        settle();
        nextStockCard(Wild, Suit3);
        tapStock();
        // The draw adds another entry to the log, yet the button goes away, because a wild card on
        // the waste rules it out whatever the log holds.
        EXPECT_FALSE(m_scene->findNode("undobtn")->isVisible()) << "a wild waste card";
    }
}

TEST_F(GameSceneTest, TheStockHelpAfterThreeDeadDraws) {
    // The first normal level that makes a drawn card playable after three draws in a row
    // without a move.
    int section = 0;
    // The level is looked up in the shipped table and not fixed by number, so the test follows
    // changes of the table as long as one suitable row remains.
    for (const auto& [id, row] : swCsvMgr::CreateInstance()->GetCsvsection()->records()) {
        if (id > 3 && id < 10000 && row.numprobability == 3) {
            section = id;
            break;
        }
    }
    ASSERT_NE(section, 0) << "a level with the help after three dead draws";
    // Card 1 stays covered throughout, so the two is the only card that can be played and its
    // neighbours, ace and three, are the only ranks that offer a move.
    writeLevel(section, {{"1_2", 0, {300, 300}, 0, 0}, {"2", 2, {300, 400}, 1, 0}}); // a free two
    startAndDeal(section);
    ASSERT_TRUE(card(2)->isPositive());

    struct Draw {
        int face;
        int deadDrawsBefore; // after the missed-card check of this draw
        bool changed;
    };
    // The check looks at the waste card that the draw is about to cover. Drawing the nine is
    // judged by the eight: no move, count 1. The ten is judged by the nine, count 2, and the queen
    // by the ten, count 3, which brings the help.
    const Draw draws[] = {
        {3, -1, false},    // whatever the start card, this one offers a move on the two
        {8, 0, false},     // the three on the waste would have taken the two: it shakes
        {9, 1, false},     // first draw in a row without a move
        {10, 2, false},    // second
        {Queen, 3, true},  // third: turned into a neighbour of the two, an ace or a three
        {5, 0, false},     // that card would have taken the two: the count restarts
        {7, 1, false},     //
        {9, 2, false},     //
        {Three, 3, false}, // the third dead draw, but this card offers a move itself
    };
    for (const Draw& draw : draws) {
        SCOPED_TRACE(draw.face);
        settle();
        nextStockCard(draw.face, Suit2);
        Poker* drawn = m_scene->stockCards().back();
        const std::size_t shakesBefore = m_audio->effectPlays("sound/misspoker.mp3");
        // The help draws the rank, then the suit: from a known seed both are foreseen.
        const unsigned seed = 90210;
        // The generator is seeded, read twice, and seeded again, so the scene's own two draws
        // return the same values. Any other random draw between the second seeding and the help
        // would shift them.
        seedGameRandom(seed);
        const int rankDraw = gameRandom();
        const int suitDraw = gameRandom();
        ASSERT_NE(rankDraw % 4, suitDraw % 4) << "a seed whose two draws tell the order";
        seedGameRandom(seed);
        tapStock();
        ASSERT_EQ(m_scene->wasteCard(), drawn);
        if (draw.deadDrawsBefore >= 0) {
            EXPECT_EQ(m_scene->deadDraws(), draw.deadDrawsBefore);
            // The warning sound and the reset of the count go together: a shake means that a move
            // was missed, so the draw was not a dead one.
            EXPECT_EQ(m_audio->effectPlays("sound/misspoker.mp3") > shakesBefore,
                      draw.deadDrawsBefore == 0);
        }
        if (draw.changed) {
            // The neighbours of the two, in order: ace, three.
            EXPECT_EQ(drawn->getPokerFace(), rankDraw % 2 == 0 ? Ace : Three);
            EXPECT_EQ(drawn->getPokerSuit(), suitDraw % 4 + 1);
        } else {
            EXPECT_EQ(drawn->getPokerFace(), draw.face);
        }
    }
}

TEST_F(GameSceneTest, AnEmptyStockShowsTheStockOutButtonsOutsideTheFirstTwoLevels) {
    struct Case {
        int section;
        bool levelThreeUnlocked;
        bool shown;
    };
    // What matters in levels 1 and 2 is whether level 3 is unlocked; level 4 shows the buttons
    // even while it is locked.
    const Case cases[] = {
        {1, false, false}, {2, false, false}, {1, true, true}, {2, true, true}, {4, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "section " << c.section << ", level 3 "
                                          << (c.levelThreeUnlocked ? "unlocked" : "locked"));
        if (c.levelThreeUnlocked) {
            UserLevelData::getInstance()->setLevelUnlock(3, 0, 0, 0);
        }
        writeLevel(c.section, {{"1_2", 0, {300, 300}, 0, 0}, {"2", 0, {300, 400}, 1, 0}});
        startAndDeal(c.section);
        while (m_scene->stockCount() > 0) {
            // A new top card takes taps only 0.3 s after the draw. Without the wait the tap would
            // be ignored and the loop would count on nothing changing.
            settle();
            EXPECT_FALSE(m_scene->findNode("endgame")->isVisible());
            tapStock();
        }
        // The buttons appear with the draw of the last card, with no wait for its flight.
        EXPECT_EQ(m_scene->findNode("endgame")->isVisible(), c.shown);
        EXPECT_EQ(m_scene->findNode("addpokerbtn")->isVisible(), c.shown);
        EXPECT_TRUE(m_scene->stockCards().empty());
        // The unlock lives in the object and in the settings, so both are cleared before the data
        // is loaded again. Otherwise level 3 would still be unlocked for the next case, and the
        // last one expects it locked.
        UserLevelData::destroyInstance();
        engine::Settings::instance().remove("savechapter1_unlock_section");
        UserLevelData::getInstance()->init();
    }
}

TEST_F(GameSceneTest, DrawsMoveTheStockAlongAndLogTheTaskState) {
    writeLevel(4, {{"1_2", 0, {300, 300}, 0, 0}, {"2", 0, {300, 400}, 1, 0}});
    startAndDeal(4);
    const int count = m_scene->stockCount();
    ASSERT_GT(count, 3);
    // Index count - 1 is the top card, so this is the one under it. The pointer is taken before
    // the draw, after which it is the last in the stock.
    Poker* next = m_scene->stockCards()[static_cast<std::size_t>(count - 2)];
    tapStock();
    ASSERT_EQ(m_scene->record()->getOperationSize(), 1);
    const GameData::OperationInfo& entry = m_scene->record()->operations()[0];
    EXPECT_EQ(entry.type, GameData::OperationInfo::kStockDraw);
    // A draw concerns no layout card, so it is logged with flag 0 and an empty detail, unlike a
    // collect, which names its card and those it uncovered.
    EXPECT_EQ(entry.pokerFlag, 0);
    EXPECT_EQ(entry.zOrder, 1);
    EXPECT_EQ(entry.detail, "");
    EXPECT_FALSE(next->isOpenMode()) << "the new top card opens after 0.3 s";
    m_driver->advance(0.31f);
    EXPECT_TRUE(next->isOpenMode());
    // The places depend on the number of cards left, so the remaining ones close up by one place.
    // The new top card moves to the place the drawn one has left.
    for (int i = 0; i < count - 1; ++i) {
        EXPECT_FLOAT_EQ(m_scene->stockCards()[static_cast<std::size_t>(i)]->position().x,
                        stockPlaceX(i, count - 1))
            << i;
    }
    EXPECT_EQ(m_audio->effectPlays("sound/openpoker.mp3"), 2u) << "the start card and this one";
}

TEST_F(GameSceneTest, TapsOnCardsInFlightChangeNothing) {
    writeLevel(1, kCoverLayout);
    start(1);
    // During the deal the stock takes no taps: the start card comes first.
    m_driver->advance(1.3f);
    ASSERT_FALSE(m_scene->stockCards().empty());
    const int dealt = m_scene->stockCount();
    tapStock();
    EXPECT_EQ(m_scene->wasteCard(), nullptr);
    waitForDeal();
    EXPECT_EQ(m_scene->stockCount(), dealt - 1) << "only the start card has been drawn";
    EXPECT_EQ(m_scene->record()->getOperationSize(), 0);

    // A collected card on its way to the waste.
    Poker* seven = card(7);
    // The window point is kept before the card leaves. Later taps then hit both the flying card
    // and the spot it came from, where an old touch area could still answer.
    const engine::Vec2 where = engine::HeadlessDriver::windowPointOf(*seven->front());
    m_driver->tapNode(*seven->front());
    m_driver->stepFrames(3);
    m_driver->tapNode(*seven->front());
    m_driver->tap(where);
    m_driver->step();
    EXPECT_EQ(m_scene->record()->getOperationSize(), 1);
    EXPECT_EQ(m_scene->record()->getScore(), 100);
    // A second tap must not be taken for a wrong move either: the card is neither collected again
    // nor made to play the refusing movement.
    EXPECT_NE(seven->effectAnimation()->animation().currentMovementName(), "bukedianjipai");
    EXPECT_EQ(m_audio->effectPlays("sound/errorpoker.mp3"), 0u);
    settle();
    m_driver->tapNode(*seven->front());
    EXPECT_EQ(m_scene->record()->getOperationSize(), 1) << "nor on the waste";

    // A drawn card on its way, and the stock tapped again at once.
    Poker* drawn = m_scene->stockCards().back();
    // The first tap draws. Both faces of the flying card are tapped because it turns on its way,
    // and the second stock tap comes before the next card has opened.
    tapStock();
    m_driver->tapNode(*drawn->front());
    m_driver->tapNode(*drawn->back());
    tapStock();
    // Two cards have left the stock since the deal, the start card and this one. The log also
    // holds two entries, but they are the collect and this draw.
    EXPECT_EQ(m_scene->stockCount(), dealt - 2);
    EXPECT_EQ(m_scene->record()->getOperationSize(), 2);
    EXPECT_EQ(m_scene->wasteCard(), drawn);
}

namespace {

// Three free cards (ids 2, 3, 4) over one covered card.
const std::vector<TestPlace> kThreeFree = {{"1_2_3_4", 0, {360, 300}, 0, 0},
                                           {"2", 0, {240, 420}, 1, 0},
                                           {"3", 0, {360, 420}, 1, 0},
                                           {"4", 0, {480, 420}, 1, 0}};

} // namespace

TEST_F(GameSceneTest, TheMissedCardWarning) {
    struct Case {
        const char* name;
        int waste;
        int faces[3]; // of the free cards 2, 3 and 4
        bool shakes[3];
    };
    const Case cases[] = {
        {"the neighbours shake", Five, {Four, Nine, Six}, {true, false, true}},
        {"ace and king are neighbours", King, {Ace, Queen, Two}, {true, true, false}},
        {"nothing to play", Five, {Five, Eight, Ten}, {false, false, false}},
        {"a wild waste card warns of nothing", Wild, {Four, Six, Five}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLevel(4, kThreeFree);
        startAndDeal(4);
        nextStockCard(c.waste, Suit3);
        tapStock();
        settle();
        ASSERT_EQ(m_scene->wasteFace(), c.waste);
        for (int i = 0; i < 3; ++i) {
            // The faces are set after the draw has settled, because the draw runs the same check
            // on its own. From here on the direct call is the only one to judge them.
            card(i + 2)->chagePokerFace(c.faces[i], Suit1);
        }
        const int deadBefore = m_scene->deadDraws();
        m_audio->clearCalls();

        // The check compares each open card with the waste card and shakes those that would fit.
        // With a king on the waste the ace and the queen shake, while the two is two ranks away
        // and stays still.
        m_scene->isMissWarn();
        bool any = false;
        for (int i = 0; i < 3; ++i) {
            const std::string movement =
                card(i + 2)->effectAnimation()->animation().currentMovementName();
            EXPECT_EQ(movement == "paidoudongtishichi", c.shakes[i]) << "card " << i + 2;
            any = any || c.shakes[i];
        }
        // However many cards shake, the sound plays once. A wild waste card is silent and counts
        // as a dead draw, although it would take any card.
        EXPECT_EQ(m_audio->effectPlays("sound/misspoker.mp3"), any ? 1u : 0u);
        EXPECT_EQ(m_scene->deadDraws(), any ? 0 : deadBefore + 1);
    }
}

TEST_F(GameSceneTest, TheRankThatOffersAMove) {
    writeLevel(4, kThreeFree);
    startAndDeal(4);
    card(2)->chagePokerFace(Seven, Suit1);
    card(3)->chagePokerFace(Seven, Suit2);
    card(4)->chagePokerFace(Ace, Suit3);
    std::map<int, int> drawn;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        // Each open card offers its two neighbours, and one of the six offers is picked: 6, 8, 6,
        // 8, king and 2. A rank offered twice is therefore twice as likely.
        ++drawn[m_scene->getValidCard()];
    }
    // Six and eight come from both sevens, king and two from the ace alone.
    EXPECT_EQ(drawn.size(), 4u);
    for (const int face : {Six, Eight}) {
        // The scaling turns counts into offers out of six: about 2000 of 6000 draws give 2, and
        // about 1000 give 1. The margin of 0.2 is 200 draws, more than five standard deviations
        // for either count, so chance does not fail the test.
        EXPECT_NEAR(drawn[face] * 6.0 / draws, 2, 0.2) << face;
    }
    for (const int face : {King, Two}) {
        EXPECT_NEAR(drawn[face] * 6.0 / draws, 1, 0.2) << face;
    }

    for (const int id : {2, 3, 4}) {
        // Turning the three cards face down leaves no open card to take neighbours from, and the
        // choice falls back to the ranks 1 to 13.
        card(id)->closeCardArmature(1);
    }
    std::set<int> any;
    for (int i = 0; i < 2000; ++i) {
        any.insert(m_scene->getValidCard());
    }
    EXPECT_EQ(any, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}))
        << "with nothing face up, any rank";
}

TEST_F(GameSceneTest, CardsInAHiddenLayoutTakeNoTaps) {
    writeLevel(4, kThreeFree);
    startAndDeal(4);
    Poker* free = card(2);
    // The card is made a neighbour of the waste card, so the hidden parent is the only thing that
    // can stop it. The same tap succeeds once the layout is visible again.
    free->chagePokerFace(lowerNeighbour(m_scene->wasteFace()), Suit1);
    m_scene->layoutArea()->setVisible(false);
    tapCard(free);
    EXPECT_EQ(free->parent(), m_scene->layoutArea());
    EXPECT_EQ(m_scene->record()->getOperationSize(), 0);
    m_scene->layoutArea()->setVisible(true);
    tapCard(free);
    EXPECT_EQ(m_scene->wasteCard(), free);
}

TEST_F(GameSceneTest, AWildCardInFlightFromTheStockTakesNoSecondDraw) {
    writeLevel(4, kThreeFree);
    startAndDeal(4);
    const int stock = m_scene->stockCount();
    nextStockCard(Wild, Suit3);
    Poker* wild = m_scene->stockCards().back();
    ASSERT_TRUE(wild->front()->isTouchEnabled()) << "a wild card takes its open taps on its face";
    tapStock();
    ASSERT_EQ(m_scene->wasteCard(), wild);
    // The card is already the waste card, but its face still accepts touches. If a tap on it
    // counted as a draw, it would be a draw onto a wild card and bring up the toast, which is why
    // the toast is checked too.
    for (int frame = 0; frame < 20; ++frame) {
        m_driver->tapNode(*wild->front());
        m_driver->step();
    }
    EXPECT_EQ(m_scene->stockCount(), stock - 1);
    EXPECT_EQ(m_scene->record()->getOperationSize(), 1);
    EXPECT_EQ(m_scene->rootNode()->childByName("toastLayer"), nullptr)
        << "the flying card is no stock card to draw";
}

TEST_F(GameSceneTest, StockCardsThatCannotBeBuiltAreNotCounted) {
    writeLevel(4, kThreeFree);
    start(4);
    ASSERT_GT(m_scene->stockCount(), 0);
    // The card pictures go missing once the layout cards are built: no stock card can be.
    writeLayout("GameUI/poker_back.csb", {});
    m_driver->advance(3);
    EXPECT_TRUE(m_scene->stockCards().empty());
    // The count held a positive number from the table before the deal. It has to follow the cards
    // actually built, or later draws would reach for cards that are not there.
    EXPECT_EQ(m_scene->stockCount(), 0) << "the count is the cards that lie in the stock";
    EXPECT_EQ(m_scene->wasteCard(), nullptr);
    // Both steps are needed to get the pictures back: the file must go, and the reader must forget
    // the empty layout it has already read.
    std::filesystem::remove(m_dir / "content" / "GameUI" / "poker_back.csb");
    engine::LayoutReader::instance().clearCache();
}

TEST_F(GameSceneTest, AChallengeLevelHasNoScoreBarAndShowsItsNumberWithinTheBox) {
    const swCsvsection* sections = swCsvMgr::CreateInstance()->GetCsvsection();
    int challenge = 0;
    for (const auto& [id, row] : sections->records()) {
        // Challenge rows have ids above 10000 and a first challenge id other than zero. The
        // emptiness test comes first, because the first entry of an empty list must not be read.
        if (id > 10000 && !row.ChallengeID.empty() && row.ChallengeID[0] != 0) {
            challenge = id;
            break;
        }
    }
    ASSERT_NE(challenge, 0) << "the shipped tables have challenge levels";

    struct Case {
        int section;
        bool challenge;
    };
    const Case cases[] = {{4, false}, {113, false}, {challenge, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        GameScene* scene = start(c.section);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->record()->isChallengeLevel(), c.challenge);
        EXPECT_EQ(scene->findNode("scorebg") == nullptr, c.challenge);
        engine::Node* number = scene->findNode("levelnum");
        // Only the part below 10000 is shown, so a section 10005 would read 5.
        EXPECT_EQ(labelText(number), std::to_string(c.section % 10000));
        const float width = number->contentSize().width;
        // The limit applies to the width after scaling: a number 90 wide needs a factor of at most
        // 2/3. A narrow one is left at 1 and is not stretched to fill the box.
        EXPECT_LE(width * number->scaleX(), 60.0f + 1e-3f) << "at most 60 wide";
        if (width <= 60) {
            EXPECT_FLOAT_EQ(number->scaleX(), 1) << "a narrow number keeps its size";
        }
    }
}

TEST_F(GameSceneTest, FlightsToTheWasteAndTheCoveredCardHidingAfterThem) {
    // A free card left of the middle and one right of it, both turned in the layout, and a
    // card under the first that keeps the game going for the draw.
    writeLevel(
        4,
        {{"1", 0, {200, 420}, 1, 15}, {"2", 0, {500, 420}, 1, -20}, {"3_1", 0, {360, 700}, 0, 0}});
    startAndDeal(4);
    struct Case {
        int id;
        float turnedTo; // the rotation after the flight: a whole turn from the layout's
    };
    // The turn ends upright but goes the long way round: the left card goes from 15 to 360 and the
    // right one from -20 to -360. Comparing with 0 would miss both the direction and the full
    // turn.
    const Case cases[] = {{1, 360}, {2, -360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Poker* poker = card(c.id);
        Poker* covered = m_scene->wasteCard();
        // Each case plays onto the card of the one before it, so the second covered card is the
        // first case's card.
        poker->chagePokerFace(upperNeighbour(m_scene->wasteFace()), Suit1);
        tapCard(poker);
        ASSERT_EQ(m_scene->wasteCard(), poker);
        m_driver->advance(0.7f - 1.0f / 60);
        EXPECT_NEAR(poker->rotation(), c.turnedTo, 1e-3) << "the turn takes 0.7 s";
        EXPECT_GT(std::abs(poker->position().x - 480) + std::abs(poker->position().y - 340), 1)
            << "the jump takes longer";
        m_driver->advance(0.1f);
        EXPECT_FLOAT_EQ(poker->position().x, 480);
        EXPECT_FLOAT_EQ(poker->position().y, 340);
        // The two steps enclose the moment of hiding: 0.28 s after the landing check the card
        // still shows, and at 0.31 s it is gone, which leaves 0.3 s in between.
        m_driver->advance(0.28f);
        EXPECT_TRUE(covered->isVisible()) << "the covered card shows 0.3 s longer";
        m_driver->advance(0.03f);
        EXPECT_FALSE(covered->isVisible());
    }

    // A drawn card moves for 0.3 s; the card it covers hides 0.3 s later.
    settle();
    Poker* covered = m_scene->wasteCard();
    Poker* drawn = m_scene->stockCards().back();
    tapStock();
    m_driver->advance(0.3f - 1.0f / 60);
    EXPECT_FLOAT_EQ(drawn->position().x, 480);
    EXPECT_FLOAT_EQ(drawn->position().y, 340);
    m_driver->advance(0.28f);
    EXPECT_TRUE(covered->isVisible());
    m_driver->advance(0.03f);
    EXPECT_FALSE(covered->isVisible());
    // The covered card is hidden but not dropped: it stays at the end of the history, where an
    // undo can find it.
    EXPECT_EQ(m_scene->wasteHistory().back(), covered);
}

TEST_F(GameSceneTest, ALongFrameDuringTheDealStillEndsIt) {
    struct Case {
        const char* name;
        float before; // seconds of ordinary frames before the long one
        float longFrame;
    };
    // The long frame falls on a different stage each time. Four cards are down after 0.05 * 3 + 1
    // = 1.15 s, so at 1.25 s the stock has just been built; the last case skips over all stages at
    // once.
    const Case cases[] = {{"as the stock is dealt", 1.25f, 2.0f},
                          {"as the last stock card lands and the start card goes", 2.2f, 0.5f},
                          {"the whole deal in one frame", 0, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLevel(4, kThreeFree);
        start(4);
        m_driver->advance(c.before);
        m_driver->step(c.longFrame);
        // Three ordinary seconds follow, so whatever the long frame has only started can finish
        // before the checks.
        m_driver->advance(3);
        for (const int id : {2, 3, 4}) {
            EXPECT_TRUE(card(id)->isPositive()) << "free card " << id << " opened";
        }
        ASSERT_NE(m_scene->wasteCard(), nullptr) << "the start card was drawn";
        EXPECT_EQ(m_scene->wasteCard()->parent(), m_scene->rootNode());
        EXPECT_FLOAT_EQ(m_scene->wasteCard()->position().x, 480);
        EXPECT_FLOAT_EQ(m_scene->wasteCard()->position().y, 340);
        const int count = m_scene->stockCount();
        ASSERT_EQ(static_cast<int>(m_scene->stockCards().size()), count);
        for (int i = 0; i < count; ++i) {
            // A card whose move was cut short by the long frame would stand beside its place. The
            // expected places use the present count, so the closing up after the start card is
            // covered too.
            EXPECT_FLOAT_EQ(m_scene->stockCards()[static_cast<std::size_t>(i)]->position().x,
                            stockPlaceX(i, count))
                << i;
        }
        // This is the last thing the deal leaves behind: with the top card closed the game would
        // look complete but take no draw.
        EXPECT_TRUE(m_scene->stockCards().back()->isOpenMode());
    }
}
