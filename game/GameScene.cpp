/*
 * Plays one level on screen while m_game holds the rules: a tap on a card asks the game for the
 * move, stops when it is refused, and otherwise animates the result. init builds the places first,
 * then seeds the generator, deals, and sets up the buttons, which read the game's rules. The deal
 * runs on landing callbacks, which lead from the layout cards to the stock to the opened table.
 * Two lists tie the picture to the game and must stay in step with it: m_layoutCards, in layout
 * order, and m_pokerPool, the stock with its top card at the back.
 */
#include "game/GameScene.h"

#include "app/AudioUtil.h"
#include "app/SceneFactory.h"
#include "app/SceneNodes.h"
#include "app/UiHelpers.h"
#include "data/swCsvMgr.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "game/DealOrder.h"
#include "game/GameRandom.h"
#include "game/LevelLayoutFile.h"
#include "game/Poker.h"
#include "game/StockPlaces.h"
#include "game/TutorialLevels.h"
#include "game/model/Deal.h"
#include "game/model/LevelRulesFromTables.h"
#include "kits/MobClickCpp.h"
#include "platform/AdvUtil.h"
#include "progress/StarGold.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"

#include <optional>
#include <string>

using namespace engine::actions;

namespace {

constexpr const char* kTag = "GameScene";

const swCsvsection& sections() {
    return *swCsvMgr::CreateInstance()->GetCsvsection();
}

void playSound(const char* path) {
    AudioUtil::getInstance()->playSoundEffect(path);
}

// The tutorials still due, as stored.
TutorialsDue storedTutorials() {
    // A key that was never stored reads as true, so a tutorial stays due until its ending stores
    // false.
    const engine::Settings& settings = engine::Settings::instance();
    return {settings.getBool("guidecollect", true), settings.getBool("guideundo", true),
            settings.getBool("guidewild", true), settings.getBool("guidetask", true)};
}

} // namespace

// [SECTION] set-up ------------------------------------------------------------------------

GameScene* GameScene::create(int section) {
    return engine::createAutoreleased<GameScene>(section);
}

void GameScene::registerSceneFactory() {
    SceneFactory::setLevelFactory([](int level) { return scene(level); });
}

engine::Scene* GameScene::scene(int section) {
    engine::Scene* scene = engine::Scene::create();
    GameScene* layer = create(section);
    if (scene == nullptr || layer == nullptr) {
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

// The steps lean on each other: m_root must exist before setUpPlaces, m_pokerArea before
// initLevelData fills it, and m_game before setUpButtons reads its rules. The table row is checked
// before anything is built.
bool GameScene::init(int section) {
    if (sections().GetByID(section) == nullptr) {
        engine::logError(kTag, "there is no level " + std::to_string(section));
        return false;
    }
    if (!BaseScene::init()) {
        return false;
    }
    setName("GameScene");
    if (!sceneInit("GameUI/GameScene.csb")) {
        return false;
    }
    m_root = background();

    m_section = section;
    MobClickCpp::startLevel(sections().Getymeng(section));
    UserData::getInstance()->addGameTimes(1);

    setUpPlaces();

    // The deal in initLevelData must take the first numbers after this seed. A draw added in
    // between would change the cards that a fixed clock gives.
    seedGameRandom(engine::Clock::epochMillis());
    initLevelData();
    // initLevelData returns nothing; a game left unset is how it reports that the level's rules
    // could not be built.
    if (!m_game) {
        return false;
    }
    setUpButtons();

    if (m_game->rules().challenge) {
        m_root->removeChildByName("scorebg");
    }
    initScoreLoadBar();

    // collectPoker and openPoolPoker go by these copies and do not read the store again.
    const TutorialsDue due = storedTutorials();
    m_guideCollect = due.collect;
    m_guideUndo = due.undo;
    m_guideWild = due.wildCard;
    m_guideTask = due.task;

    add_key_event();
    return true;
}

void GameScene::setUpPlaces() {
    if (auto* picture = dynamic_cast<engine::ImageView*>(m_root)) {
        // Level 113 keeps the picture of the layout file, 114 to 200 take one replacement and 201
        // to 10000 the other. Ids above 10000 keep the layout's picture again.
        if (m_section >= 114 && m_section <= 200) {
            picture->loadTexture("section/zhenmianbeijing_2.jpg", engine::PictureKind::File);
        } else if (m_section >= 201 && m_section <= 10000) {
            picture->loadTexture("section/zhenmianbeijing_3.jpg", engine::PictureKind::File);
        }
    }

    m_pokerArea = findNode("pokerArea");
    if (m_pokerArea == nullptr) {
        engine::logError(kTag, "GameUI/GameScene.csb has no node \"pokerArea\"");
        // A plain node takes its place, since the cards need a parent and layoutCard recognises
        // cards by it.
        m_pokerArea = engine::Node::create();
        m_root->addChild(m_pokerArea);
    }
    m_pokerArea->setLocalZOrder(1);
    // Stock cards are children of this node, so their positions count from kStockPlace: a card at
    // (x, 0) lies in the row.
    m_poolArea = engine::Node::create();
    m_poolArea->setPosition(kStockPlace);
    m_root->addChild(m_poolArea, 1);

    if (engine::Node* levelBox = findNode("levelbg")) {
        if (engine::Node* number = levelBox->childByName("levelnum")) {
            // Only the remainder by 10000 is shown, so level 10012 reads 12.
            setLabelText(number, std::to_string(m_section % 10000));
            const float width = number->contentSize().width;
            // A wide number is shrunk to 60 units: a width of 80 gives the scale 0.75.
            if (width > 60) {
                number->setScale(60 / width);
            }
        }
    }
    updateCoin(false);

    // The top edge of the window is converted into m_root's coordinates, so the three nodes sit 50
    // below it whatever the window height.
    const float windowHeight = engine::Director::instance().visibleSize().height;
    const float top = m_root->convertToNodeSpace({0, windowHeight}).y;
    for (const char* name : {"scorebg", "levelbg", "exitgame"}) {
        if (engine::Node* node = findNode(name)) {
            node->setPosition(node->position().x, top - 50);
        }
    }
}

void GameScene::setUpButtons() {
    if (auto* pause = dynamic_cast<engine::Widget*>(findNode("exitgame"))) {
        pause->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
            pauseEvent(sender, phase);
        });
    }
    setNodeVisible(findNode("addpokerbtn"), false);
    setButtonNumber(findNode("addpokerbtn"), sections().Getbuypokerprice(m_section));
    if (auto* end = dynamic_cast<engine::Widget*>(findNode("endgame"))) {
        end->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
            endGameEvent(sender, phase);
        });
    }
    setNodeVisible(findNode("endgame"), false);
    setNodeVisible(findNode("undobtn"), false);
    // Without prices there is no number to show, and the button keeps the text of the layout file.
    if (!m_game->rules().undoPrices.empty()) {
        setButtonNumber(findNode("undobtn"), m_game->undoPrice());
    }
    if (engine::Node* wild = findNode("wildpoker")) {
        wild->setVisible(false);
        if (engine::Node* shadow = wild->childByName("yingzi")) {
            shadow->setLocalZOrder(-1);
        }
    }
    setNodeVisible(findNode("btn_video"), AdvUtil::isRewardVideoLoad());
    setButtonNumber(findNode("btn_video"),
                    starBonusGold(UserLevelData::getInstance()->getTotalStar()));
    setUpHelpButtons();
}

// Each part feeds the next: the layout's stock count goes into the rules, the rules and the
// places' tags and cover relations go into dealLevel, and the dealt faces make the cards. A return
// without rules leaves m_game unset. A layout that cannot be built is only logged; the level is
// then dealt without layout cards.
void GameScene::initLevelData() {
    const TutorialsDue due = storedTutorials();
    const LevelLayout level = levelLayoutFor(
        m_section, {sections().Getleveldata(m_section), sections().Getpokernum(m_section)}, due);
    const UserLevelData* progress = UserLevelData::getInstance();
    std::optional<LevelRules> rules =
        levelRulesFromTables(*swCsvMgr::CreateInstance(), m_section, progress->isLevelUnlock(2),
                             progress->isLevelUnlock(3), level.stockCount);
    if (!rules) {
        return;
    }
    const std::string& file = level.file;
    engine::Node* layout = engine::LayoutReader::instance().build(file);
    if (layout == nullptr) {
        engine::logError(kTag, "level " + std::to_string(m_section) + ": no layout " + file);
    }
    const std::vector<engine::Node*> places =
        layout != nullptr ? layout->children() : std::vector<engine::Node*>{};
    std::vector<LayoutPlace> dealt;
    dealt.reserve(places.size());
    for (const engine::Node* place : places) {
        LayoutPlace read;
        read.tag = place->tag();
        // The node's name carries the cover relation. The card built for this place gets the same
        // name below, so the game and the shown card start from the same covers.
        parseCardRelation(place->name(), read.relation);
        dealt.push_back(std::move(read));
    }
    Deal deal = dealLevel(*rules, dealt, gameRandom);
    // places, dealt and deal.layout share one index, because dealt was filled in the order of
    // places.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const engine::Node* place = places[i];
        const LayoutCard& dealtCard = deal.layout[i];
        Poker* card = Poker::create(dealtCard.face, dealtCard.suit, false);
        if (card == nullptr) {
            engine::logError(kTag, "a card of " + file + " could not be built");
        } else {
            card->setTag(dealtCard.face);
            card->setPokerPosition(place->position());
            card->setRotation(place->rotation());
            card->setPokerFlagRelation(place->name());
            card->setVisible(false);
            m_pokerArea->addChild(card, place->localZOrder());
        }
        // A card that could not be built is still stored, as nullptr. Leaving it out would shift
        // the later cards, and collectPoker would then name the wrong card to the game.
        m_layoutCards.push_back(card);
        m_layoutZOrders.push_back(place->localZOrder());
    }
    // The rules and the deal are moved into the game, so nothing may read them after this line.
    // The game gets the same generator and continues its sequence.
    m_game = std::make_unique<CardGame>(std::move(*rules), std::move(deal), gameRandom);
}

// An index within range can also give nullptr, for a card that could not be built.
Poker* GameScene::layoutCardAt(int layoutIndex) const {
    if (layoutIndex < 0 || layoutIndex >= static_cast<int>(m_layoutCards.size())) {
        return nullptr;
    }
    return m_layoutCards[static_cast<std::size_t>(layoutIndex)];
}

// The parent test leaves out cards that have gone to the waste, because those have been moved to
// m_root. If two cards share the id, the first in layout order is returned.
Poker* GameScene::layoutCard(int id) const {
    for (Poker* card : m_layoutCards) {
        if (card != nullptr && card->parent() == m_pokerArea && card->getPokerFlag() == id) {
            return card;
        }
    }
    return nullptr;
}

// Compares pointers, not ids or parents, so it also finds a card that has already left the layout
// area.
int GameScene::layoutIndexOf(const Poker* card) const {
    for (std::size_t i = 0; i < m_layoutCards.size(); ++i) {
        if (m_layoutCards[i] == card) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// [SECTION] deal --------------------------------------------------------------------------

void GameScene::onEntryTransitionFinished() {
    GameBase::onEntryTransitionFinished();
    // A second call must not deal again: the cards would be thrown back to the start and counted
    // anew.
    if (!m_dealStarted) {
        m_dealStarted = true;
        dealLayout();
    }
}

// Takes the cards from the area's children, not from m_layoutCards, so places without a card are
// left out and m_dealTotal equals the number of landings startFinish will count.
void GameScene::dealLayout() {
    std::vector<Poker*> cards;
    std::vector<DealPlace> places;
    for (engine::Node* child : m_pokerArea->children()) {
        if (auto* card = dynamic_cast<Poker*>(child)) {
            cards.push_back(card);
            places.push_back({card->localZOrder(), card->getPokerPositon()});
        }
    }
    m_dealTotal = static_cast<int>(cards.size());
    m_dealtCount = 0;
    if (m_dealTotal == 0) {
        // Nothing to fly in: the stock comes at once.
        initPokerPool(m_game->stock().cards(), true);
        playSound("sound/buypoker.mp3");
        // No card of either kind is in flight, so no landing will call startFinish and the deal
        // has to be ended here.
        if (m_dealtStock == 0) {
            finishDeal();
        }
        return;
    }

    const std::vector<int> order = dealOrder(places);
    // order[k] is the index of the card that flies as number k. Each leaves 0.05 s after the one
    // before: number 20 leaves after 1 s and lands after 2 s.
    for (std::size_t k = 0; k < order.size(); ++k) {
        Poker* card = cards[static_cast<std::size_t>(order[k])];
        // Rotation and place are read before the card is moved to the common starting point, as
        // they are where its flight ends.
        const float layoutRotation = card->rotation();
        const engine::Vec2 layoutPosition = card->getPokerPositon();
        card->setPosition(360, 1000);
        // Two numbers per card: a depth of 0 to 299 and a tilt of 10 to 39 degrees. They come from
        // the sequence that the game also uses, so adding or swapping a draw changes what a fixed
        // clock replays.
        card->setPositionZ(static_cast<float>(gameRandom() % 300));
        card->setRotation(static_cast<float>(gameRandom() % 30 + 10));
        card->runAction(sequence({
            delay(0.05f * static_cast<float>(k)),
            show(),
            call([card] {
                playSound("sound/gamestart.mp3");
                card->startArmature();
            }),
            together({ease(rotateTo(1, layoutRotation), engine::Easing::sineIn()),
                      moveTo(1, layoutPosition, 0)}),
            call([this, card] { startFinish(card); }),
        }));
    }
}

// Counts the landings of both waves. With 20 layout and 10 stock cards, landing 20 sends out the
// stock, which sets m_dealtStock to 10, and landing 30 ends the deal. The second test must follow
// the first: with an empty stock m_dealtStock stays 0, and the last layout card meets both.
void GameScene::startFinish(Poker* /*card*/) {
    ++m_dealtCount;
    if (m_dealtCount == m_dealTotal) {
        initPokerPool(m_game->stock().cards(), true);
        playSound("sound/buypoker.mp3");
    }
    if (m_dealtCount == m_dealTotal + m_dealtStock) {
        finishDeal();
    }
}

// m_start must be filled before openFreeCards reads it. With a stock, initPokerPool has started
// the game already; without one it returned early, so the start happens here.
void GameScene::finishDeal() {
    if (m_game->stock().empty()) {
        startGame(); // no start card to wait for
    }
    openFreeCards();
    if (const std::optional<DealTutorial> tutorial = dealTutorialFor(m_section, tutorialsDue())) {
        const int type = static_cast<int>(tutorial->tutorial);
        runAction(sequence({delay(tutorial->delay), call([this, type] {
                                // Done meanwhile (a card collected in the delay), its overlay
                                // would have nothing left to end it and hold every touch.
                                const std::optional<DealTutorial> still =
                                    dealTutorialFor(m_section, tutorialsDue());
                                if (still && static_cast<int>(still->tutorial) == type) {
                                    guideLevelInit(type);
                                }
                            })}));
    }
    openChallengeGoals();
    initTips();
    setNodeVisible(findNode("undobtn"), false);
    setNodeVisible(findNode("wildpoker"), UserLevelData::getInstance()->isLevelUnlock(2));
    initTask(0.2f);
    if (m_pokerPool.empty() && m_game->started()) {
        m_playing = true; // no stock, no start card to wait for
    }
}

// Only the first call has an effect, so m_start keeps the result that the deal is showing.
void GameScene::startGame() {
    if (!m_game->started()) {
        m_start = m_game->start();
        // Pending means that the game has its start card on the waste, with nothing under it,
        // while the screen still shows it on the stock. drawStartCard clears the flag.
        m_startCardPending = m_start.refused == Refusal::None && m_game->waste().history() == 0 &&
                             !m_game->waste().empty();
    }
}

void GameScene::openFreeCards() {
    for (const int id : m_start.opened) {
        if (Poker* card = layoutCard(id)) {
            // No cover has just been removed here, unlike in uncover, so 0 is passed instead of a
            // card's id.
            card->checkAbovePokerUpdate(0);
        }
    }
}

void GameScene::initPokerPool(const std::vector<StockCard>& cards, bool finish) {
    const int count = static_cast<int>(cards.size());
    if (count < 1) {
        return;
    }
    // True while neither a waste card nor a stock card is shown. It has to be read before the
    // loop, which fills m_pokerPool.
    const bool dealing = m_curPoker == nullptr && m_pokerPool.empty();
    Poker* top = nullptr; // the last card built
    for (int i = 0; i < count; ++i) {
        const StockCard& dealt = cards[static_cast<std::size_t>(i)];
        Poker* card = Poker::create(dealt.face, dealt.suit, dealt.wild());
        if (card == nullptr) {
            engine::logError(kTag, "a stock card could not be built");
            continue;
        }
        const float x = stockPlaceX(i, count);
        playSound("sound/startpoker.mp3");
        // Card i starts 20 * (i + 1) below the row and rises for 0.05 * i + 0.1 s, so the cards
        // land one after another: card 0 after 0.1 s, card 9 after 0.55 s.
        const float seconds = 0.05f * static_cast<float>(i) + 0.1f;
        card->setPosition(x, -20.0f * static_cast<float>(i + 1));
        if (finish) {
            // Counted for each card sent out, not taken from count, so the deal does not wait for
            // a card that could not be built.
            ++m_dealtStock;
            card->runAction(
                sequence({moveTo(seconds, {x, 0}), call([this, card] { startFinish(card); })}));
        } else {
            card->runAction(moveTo(seconds, {x, 0}));
        }
        m_poolArea->addChild(card, count);
        m_pokerPool.push_back(card);
        top = card;
    }
    if (top != nullptr) {
        // Only the last card built is opened for taps; after a draw restackStock does the same for
        // the next one.
        top->setTouchEnableOpenCard(true);
        if (dealing) {
            // The game starts with the stock dealt: its start card is on the waste from now
            // on, shown once the card has risen into place.
            startGame();
            drawStartCard(top);
        }
    }
}

void GameScene::drawStartCard(Poker* card) {
    // Outlasts the rise of the top card by 0.05 s: with 10 cards it lands after 0.55 s and is
    // drawn after 0.6 s. The pool must not be empty here, as size() - 1 is unsigned.
    const float wait = 0.05f * static_cast<float>(m_pokerPool.size() - 1) + 0.15f;
    // The reference keeps the card alive until the delayed call has run.
    const engine::Ref<Poker> keep(card);
    runAction(sequence({delay(wait), call([this, keep] {
                            if (m_start.refused != Refusal::None || m_pokerPool.empty() ||
                                m_pokerPool.back() != keep.get()) {
                                return;
                            }
                            m_playing = true;
                            m_startCardPending = false;
                            m_pokerPool.pop_back();
                            // The game took this card itself in start(), so the result is put
                            // together by hand; calling draw() would take a second card.
                            DrawResult drawn;
                            drawn.card = m_start.startCard;
                            drawn.stockOut = m_game->stock().empty();
                            drawn.stockOutButtons =
                                drawn.stockOut && m_game->rules().stockOutButtons();
                            showDraw(keep.get(), drawn);
                        })}));
}

// [SECTION] play --------------------------------------------------------------------------

void GameScene::collectPoker(Poker* card) {
    // Only face-up cards in collect mode: a collected card leaves collect mode, so taps on
    // it in flight or on the waste change nothing.
    if (!m_playing || m_game->over() || card == nullptr || !card->isCollectMode() ||
        !card->isPositive()) {
        return;
    }
    // The game knows cards by layout index. A card that is not from the layout gives -1 and is
    // ignored.
    const int index = layoutIndexOf(card);
    if (index < 0) {
        return;
    }
    // Called before the game decides, so a tap on a card that cannot be played restarts the idle
    // time too.
    hideTipsAnimation();
    const CollectResult collected = m_game->collect(index);
    if (collected.refused == Refusal::NotPlayable) {
        card->errorCardArmature();
        playSound("sound/errorpoker.mp3");
        return;
    }
    if (collected.refused != Refusal::None) {
        return;
    }
    // A collected card takes no more taps until undo puts it back.
    card->setTouchEnableCollectCard(false);

    const float r = card->rotation();
    // The turn ends upright from any tilt, and the two sides spin opposite ways. With r = 30 a
    // card left of 350 turns by 330 to 360, any other by -390 to -360.
    const float turn = card->position().x < 350 ? 360 - r : -360 - r;
    // Must come before setCurPoker, because pushPokerToCur takes the card to be covered from
    // m_curPoker.
    pushPokerToCur(together({ease(rotateBy(0.7f, turn), engine::Easing::sineOut()),
                             jumpTo(0.8f, kWastePlace, 500, 1)}),
                   card);

    // Goes through world coordinates because the card's parent may have changed to m_root in the
    // call above.
    showAwardCoin(collected.coins, true,
                  m_root->convertToNodeSpace(card->parent()->convertToWorldSpace(card->position())),
                  0);
    passOnGold(collected.coins);
    passOnStoreChanges(collected.store);
    updateCoin(false);
    addCombo(collected.task, collected.taskAward);
    // On a win the outcome's score is shown; the points of the stock cards left join m_shownScore
    // later, through addBonusScore.
    m_shownScore = collected.win ? collected.win->score : m_game->score().score();
    updateScoreLoadBar();
    showChallenges();

    uncover(collected.lostCover, card->getPokerFlag());

    setCurPoker(card);
    playSound("sound/collectpoker.mp3");

    // The first accepted collect ends this tutorial whether or not its overlay is showing, and the
    // stored false keeps it from returning in later levels.
    if (m_guideCollect) {
        guideLeveldel(m_section);
        m_guideCollect = false;
        engine::Settings::instance().setBool("guidecollect", false);
    }
    // Comes last, so that the waste card, score and goals on screen are already those of the
    // winning move.
    if (collected.win) {
        checkGameWin(*collected.win);
    }
}

void GameScene::uncover(const std::vector<int>& lostCover, int removedId) {
    for (const int id : lostCover) {
        if (Poker* card = layoutCard(id)) {
            card->checkAbovePokerUpdate(removedId);
        }
    }
}

void GameScene::openPoolPoker(Poker* card) {
    if (!m_playing || m_game->over() || card == nullptr || m_pokerPool.empty() ||
        m_pokerPool.back() != card) {
        return;
    }
    // The game and the pool must lose one card each: draw() takes the game's, pop_back below the
    // shown one. Every refusal returns before the pool changes.
    const DrawResult drawn = m_game->draw();
    if (drawn.refused == Refusal::WildOnWaste) {
        toastLayer(m_root, "Wild Card");
        return;
    }
    if (drawn.refused != Refusal::None) {
        return;
    }
    hideTipsAnimation();
    for (const int id : drawn.missed) {
        if (Poker* missed = layoutCard(id)) {
            missed->missCardArmature();
        }
    }
    if (!drawn.missed.empty()) {
        playSound("sound/misspoker.mp3");
        // On levels 1 and 2 a missed card never starts the undo tutorial.
        if (m_guideUndo && m_section > 2) {
            guideLevelInit(static_cast<int>(Tutorial::Undo));
        }
    }
    m_pokerPool.pop_back();
    showDraw(card, drawn);
}

// Shared by tapped draws and the start card. The caller must have taken the card out of
// m_pokerPool already, because restackStock spreads out whatever is left there.
void GameScene::showDraw(Poker* card, const DrawResult& drawn) {
    card->setTouchEnableOpenCard(false);
    // A card still flying into the stock (a task award, bought cards) heads for the waste.
    card->stopAllActions();
    // The game decides which card was drawn; if the one built for this place differs, it takes the
    // game's face and suit.
    if (card->getPokerFace() != drawn.card.face || card->getPokerSuit() != drawn.card.suit) {
        card->chagePokerFace(drawn.card.face, drawn.card.suit);
    }
    // Needed here although pushPokerToCur does it too: that one skips it when there is no waste
    // card yet, as for the start card, and the flight ends at kWastePlace in m_root.
    card->changeParent(m_root);
    card->poolPokerOpenArma();

    if (drawn.card.wild()) {
        pushPokerToCur(sequence({jumpTo(0.5f, kWastePlace, 100, 1),
                                 call([this, card] { addWildLanding(card); })}),
                       card);
    } else {
        pushPokerToCur(moveTo(0.3f, kWastePlace), card);
    }
    setCurPoker(card);

    if (drawn.stockOut) {
        setPoolAreaNull(drawn.stockOutButtons);
    } else {
        restackStock();
    }
    if (drawn.logged) {
        clearCombo();
    }
    playSound("sound/openpoker.mp3");
    showChallenges();
}

void GameScene::restackStock() {
    if (m_pokerPool.empty()) {
        return;
    }
    const int count = static_cast<int>(m_pokerPool.size());
    for (int i = 0; i < count; ++i) {
        Poker* card = m_pokerPool[static_cast<std::size_t>(i)];
        // Ends an unfinished rise and also the delayed enabling from an earlier restack. The
        // places depend on the count, so every card left moves.
        card->stopAllActions();
        card->runAction(moveTo(0.2f, stockPlace(i, count)));
    }
    Poker* top = m_pokerPool.back();
    // Taps open 0.1 s after the 0.2 s slide has ended. The top is checked again because the pool
    // may have changed during the wait.
    top->runAction(sequence({delay(0.3f), call([this, top] {
                                 if (!m_pokerPool.empty() && m_pokerPool.back() == top) {
                                     top->setTouchEnableOpenCard(true);
                                 }
                             })}));
}

void GameScene::setCurPoker(Poker* card) {
    card->setLocalZOrder(10);
    // A card that was covered before has been hidden by pushPokerToCur and must be shown when it
    // becomes the waste card again.
    card->setVisible(true);
    m_curPoker = card;
    setNodeVisible(findNode("undobtn"), m_game->undoShown());
}

// Without a waste card only the flight runs and the history stays as it is. Otherwise the covered
// card stays visible until 0.3 s after the flight: for a collect, whose jump takes 0.8 s, until
// 1.1 s after the tap. The hiding is part of the flying card's own action, so stopping that card's
// actions cancels it too.
void GameScene::pushPokerToCur(engine::IntervalAction* action, Poker* card) {
    if (m_curPoker == nullptr) {
        card->runAction(action);
        return;
    }
    Poker* covered = m_curPoker;
    m_curPokerHistory.push_back(covered);
    card->changeParent(m_root);
    const engine::Ref<Poker> keep(covered);
    card->runAction(sequence({action, delay(0.3f), call([keep] { keep->setVisible(false); })}));
}

void GameScene::closePoker(int id, int coverId) {
    if (Poker* card = layoutCard(id)) {
        card->closeCardArmature(1.5f);
        card->addAbovePoker(coverId);
    }
}

// [SECTION] arranging a position ----------------------------------------------------------

void GameScene::arrangeLayoutCard(int id, int face, int suit) {
    Poker* card = layoutCard(id);
    const int index = layoutIndexOf(card);
    if (index < 0) {
        return;
    }
    // Both sides have to change, since the game judges moves by its own copy of the card and not
    // by the one on screen.
    m_game->arrangeLayoutCard(index, face, suit);
    card->chagePokerFace(face, suit);
}

void GameScene::arrangeStockCard(int stockIndex, int face, int suit) {
    // Before the start card is drawn the game's stock still holds it on top, as shown.
    if (stockIndex < 0 || stockIndex >= static_cast<int>(m_pokerPool.size()) ||
        m_pokerPool.size() != static_cast<std::size_t>(m_game->stock().size())) {
        // With different sizes the same index could mean different cards in the pool and in the
        // game, so nothing is changed.
        return;
    }
    m_game->arrangeStockCard(stockIndex, face, suit);
    Poker* card = m_pokerPool[static_cast<std::size_t>(stockIndex)];
    if (face == Wild) {
        card->openCardArmature();
    }
    card->chagePokerFace(face, suit);
}

void GameScene::arrangeScore(int score) {
    m_game->arrangeScore(score);
    // The score bar follows m_shownScore, not the game's score, so both are set.
    m_shownScore = score;
    updateScoreLoadBar();
}

// [SECTION] pause -------------------------------------------------------------------------

void GameScene::pauseEvent(engine::Widget&, engine::TouchPhase phase) {
    // One touch reports several phases; acting on its end alone opens a single dialog.
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    playSound("sound/btntouch.mp3");
    openPauseDialog();
}
