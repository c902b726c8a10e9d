// The in-game task of card play: the panel of markers that fill with a run of collects, the
// award a full run pays, and the stock cards such an award brings in.

#include "app/AudioUtil.h"
#include "data/swCsvMgr.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "game/GameBase.h"
#include "game/GameRandom.h"
#include "game/Poker.h"
#include "game/StockPlaces.h"
#include "game/TaskAward.h"
#include "progress/Coin.h"
#include "progress/UserLevelData.h"

#include <algorithm>
#include <string>

using namespace engine::actions;

namespace {

constexpr const char* kPanel = "taskbg";
constexpr const char* kIcon = "icon";
constexpr const char* kEmptyMarker = "jianli_1.png";
constexpr const char* kBlackMarker = "jiangli_2.png";
constexpr const char* kRedMarker = "jiangli_3.png";

const swCsvtask& tasks() {
    return *swCsvMgr::CreateInstance()->GetCsvtask();
}

std::string markerName(unsigned index) {
    return "combo" + std::to_string(index);
}

void showMarker(engine::Node* panel, unsigned index, const char* picture) {
    if (panel == nullptr) {
        return;
    }
    if (auto* marker = dynamic_cast<engine::ImageView*>(panel->childByName(markerName(index)))) {
        marker->loadTexture(picture);
    }
}

const char* markerFor(int suit) {
    return isBlackSuit(suit) ? kBlackMarker : kRedMarker;
}

engine::Vec2 worldPositionOf(const engine::Node& node) {
    return node.parent() != nullptr ? node.parent()->convertToWorldSpace(node.position())
                                    : node.position();
}

} // namespace

bool GameBase::isTaskActive() const {
    const UserLevelData* levels = UserLevelData::getInstance();
    return levels->isLevelUnlock(2) && levels->isLevelUnlock(3);
}

void GameBase::initTask(float seconds) {
    engine::Node* panel = findNode(kPanel);
    if (panel == nullptr) {
        return;
    }
    panel->setVisible(isTaskActive());
    const int task = static_cast<int>(m_gameData->getCurTask());
    const int length = tasks().Getcombo(task);
    for (int i = 0; i < length; ++i) {
        engine::ImageView* marker = engine::ImageView::create(kEmptyMarker);
        marker->setName(markerName(static_cast<unsigned>(i)));
        marker->setPosition(30.0f * static_cast<float>(i + 1), 24);
        marker->setScale(0);
        panel->addChild(marker);
        marker->runAction(
            sequence({delay(seconds), scaleTo(0.05f * static_cast<float>(i) + 0.2f, 1)}));
    }
    engine::Node* iconTemplate = findNode("icon" + std::to_string(task));
    engine::Node* icon = iconTemplate != nullptr ? iconTemplate->clone() : nullptr;
    if (icon == nullptr) {
        engine::logError("GameScene",
                         "the task panel has no icon for task " + std::to_string(task));
        return;
    }
    icon->setName(kIcon);
    icon->setPosition(230, 224);
    icon->setVisible(false);
    panel->addChild(icon);
    icon->runAction(sequence({delay(seconds + 0.2f), show(),
                              ease(ease(moveTo(1, {230, 24}), engine::Easing::elasticOut(0.3f)),
                                   engine::Easing::sineIn())}));
}

void GameBase::addCombo(Poker* card) {
    if (card == nullptr || !isTaskActive()) {
        return;
    }
    m_gameData->addCombo(*card);
    showCombo(card->getPokerSuit());
    if (!m_gameData->isTaskFinish()) {
        return;
    }
    receiveTaskAward(m_gameData->getCurTask());
    m_gameData->clearCombo();
    m_gameData->getRandomTask();
    finishTaskAnimal();
    initTask(0.5f);
}

void GameBase::showCombo(int suit) {
    const unsigned count = m_gameData->getCurComboNum();
    if (count > 0) {
        showMarker(findNode(kPanel), count - 1, markerFor(suit));
    }
}

void GameBase::showCombo() {
    engine::Node* panel = findNode(kPanel);
    const auto& counted = m_gameData->getComboList();
    for (std::size_t i = 0; i < counted.size(); ++i) {
        showMarker(panel, static_cast<unsigned>(i), markerFor(counted[i].second));
    }
}

void GameBase::reduseCombo() {
    const unsigned count = m_gameData->getCurComboNum();
    if (count == 0) {
        return;
    }
    showMarker(findNode(kPanel), count - 1, kEmptyMarker);
    m_gameData->reduseCombo();
}

void GameBase::finishTaskAnimal() {
    engine::Node* panel = findNode(kPanel);
    if (panel == nullptr) {
        return;
    }
    for (engine::Node* child : panel->children()) {
        child->setName("temp");
        // The rise starts where the child is, even while it still grows or drops in.
        child->stopAllActions();
        child->runAction(
            sequence({together({moveBy(0.4f, {0, 40}), fadeTo(0.4f, 100)}), removeSelf()}));
    }
}

void GameBase::receiveTaskAward(unsigned taskId) {
    AudioUtil::getInstance()->playSoundEffect("sound/receivetaskaward.mp3");
    engine::Node* panel = findNode(kPanel);
    engine::Node* icon = panel != nullptr ? panel->childByName(kIcon) : nullptr;
    const engine::Node* origin = icon != nullptr ? icon : panel;
    const engine::Vec2 from = origin != nullptr ? worldPositionOf(*origin) : engine::Vec2{};
    if (icon != nullptr) {
        icon->removeFromParent();
    }

    const int task = static_cast<int>(taskId);
    const std::optional<TaskAward> award =
        TaskAward::forTask(tasks().Getawardtype(task), tasks().Getawardnum(task),
                           swCsvMgr::CreateInstance()->GetCsvsection()->Getcombonum(m_section),
                           m_gameData->isComboSameSuit());
    if (!award) {
        engine::logError("GameScene", "task " + std::to_string(task) +
                                          " has an award type the game does not know");
        return;
    }
    if (award->kind == TaskAward::Kind::Coins) {
        Coin::addGold(static_cast<std::uint32_t>(award->amount));
        m_gameData->getCollectCoin(award->amount);
        if (engine::Scene* running = engine::Director::instance().runningScene()) {
            collectGoldAnimal(running->convertToNodeSpace(from));
        }
        return;
    }

    const bool wild = award->kind == TaskAward::Kind::WildCards;
    std::vector<Poker*> added;
    for (int j = 1; j <= award->amount; ++j) {
        // Rank first, then suit: the draws replay in this order from a given seed.
        const int face = wild ? static_cast<int>(Wild) : randomRank();
        Poker* card = Poker::create(face, randomSuit(), wild);
        if (card == nullptr) {
            engine::logError("GameScene", "a task award card could not be built");
            continue;
        }
        if (wild) {
            // The wild front with its looping glow, as a wild card shows in the stock.
            card->chagePokerFace(Wild, card->getPokerSuit());
        }
        const int size = static_cast<int>(m_pokerPool.size());
        m_pokerPool.insert(m_pokerPool.begin() + TaskAward::stockIndex(j, size), card);
        m_poolArea->addChild(card);
        added.push_back(card);
    }
    m_pokerPoolNum += static_cast<int>(added.size());
    setPoolAreaNull(false);
    updatePoolArea();
    const engine::Vec2 start = m_poolArea->convertToNodeSpace(from);
    for (Poker* card : added) {
        const engine::Vec2 place = card->position();
        card->setPosition(start);
        movePokerToPosition(card, place);
    }
}

void GameBase::movePokerToPosition(Poker* card, engine::Vec2 place) {
    card->setRotation(static_cast<float>(gameRandom() % 100));
    card->setScale(0.3f);
    const float x = card->getPokerPositon().x;
    card->runAction(
        together({scaleTo(0.2f, 1), rotateTo(0.5f, 0),
                  bezierTo(1, {x - 200, place.y + 200}, {place.x - 20, place.y + 50}, place)}));
}

void GameBase::updatePoolArea() {
    if (m_pokerPool.empty()) {
        return;
    }
    const int count = static_cast<int>(m_pokerPool.size());
    for (int n = 0; n < count; ++n) {
        Poker* card = m_pokerPool[static_cast<std::size_t>(n)];
        // A card still sliding to its old place would end up there: it goes to the new one.
        card->stopAllActions();
        card->setLocalZOrder(n);
        card->setPosition(stockPlace(n, count));
    }
    m_pokerPool.back()->setTouchEnableOpenCard(true);
}
