/*
 * Checks a single card: how it is built, how it turns, which cards cover it, and where its taps
 * go. Cards are put on a RecordingTable inside a headless scene, and a tap travels from the driver
 * through the card's front or back to that table, which notes the card. Time moves only when a
 * test drives it. That matters for the effects: a turn changes the card's flag at once, while the
 * matching side comes into view only when the movement has run to its end.
 */
#include "game/Poker.h"

#include "GameFixture.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/audio/SilentAudio.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/ImageView.h"
#include "game/CardTable.h"
#include "game/GameRandom.h"

#include <memory>

namespace {

// Stands in for the card-play scene: what the cards' taps reach.
class RecordingTable : public engine::Layer, public CardTable {
public:
    static RecordingTable* create() { return engine::createAutoreleased<RecordingTable>(); }
    // Just notes the card and leaves it on the table unchanged, so the same card can be tapped
    // again, and the size of the list tells how many taps arrived. The lists do not own the cards.
    void collectPoker(Poker* card) override { collected.push_back(card); }
    void openPoolPoker(Poker* card) override { opened.push_back(card); }
    std::vector<Poker*> collected;
    std::vector<Poker*> opened;
};

// A missing child or a node of another type gives a readable text instead of a null, so the
// comparison fails with a clear message and the test does not crash.
std::string pictureName(engine::Node* node) {
    auto* image = dynamic_cast<engine::ImageView*>(node);
    return image != nullptr ? image->picture().name() : "<no image view>";
}

// Looks at the bone's first display. Null means that the bone is missing or that its display is
// not a sprite. Callers compare the result by pointer with the frame in the cache.
engine::SpriteFrame* boneFrame(const Poker& card, const char* bone) {
    engine::Bone* found = card.effectAnimation()->bone(bone);
    if (found == nullptr) {
        return nullptr;
    }
    auto* sprite = dynamic_cast<engine::Sprite*>(found->display(0));
    return sprite != nullptr ? sprite->spriteFrame() : nullptr;
}

} // namespace

class PokerTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_audio = &engine::SilentAudio::install();
        m_driver = std::make_unique<engine::HeadlessDriver>();
        engine::Scene* scene = engine::Scene::create();
        m_table = RecordingTable::create();
        // A card finds the table by this name when it is tapped; under another name the taps go
        // nowhere, as TapsWithoutTheSceneAreIgnored shows.
        m_table->setName("GameScene");
        scene->addChild(m_table);
        m_driver->director().runFirstScene(scene);
    }
    void TearDown() override {
        // Reverse order of SetUp: the driver goes first, while the store it was built on is still
        // there. The raw m_table pointer must not be used after this.
        m_driver.reset();
        StoreTest::TearDown();
    }

    // A card on the table at a point of the screen.
    Poker* place(int face, int suit, bool faceUp, engine::Vec2 at = {360, 640}) {
        Poker* card = Poker::create(face, suit, faceUp);
        // ASSERT_NE works only in functions that return void, so a failed creation is reported
        // here and passed on as null for the caller to check.
        EXPECT_NE(card, nullptr);
        if (card != nullptr) {
            card->setPokerPosition(at);
            m_table->addChild(card);
        }
        return card;
    }

    engine::SilentAudio* m_audio = nullptr;
    std::unique_ptr<engine::HeadlessDriver> m_driver;
    RecordingTable* m_table = nullptr;
};

TEST_F(PokerTest, ACardIsBuiltFromItsTwoLayoutsAndItsEffect) {
    Poker* card = place(Five, Suit2, false);
    ASSERT_NE(card, nullptr);
    // The order is fixed as front, back, effect, and the lines below rely on these indices.
    ASSERT_EQ(card->childCount(), 3u);
    EXPECT_EQ(card->children()[0], card->front());
    EXPECT_EQ(card->children()[1], card->back());
    EXPECT_EQ(card->children()[2], card->effectAnimation());
    EXPECT_EQ(card->front()->name(), "bg");
    EXPECT_EQ(card->back()->name(), "back");
    EXPECT_EQ(card->front()->parent(), card);
    EXPECT_FLOAT_EQ(card->front()->position().x, 0);
    EXPECT_EQ(card->front()->childByName("yingzi")->localZOrder(), -1);
    EXPECT_EQ(card->back()->childByName("yingzi")->localZOrder(), -1);

    // In the number's picture the middle figure is the colour and the last one the rank: the Five
    // of Suit2 gives A_2_5 and the King of Suit3 gives A_1_13. The suit pictures carry the suit's
    // own number instead.
    EXPECT_EQ(pictureName(card->front()->childByName("num")), "A_2_5.png") << "red five";
    EXPECT_EQ(pictureName(card->front()->childByName("suit_s")), "A_type1_2.png");
    EXPECT_EQ(pictureName(card->front()->childByName("suit_b")), "A_type1_2.png");
    ASSERT_NE(card->effectAnimation(), nullptr);
    EXPECT_EQ(card->effectAnimation()->name(), "shibaipaisanfei3");
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    // The effect is dressed in the same pictures as the front, since it stands in for the card
    // while a movement plays.
    EXPECT_EQ(boneFrame(*card, "face"), frames.findFrame("A_2_5.png"));
    EXPECT_EQ(boneFrame(*card, "suit_1"), frames.findFrame("A_type1_2.png"));

    EXPECT_FALSE(card->isPositive());
    EXPECT_FALSE(card->front()->isVisible());
    EXPECT_TRUE(card->back()->isVisible());
    EXPECT_FALSE(card->effectAnimation()->isVisible());

    Poker* black = place(King, Suit3, true);
    EXPECT_EQ(pictureName(black->front()->childByName("num")), "A_1_13.png") << "black king";
    EXPECT_TRUE(black->front()->isVisible());
    EXPECT_FALSE(black->back()->isVisible());
    // The flag stays 0 until setPokerFlagRelation() gives the card its layout name.
    EXPECT_EQ(black->getPokerFlag(), 0);
}

TEST_F(PokerTest, AWildCardShowsItsOwnPictureAndGlows) {
    Poker* wild = place(Wild, Suit3, true);
    ASSERT_NE(wild, nullptr);
    EXPECT_EQ(pictureName(wild->front()), "wildbrand.png");
    const engine::Size size = wild->front()->contentSize();
    engine::Node* shadow = nullptr;
    // The shadow of a wild front is found by its z order of -1, not by name. No break is needed,
    // as the front is expected to have a single child.
    for (engine::Node* child : wild->front()->children()) {
        if (child->localZOrder() == -1) {
            shadow = child;
        }
    }
    ASSERT_NE(shadow, nullptr);
    // The shadow sits off the centre by 3 in x and -3 in y: on a picture of 100 by 140 it would be
    // at (53, 67).
    EXPECT_FLOAT_EQ(shadow->position().x, size.width / 2 + 3);
    EXPECT_FLOAT_EQ(shadow->position().y, size.height / 2 - 3);
    EXPECT_EQ(wild->front()->childCount(), 1u) << "a card created wild has no glow of its own";
    EXPECT_EQ(wild->front()->childByName("pai_wannengpai_coco1"), nullptr);

    // A card turned wild later carries the looping glow on its wild picture.
    Poker* card = place(Three, Suit1, false);
    card->chagePokerFace(Wild, Suit3);
    EXPECT_EQ(card->getPokerFace(), Wild);
    auto* glow =
        dynamic_cast<engine::Armature*>(card->front()->childByName("pai_wannengpai_coco1"));
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->animation().currentMovementName(), "wnp_1");
    EXPECT_TRUE(glow->animation().isLooping());
    EXPECT_FLOAT_EQ(glow->position().x, card->front()->contentSize().width / 2);
    EXPECT_FALSE(card->front()->isVisible()) << "a face-down card keeps its back shown";
}

TEST_F(PokerTest, ChangingTheFaceRebuildsTheFrontAndKeepsTheTouchMode) {
    Poker* card = place(Three, Suit1, false);
    // In open mode a face-down card takes its taps on the back. That mode has to outlive the new
    // front built by the next call.
    card->setTouchEnableOpenCard(true);
    card->chagePokerFace(Queen, Suit4);
    EXPECT_EQ(card->getPokerFace(), Queen);
    EXPECT_EQ(card->getPokerSuit(), Suit4);
    EXPECT_EQ(pictureName(card->front()->childByName("num")), "A_2_12.png");
    // The effect must get the new picture too, or the next turn would show the old face while it
    // plays.
    EXPECT_EQ(boneFrame(*card, "face"),
              engine::SpriteFrameCache::instance().findFrame("A_2_12.png"));
    EXPECT_EQ(card->childCount(), 3u) << "the old front is gone";
    EXPECT_TRUE(card->back()->isTouchEnabled());

    // A wild card in open mode (they lie face up in the stock) takes the tap on its front.
    card->openCardArmature();
    card->chagePokerFace(Wild, Suit3);
    // Lets the opening movement finish. Both sides are hidden while it plays, and a hidden side
    // takes no taps.
    m_driver->advance(10);
    EXPECT_FALSE(card->back()->isTouchEnabled());
    EXPECT_TRUE(card->front()->isTouchEnabled());
    card->setPokerPosition({200, 300});
    m_driver->tapNode(*card->front());
    ASSERT_EQ(m_table->opened.size(), 1u);
    EXPECT_EQ(m_table->opened[0], card);
}

TEST_F(PokerTest, TheLayoutNameAndTheCoverList) {
    Poker* card = place(Two, Suit1, false);
    // The first number is the card's own flag and the rest are the flags of the cards that cover
    // it: card 7 lies under 3 and 4.
    card->setPokerFlagRelation("7_3_4");
    EXPECT_EQ(card->getPokerFlag(), 7);
    EXPECT_EQ(card->getAbovePokers(), (std::vector<int>{3, 4}));
    card->setPokerFlagRelation("");
    EXPECT_EQ(card->getPokerFlag(), 7) << "an empty name changes nothing";

    Poker* free = place(Two, Suit1, false);
    free->setPokerFlagRelation("12");
    EXPECT_EQ(free->getPokerFlag(), 12);
    EXPECT_TRUE(free->getAbovePokers().empty());

    Poker* twice = place(Two, Suit1, false);
    // The same cover listed twice counts twice. Each update removes one entry, so the list goes
    // from {5, 5} to {5} to empty, and the card opens at the second call.
    twice->setPokerFlagRelation("8_5_5");
    EXPECT_TRUE(twice->checkAbovePokerUpdate(5));
    EXPECT_FALSE(twice->isPositive()) << "one of the two covers 5 is left";
    EXPECT_EQ(twice->getAbovePokers(), std::vector<int>{5});
    EXPECT_EQ(m_audio->effectPlays("sound/openpokerown.mp3"), 0u);

    // The result tells whether the call acted on a listed cover, not whether the card opened: here
    // it is false, and the card still turns because nothing covers it.
    EXPECT_FALSE(free->checkAbovePokerUpdate(0));
    EXPECT_TRUE(free->isPositive()) << "a free card opens when nothing is removed";
    EXPECT_TRUE(free->isCollectMode());
    EXPECT_TRUE(free->front()->isTouchEnabled());
    EXPECT_EQ(free->effectAnimation()->animation().currentMovementName(), "dishangfangpaidhua");
    // The count runs over all cards of the test: none after the first update of the doubly covered
    // card, one for the free card, two when the other opens as well.
    EXPECT_EQ(m_audio->effectPlays("sound/openpokerown.mp3"), 1u);

    EXPECT_TRUE(twice->checkAbovePokerUpdate(5));
    EXPECT_TRUE(twice->isPositive());
    EXPECT_FALSE(twice->checkAbovePokerUpdate(5)) << "a face-up card changes nothing";
    EXPECT_EQ(m_audio->effectPlays("sound/openpokerown.mp3"), 2u);
    twice->addAbovePoker(9);
    EXPECT_EQ(twice->getAbovePokers(), std::vector<int>{9});
}

TEST_F(PokerTest, EffectsPlayTheirMovementsAtTheirSpeeds) {
    // One row per effect, each run on a fresh card so that no speed is left over from the row
    // before. The lambdas capture nothing, which lets them convert to a plain function pointer.
    struct Case {
        const char* name;
        bool startsFaceUp;
        void (*run)(Poker&);
        const char* movement; // nullptr: nothing plays
        float speed;          // expected speed scale afterwards
        bool faceUpAfter;
    };
    const Case cases[] = {
        {"deal flight", false, [](Poker& p) { p.startArmature(); }, "kaijupaifeiru_1", 0.7f, false},
        {"layout card opens", false, [](Poker& p) { p.openCardArmature(); }, "dishangfangpaidhua",
         1.0f, true},
        {"stock card opens", false, [](Poker& p) { p.poolPokerOpenArma(); }, "dixiafangpaidhua",
         1.5f, true},
        {"turns face down", true, [](Poker& p) { p.closeCardArmature(1.5f); }, "huipaidonghua",
         1.5f, false},
        {"missed card", true, [](Poker& p) { p.missCardArmature(); }, "paidoudongtishichi", 1.3f,
         true},
        {"not playable", true, [](Poker& p) { p.errorCardArmature(); }, "bukedianjipai", 1.0f,
         true},
        {"opening a face-up card", true, [](Poker& p) { p.openCardArmature(); }, nullptr, 1.0f,
         true},
        {"opening a face-up stock card", true, [](Poker& p) { p.poolPokerOpenArma(); }, nullptr,
         1.0f, true},
        {"closing a face-down card", false, [](Poker& p) { p.closeCardArmature(2); }, nullptr, 1.0f,
         false},
        {"the speed of the deal stays for the opening", false,
         [](Poker& p) {
             // Opening a layout card sets no speed of its own. On a fresh card it plays at 1.0,
             // but after the deal's flight it keeps that flight's 0.7.
             p.startArmature();
             p.openCardArmature();
         },
         "dishangfangpaidhua", 0.7f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Poker* card = place(Seven, Suit4, c.startsFaceUp);
        c.run(*card);
        const engine::ArmatureAnimation& effect = card->effectAnimation()->animation();
        // Checked before any time has passed: the flag turns with the call, not at the end of the
        // movement.
        EXPECT_EQ(card->isPositive(), c.faceUpAfter);
        EXPECT_FLOAT_EQ(effect.speedScale(), c.speed);
        // Turning a card to the side it already shows does nothing at all. Closing a face-down
        // card with speed 2 even leaves the scale at 1.0.
        if (c.movement == nullptr) {
            EXPECT_EQ(effect.currentMovementName(), "");
            EXPECT_FALSE(card->effectAnimation()->isVisible());
            continue;
        }
        EXPECT_EQ(effect.currentMovementName(), c.movement);
        EXPECT_FALSE(effect.isLooping());
        EXPECT_TRUE(card->effectAnimation()->isVisible());
        // The effect draws the card while it plays, so both sides have to be hidden or the card
        // would be seen twice.
        EXPECT_FALSE(card->front()->isVisible());
        EXPECT_FALSE(card->back()->isVisible());

        // When the movement completes the side the flag names shows again.
        m_driver->advance(10);
        EXPECT_FALSE(card->effectAnimation()->isVisible());
        EXPECT_EQ(card->front()->isVisible(), c.faceUpAfter);
        EXPECT_EQ(card->back()->isVisible(), !c.faceUpAfter);
    }
}

TEST_F(PokerTest, AWildCardPlaysNoEffectButStillTurns) {
    Poker* wild = place(Wild, Suit3, true);
    wild->startArmature();
    wild->missCardArmature();
    wild->errorCardArmature();
    wild->closeCardArmature(1);
    // With no movement to wait for, the flag and the visible side change within the call, so this
    // test never advances the clock.
    EXPECT_FALSE(wild->isPositive());
    wild->poolPokerOpenArma();
    EXPECT_TRUE(wild->isPositive());
    EXPECT_EQ(wild->effectAnimation()->animation().currentMovementName(), "");
    EXPECT_TRUE(wild->front()->isVisible());
}

TEST_F(PokerTest, TheEndScatterTiltsTheCard) {
    // The scatter picks its movement and tilt at random; a fixed seed makes each run repeat the
    // same picks. Cards start face up and face down in turn, and either movement is accepted for
    // both.
    seedGameRandom(77);
    for (int i = 0; i < 6; ++i) {
        Poker* card = place(Four, Suit1, i % 2 == 0);
        card->overArmature();
        const std::string movement = card->effectAnimation()->animation().currentMovementName();
        EXPECT_TRUE(movement == "zhengmianpaifangzhuang" || movement == "fangmianpaifangzhuang")
            << movement;
        EXPECT_FLOAT_EQ(card->effectAnimation()->animation().speedScale(), 0.8f);
        // Half a second in, the tilt has to lie from 0 up to, but not including, 90.
        m_driver->advance(0.5f);
        EXPECT_GE(card->rotation(), 0);
        EXPECT_LT(card->rotation(), 90);
    }
}

TEST_F(PokerTest, TapsReachTheSceneByNameWhenTheTouchEnds) {
    Poker* card = place(Six, Suit2, true, {200, 400});
    card->setTouchEnableCollectCard(true);
    const engine::Vec2 at = engine::HeadlessDriver::windowPointOf(*card->front());

    m_driver->touchDown(at);
    // Runs a frame between down and up, so a card that reacted to the touch going down would be
    // noticed before the release.
    m_driver->step();
    EXPECT_TRUE(m_table->collected.empty()) << "nothing on the touch going down";
    m_driver->touchUp(at);
    ASSERT_EQ(m_table->collected.size(), 1u);
    EXPECT_EQ(m_table->collected[0], card);

    // The same point is tapped again, so a count still at 1 is due to the mode and not to a missed
    // card.
    card->setTouchEnableCollectCard(false);
    m_driver->tap(at);
    EXPECT_EQ(m_table->collected.size(), 1u) << "collect mode off";

    Poker* stock = place(Six, Suit2, false, {500, 300});
    stock->setTouchEnableOpenCard(true);
    m_driver->tapNode(*stock->back());
    ASSERT_EQ(m_table->opened.size(), 1u);
    EXPECT_EQ(m_table->opened[0], stock);
}

TEST_F(PokerTest, HiddenCardsTakeNoTaps) {
    // An extra node between table and card, so that an ancestor can be hidden while the card
    // itself stays visible.
    engine::Node* area = engine::Node::create();
    m_table->addChild(area);
    Poker* card = Poker::create(Six, Suit2, true);
    card->setPokerPosition({300, 500});
    area->addChild(card);
    card->setTouchEnableCollectCard(true);
    const engine::Vec2 at = engine::HeadlessDriver::windowPointOf(*card->front());

    card->setVisible(false);
    m_driver->tap(at);
    // The area is hidden before the card is shown again, so the second tap tests the parent's
    // visibility alone. One check after both taps covers the two cases.
    area->setVisible(false);
    card->setVisible(true);
    m_driver->tap(at);
    EXPECT_TRUE(m_table->collected.empty()) << "a hidden card, then a card in a hidden area";
    area->setVisible(true);
    m_driver->tap(at);
    EXPECT_EQ(m_table->collected.size(), 1u);

    // A face-down card shows its back, and the front, which takes the taps, is hidden.
    card->closeCardArmature(1);
    // Waits until the turn is over and the back is in view; the tap at the old point must then add
    // nothing to the count of 1.
    m_driver->advance(10);
    m_driver->tap(at);
    EXPECT_EQ(m_table->collected.size(), 1u);
}

TEST_F(PokerTest, TapsWithoutTheSceneAreIgnored) {
    Poker* card = place(Six, Suit2, true, {300, 500});
    card->setTouchEnableCollectCard(true);
    // Renamed after the card is set up, so the name has to be looked up when the tap comes.
    m_table->setName("SomethingElse");
    m_driver->tapNode(*card->front());
    EXPECT_TRUE(m_table->collected.empty());
}

TEST_F(PokerTest, ChangingTheParentKeepsTheCardWhereItIs) {
    engine::Node* from = engine::Node::create();
    from->setPosition(100, 200);
    // The scale makes a plain copy of the position wrong. With the table at the origin, (10, 20)
    // in this node is (120, 240) in the world, which is (170, 210) in the other node.
    from->setScale(2);
    engine::Node* to = engine::Node::create();
    to->setPosition(-50, 30);
    m_table->addChild(from);
    m_table->addChild(to);
    Poker* card = Poker::create(Six, Suit2, true);
    card->setPokerPosition({10, 20});
    card->setLocalZOrder(4);
    from->addChild(card);
    card->runAction(engine::actions::moveBy(1, {100, 0}));
    // Taken before the move, because changeParent() rewrites the card's position. No time passes
    // up to the checks, so the running flight does not shift the card.
    const engine::Vec2 world = from->convertToWorldSpace(card->position());

    card->changeParent(to);
    EXPECT_EQ(card->parent(), to);
    EXPECT_EQ(card->localZOrder(), 4);
    const engine::Vec2 now = to->convertToWorldSpace(card->position());
    EXPECT_NEAR(now.x, world.x, 1e-3);
    EXPECT_NEAR(now.y, world.y, 1e-3);
    // Two positions are kept apart: position() is converted for the new parent, while the one set
    // by setPokerPosition() keeps its old value.
    EXPECT_FLOAT_EQ(card->getPokerPositon().x, 10) << "the layout position stays for undo";
    EXPECT_EQ(card->runningActionCount(), 1u) << "the flight goes on";
}

TEST_F(PokerTest, CardsShownInDialogsFade) {
    Poker* card = place(Nine, Suit1, true);
    card->setPokerOpacity(100);
    EXPECT_EQ(card->front()->opacity(), 100);
    // The front and its three pictures are checked one by one, as each carries its own opacity.
    // The shadow is switched off instead of faded.
    for (const char* name : {"num", "suit_s", "suit_b"}) {
        EXPECT_EQ(card->front()->childByName(name)->opacity(), 100) << name;
    }
    EXPECT_FALSE(card->front()->childByName("yingzi")->isVisible());
}

TEST_F(PokerTest, FacesOutsideTheRanksLoadNoPictures) {
    // Two faces below the ranks and one above. Creation succeeds all the same; the card just keeps
    // what the layout file shows.
    for (const int face : {0, 15, -3}) {
        SCOPED_TRACE(face);
        Poker* card = place(face, Suit2, true);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(pictureName(card->front()->childByName("num")), "A_1_1.png")
            << "the layout's own picture stays";
        // The suit stays as in the layout too: Suit2 would otherwise give A_type1_2.
        EXPECT_EQ(pictureName(card->front()->childByName("suit_b")), "A_type1_1.png");
    }
}

TEST_F(PokerTest, NoCardWithoutItsLayouts) {
    // The search paths belong to a shared instance, so they are saved here and put back below for
    // the tests that follow.
    const std::vector<std::filesystem::path> paths = engine::Files::instance().searchPaths();
    engine::Files::instance().setSearchPaths({m_dir});
    // Without this, layouts read by earlier tests could be served from the cache and the card
    // would be built after all.
    engine::LayoutReader::instance().clearCache();
    // EXPECT and not ASSERT: a failure must not leave the test before the search paths are
    // restored.
    EXPECT_EQ(Poker::create(Five, Suit1, false), nullptr);
    engine::Files::instance().setSearchPaths(paths);
    engine::LayoutReader::instance().clearCache();
    EXPECT_NE(Poker::create(Five, Suit1, false), nullptr);
}
