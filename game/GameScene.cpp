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
#include "game/JoinNumbers.h"
#include "game/MoveRule.h"
#include "game/Poker.h"
#include "game/StockPlaces.h"
#include "game/TutorialLevels.h"
#include "kits/MobClickCpp.h"
#include "platform/AdvUtil.h"
#include "progress/Coin.h"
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

bool levelsTwoAndThreeUnlocked() {
    const UserLevelData* levels = UserLevelData::getInstance();
    return levels->isLevelUnlock(2) && levels->isLevelUnlock(3);
}

// The tutorials still due, as stored.
TutorialsDue storedTutorials() {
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

    seedGameRandom(engine::Clock::epochMillis());
    m_gameData = GameData::create();
    m_gameData->getRandomTask();

    initLevelData();
    setUpButtons();

    m_gameData->initChallenge(section);
    if (m_gameData->isChallengeLevel()) {
        m_root->removeChildByName("scorebg");
    }
    initScoreLoadBar();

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
        if (m_section >= 114 && m_section <= 200) {
            picture->loadTexture("section/zhenmianbeijing_2.jpg", engine::PictureKind::File);
        } else if (m_section >= 201 && m_section <= 10000) {
            picture->loadTexture("section/zhenmianbeijing_3.jpg", engine::PictureKind::File);
        }
    }

    m_pokerArea = findNode("pokerArea");
    if (m_pokerArea == nullptr) {
        engine::logError(kTag, "GameUI/GameScene.csb has no node \"pokerArea\"");
        m_pokerArea = engine::Node::create();
        m_root->addChild(m_pokerArea);
    }
    m_pokerArea->setLocalZOrder(1);
    m_poolArea = engine::Node::create();
    m_poolArea->setPosition(kStockPlace);
    m_root->addChild(m_poolArea, 1);

    if (engine::Node* levelBox = findNode("levelbg")) {
        if (engine::Node* number = levelBox->childByName("levelnum")) {
            setLabelText(number, std::to_string(m_section % 10000));
            const float width = number->contentSize().width;
            if (width > 60) {
                number->setScale(60 / width);
            }
        }
    }
    updateCoin(false);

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
    const std::vector<std::int32_t> undoPrices = sections().Getundoprice(m_section);
    const auto next = static_cast<std::size_t>(m_gameData->getUndoTime());
    if (next < undoPrices.size()) {
        setButtonNumber(findNode("undobtn"), undoPrices[next]);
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

void GameScene::initLevelData() {
    const LevelLayout level = levelLayoutFor(
        m_section, {sections().Getleveldata(m_section), sections().Getpokernum(m_section)},
        storedTutorials());
    m_pokerPoolNum = level.stockCount;
    const std::string& file = level.file;

    engine::Node* layout = engine::LayoutReader::instance().build(file);
    if (layout == nullptr) {
        engine::logError(kTag, "level " + std::to_string(m_section) + ": no layout " + file);
        return;
    }
    const std::vector<engine::Node*> places = layout->children();
    CardDeck deck = getRandCardNum(places);
    for (engine::Node* place : places) {
        const int number = deck.cardFor(place->tag());
        Poker* card = Poker::create(deckNumberFace(number), deckNumberSuit(number), false);
        if (card == nullptr) {
            engine::logError(kTag, "a card of " + file + " could not be built");
            continue;
        }
        card->setTag(deckNumberFace(number));
        card->setPokerPosition(place->position());
        card->setRotation(place->rotation());
        card->setPokerFlagRelation(place->name());
        card->setVisible(false);
        m_pokerArea->addChild(card, place->localZOrder());
    }
    if (deck.overdrawn()) {
        engine::logError(kTag, file + " has more random places than free cards; some repeat");
    }
}

CardDeck GameScene::getRandCardNum(const std::vector<engine::Node*>& places) const {
    std::vector<int> tags;
    tags.reserve(places.size());
    for (const engine::Node* place : places) {
        tags.push_back(place->tag());
    }
    return CardDeck(tags, gameRandom);
}

// [SECTION] deal --------------------------------------------------------------------------

void GameScene::onEntryTransitionFinished() {
    GameBase::onEntryTransitionFinished();
    if (!m_dealStarted) {
        m_dealStarted = true;
        dealLayout();
    }
}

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
        initPokerPool(true, true);
        playSound("sound/buypoker.mp3");
        if (m_dealtStock == 0) {
            finishDeal();
        }
        return;
    }

    const std::vector<int> order = dealOrder(places);
    for (std::size_t k = 0; k < order.size(); ++k) {
        Poker* card = cards[static_cast<std::size_t>(order[k])];
        const float layoutRotation = card->rotation();
        const engine::Vec2 layoutPosition = card->getPokerPositon();
        card->setPosition(360, 1000);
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

void GameScene::startFinish(Poker* /*card*/) {
    ++m_dealtCount;
    if (m_dealtCount == m_dealTotal) {
        initPokerPool(true, true);
        playSound("sound/buypoker.mp3");
    }
    if (m_dealtCount == m_dealTotal + m_dealtStock) {
        finishDeal();
    }
}

void GameScene::finishDeal() {
    checkCanPositivePoker(0);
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
    if (m_pokerPool.empty()) {
        m_playing = true; // no stock, no start card to wait for
    }
}

void GameScene::initPokerPool(bool animate, bool finish) {
    const int count = m_pokerPoolNum;
    if (count < 1) {
        return;
    }
    Poker* top = nullptr; // the last card built
    for (int i = 0; i < count; ++i) {
        const int face = randomRank();
        Poker* card = Poker::create(face, randomSuit(), false);
        if (card == nullptr) {
            // The count stays the number of cards in the stock list, which draws rely on.
            engine::logError(kTag, "a stock card could not be built");
            --m_pokerPoolNum;
            continue;
        }
        const float x = stockPlaceX(i, count);
        if (animate) {
            playSound("sound/startpoker.mp3");
            const float seconds = 0.05f * static_cast<float>(i) + 0.1f;
            card->setPosition(x, -20.0f * static_cast<float>(i + 1));
            if (finish) {
                ++m_dealtStock;
                card->runAction(
                    sequence({moveTo(seconds, {x, 0}), call([this, card] { startFinish(card); })}));
            } else {
                card->runAction(moveTo(seconds, {x, 0}));
            }
        } else {
            card->setPosition(x, 0);
        }
        m_poolArea->addChild(card, count);
        m_pokerPool.push_back(card);
        top = card;
    }
    if (top != nullptr) {
        top->setTouchEnableOpenCard(true);
        if (m_curPoker == nullptr) {
            drawStartCard(top);
        }
    }
}

void GameScene::drawStartCard(Poker* card) {
    const int fixed = sections().Getstartpoker(m_section);
    const int face = fixed != 0 ? fixed : randomRank();
    m_curPokerFace = face;
    card->chagePokerFace(face, randomSuit());
    const float wait = 0.05f * static_cast<float>(m_pokerPoolNum - 1) + 0.15f;
    const engine::Ref<Poker> keep(card);
    runAction(sequence({delay(wait), call([this, keep] {
                            m_playing = true;
                            openPoolPoker(keep.get());
                        })}));
}

// [SECTION] play --------------------------------------------------------------------------

bool GameScene::isValidCard(const Poker* card) const {
    std::vector<int> faces;
    for (const Poker* up : faceUpCards()) {
        faces.push_back(up->getPokerFace());
    }
    return offersMove(card->getPokerFace(), faces);
}

void GameScene::collectPoker(Poker* card) {
    // Only face-up cards in collect mode: a collected card leaves collect mode, so taps on
    // it in flight or on the waste change nothing.
    if (!m_playing || m_gameOver || card == nullptr || !card->isCollectMode() ||
        !card->isPositive()) {
        return;
    }
    hideTipsAnimation();
    if (!canCollect(card->getPokerFace(), m_curPokerFace)) {
        card->errorCardArmature();
        playSound("sound/errorpoker.mp3");
        return;
    }
    // A collected card takes no more taps until undo puts it back.
    card->setTouchEnableCollectCard(false);

    const float r = card->rotation();
    const float turn = card->position().x < 350 ? 360 - r : -360 - r;
    pushPokerToCur(together({ease(rotateBy(0.7f, turn), engine::Easing::sineOut()),
                             jumpTo(0.8f, kWastePlace, 500, 1)}),
                   card);

    const int points = m_gameData->addGameCombo();

    const int coins = sections().Getpokergold(m_section) * m_gameData->getComboNum();
    m_gameData->getCollectCoin(coins);
    showAwardCoin(coins, true,
                  m_root->convertToNodeSpace(card->parent()->convertToWorldSpace(card->position())),
                  0);
    if (coins > 0) {
        Coin::addGold(static_cast<std::uint32_t>(coins));
    }
    updateCoin(false);
    addCombo(card);
    updateScoreLoadBar();
    const std::string fedGoals = feedChallenges(card);

    const std::string uncovered = checkCanPositivePoker(card->getPokerFlag());
    m_gameData->pushOperationInfo(m_gameData->getOperationSize(), GameData::OperationInfo::kCollect,
                                  card->getPokerPositon(), card->getPokerFlag(),
                                  card->localZOrder(), uncovered, fedGoals, points);

    setCurPoker(card);
    playSound("sound/collectpoker.mp3");
    m_deadDraws = 0;

    if (m_guideCollect) {
        guideLeveldel(m_section);
        m_guideCollect = false;
        engine::Settings::instance().setBool("guidecollect", false);
    }
    checkGameWin();
}

void GameScene::openPoolPoker(Poker* card) {
    if (!m_playing || m_gameOver || card == nullptr || m_pokerPool.empty() ||
        m_pokerPool.back() != card) {
        return;
    }
    if (m_curPokerFace == Wild) {
        toastLayer(m_root, "Wild Card");
        return;
    }
    hideTipsAnimation();
    isMissWarn();

    const int deadDraws = m_deadDraws;
    m_pokerPool.pop_back();
    card->setTouchEnableOpenCard(false);
    // A card still flying into the stock (a task award, bought cards) heads for the waste.
    card->stopAllActions();

    if (deadDraws >= sections().Getnumprobability(m_section) && !isValidCard(card)) {
        // Rank first, then suit: the draws replay in this order from a given seed.
        const int face = getValidCard();
        card->chagePokerFace(face, randomSuit());
    }

    card->changeParent(m_root);
    card->poolPokerOpenArma();

    if (m_curPoker != nullptr) {
        m_gameData->pushOperationInfo(
            m_gameData->getOperationSize(), GameData::OperationInfo::kStockDraw, {0, 0},
            card->getPokerFlag(), 1, m_gameData->getTaskState(), getChallengeState());
    }

    if (card->getPokerFace() == Wild) {
        pushPokerToCur(sequence({jumpTo(0.5f, kWastePlace, 100, 1),
                                 call([this, card] { addWildLanding(card); })}),
                       card);
    } else {
        pushPokerToCur(moveTo(0.3f, kWastePlace), card);
    }
    setCurPoker(card);

    --m_pokerPoolNum;
    if (m_pokerPoolNum <= 0) {
        setPoolAreaNull(UserLevelData::getInstance()->isLevelUnlock(3) ||
                        (m_section != 1 && m_section != 2));
    } else {
        restackStock();
    }

    clearCombo();
    playSound("sound/openpoker.mp3");
    breakChallenges();
}

void GameScene::restackStock() {
    if (m_pokerPool.empty()) {
        return;
    }
    const int count = static_cast<int>(m_pokerPool.size());
    for (int i = 0; i < count; ++i) {
        Poker* card = m_pokerPool[static_cast<std::size_t>(i)];
        card->stopAllActions();
        card->runAction(moveTo(0.2f, stockPlace(i, count)));
    }
    Poker* top = m_pokerPool.back();
    top->runAction(sequence({delay(0.3f), call([this, top] {
                                 if (!m_pokerPool.empty() && m_pokerPool.back() == top) {
                                     top->setTouchEnableOpenCard(true);
                                 }
                             })}));
}

std::string GameScene::checkCanPositivePoker(int removedId) {
    std::vector<int> lost;
    const std::vector<engine::Node*> children = m_pokerArea->children();
    for (engine::Node* child : children) {
        auto* card = dynamic_cast<Poker*>(child);
        if (card != nullptr && card->checkAbovePokerUpdate(removedId)) {
            lost.push_back(card->getPokerFlag());
        }
    }
    return joinNumbers(lost, '|');
}

void GameScene::setCurPoker(Poker* card) {
    card->setLocalZOrder(10);
    card->setVisible(true);
    m_curPoker = card;
    m_curPokerFace = card->getPokerFace();
    setNodeVisible(findNode("undobtn"), m_gameData->getOperationSize() > 0 &&
                                            levelsTwoAndThreeUnlocked() && m_curPokerFace != Wild);
}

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

int GameScene::getValidCard() const {
    std::vector<int> faces;
    for (const Poker* up : faceUpCards()) {
        faces.push_back(up->getPokerFace());
    }
    const std::vector<int> neighbours = neighbourFaces(faces);
    if (neighbours.empty()) {
        return randomRank();
    }
    return neighbours[static_cast<std::size_t>(gameRandom()) % neighbours.size()];
}

void GameScene::closePoker(int id, int coverId) {
    for (engine::Node* child : m_pokerArea->children()) {
        auto* card = dynamic_cast<Poker*>(child);
        if (card != nullptr && card->getPokerFlag() == id) {
            card->closeCardArmature(1.5f);
            card->addAbovePoker(coverId);
            return;
        }
    }
}

void GameScene::isMissWarn() {
    if (m_curPoker == nullptr) {
        return;
    }
    const std::vector<Poker*> cards = faceUpCards();
    std::vector<int> faces;
    for (const Poker* card : cards) {
        faces.push_back(card->getPokerFace());
    }
    const std::vector<int> missed = missedCards(faces, m_curPokerFace);
    for (const int index : missed) {
        cards[static_cast<std::size_t>(index)]->missCardArmature();
    }
    if (!missed.empty()) {
        m_deadDraws = 0;
        playSound("sound/misspoker.mp3");
        if (m_guideUndo && m_section > 2) {
            guideLevelInit(static_cast<int>(Tutorial::Undo));
        }
    } else {
        ++m_deadDraws;
    }
}

// [SECTION] pause -------------------------------------------------------------------------

void GameScene::pauseEvent(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    playSound("sound/btntouch.mp3");
    openPauseDialog();
}
