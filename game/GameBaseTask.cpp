// The in-game task of card play: the panel of markers that fill with a run of collects, the
// award a full run pays, and the stock cards such an award brings in.

#include "app/AudioUtil.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "game/GameBase.h"
#include "game/GameRandom.h"
#include "game/Poker.h"
#include "game/StockPlaces.h"

#include <algorithm>
#include <string>

using namespace engine::actions;

namespace {

constexpr const char* kPanel = "taskbg";
constexpr const char* kIcon = "icon";
constexpr const char* kEmptyMarker = "jianli_1.png";
constexpr const char* kBlackMarker = "jiangli_2.png";
constexpr const char* kRedMarker = "jiangli_3.png";

// initTask gives the markers these names and the later look-ups rely on them, clearCombo's
// included.
std::string markerName(unsigned index) {
    return "combo" + std::to_string(index);
}

// Without a panel, or without a marker at this index, nothing changes.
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

// A node's position is in its parent's space, so the parent does the converting; without a parent
// the position is taken as it is.
engine::Vec2 worldPositionOf(const engine::Node& node) {
    return node.parent() != nullptr ? node.parent()->convertToWorldSpace(node.position())
                                    : node.position();
}

} // namespace

bool GameBase::isTaskActive() const {
    return m_game->rules().taskActive();
}

// Adds markers and an icon without looking for earlier ones, so the content of a previous task
// must be renamed or removed first, as addCombo does through finishTaskAnimal. The content is
// built even while the panel is hidden.
void GameBase::initTask(float seconds) {
    engine::Node* panel = findNode(kPanel);
    if (panel == nullptr) {
        return;
    }
    panel->setVisible(isTaskActive());
    const TaskRow task = m_game->task().current();
    for (int i = 0; i < task.combo; ++i) {
        engine::ImageView* marker = engine::ImageView::create(kEmptyMarker);
        marker->setName(markerName(static_cast<unsigned>(i)));
        // Markers stand 30 apart, the first at x 30 and the third at x 90.
        marker->setPosition(30.0f * static_cast<float>(i + 1), 24);
        marker->setScale(0);
        panel->addChild(marker);
        // Each marker takes 0.05 s longer to grow than the one before: 0.2 s, 0.25 s, 0.3 s, so
        // the row fills in from the left.
        marker->runAction(
            sequence({delay(seconds), scaleTo(0.05f * static_cast<float>(i) + 0.2f, 1)}));
    }
    // The template is cloned, not moved, so it is there again when the same task comes back.
    engine::Node* iconTemplate = findNode("icon" + std::to_string(task.id));
    engine::Node* icon = iconTemplate != nullptr ? iconTemplate->clone() : nullptr;
    if (icon == nullptr) {
        engine::logError("GameScene",
                         "the task panel has no icon for task " + std::to_string(task.id));
        return;
    }
    icon->setName(kIcon);
    // The icon waits hidden 200 above its place and drops from y 224 to y 24.
    icon->setPosition(230, 224);
    icon->setVisible(false);
    panel->addChild(icon);
    icon->runAction(sequence({delay(seconds + 0.2f), show(),
                              ease(ease(moveTo(1, {230, 24}), engine::Easing::elasticOut(0.3f)),
                                   engine::Easing::sineIn())}));
}

void GameBase::addCombo(const InGameTask::Step& step, const std::optional<TaskAwardPaid>& award) {
    if (!step.counted) {
        return;
    }
    if (!award) {
        const std::vector<int>& suits = m_game->task().suits();
        if (step.marker >= 0 && step.marker < static_cast<int>(suits.size())) {
            showCombo(step.marker, suits[static_cast<std::size_t>(step.marker)]);
        }
        return;
    }
    // The order matters. receiveTaskAward needs the old icon under its name to know where the
    // award starts, finishTaskAnimal then renames whatever is left in the panel, and only after
    // that may initTask add the new content, which would otherwise fade away with the old.
    receiveTaskAward(*award);
    finishTaskAnimal();
    initTask(0.5f);
}

void GameBase::showCombo(int index, int suit) {
    showMarker(findNode(kPanel), static_cast<unsigned>(index), markerFor(suit));
}

void GameBase::showCombo() {
    engine::Node* panel = findNode(kPanel);
    const std::vector<int>& counted = m_game->task().suits();
    for (std::size_t i = 0; i < counted.size(); ++i) {
        showMarker(panel, static_cast<unsigned>(i), markerFor(counted[i]));
    }
}

// To be called once the game has taken the collect back: with two suits still counted, the marker
// to empty is "combo2".
void GameBase::reduseCombo() {
    showMarker(findNode(kPanel), static_cast<unsigned>(m_game->task().suits().size()),
               kEmptyMarker);
}

void GameBase::finishTaskAnimal() {
    engine::Node* panel = findNode(kPanel);
    if (panel == nullptr) {
        return;
    }
    for (engine::Node* child : panel->children()) {
        // The old children stay in the panel while they fade; the new name keeps look-ups of
        // markers and icon from finding them.
        child->setName("temp");
        // The rise starts where the child is, even while it still grows or drops in.
        child->stopAllActions();
        // The removal is the last step of the sequence, so the list of children does not change
        // during this loop.
        child->runAction(
            sequence({together({moveBy(0.4f, {0, 40}), fadeTo(0.4f, 100)}), removeSelf()}));
    }
}

void GameBase::receiveTaskAward(const TaskAwardPaid& paid) {
    AudioUtil::getInstance()->playSoundEffect("sound/receivetaskaward.mp3");
    engine::Node* panel = findNode(kPanel);
    engine::Node* icon = panel != nullptr ? panel->childByName(kIcon) : nullptr;
    const engine::Node* origin = icon != nullptr ? icon : panel;
    // The start is worked out before the icon is removed; without an icon the award starts from
    // the panel.
    const engine::Vec2 from = origin != nullptr ? worldPositionOf(*origin) : engine::Vec2{};
    if (icon != nullptr) {
        icon->removeFromParent();
    }

    if (paid.award.kind == TaskRow::Coins) {
        // The gold is in the wallet before the coins fly, so the count that the first coin starts
        // already includes it. It is paid even when no scene is running to show the coins.
        passOnGold(paid.award.coins);
        if (engine::Scene* running = engine::Director::instance().runningScene()) {
            collectGoldAnimal(running->convertToNodeSpace(from));
        }
        return;
    }

    if (paid.cards.empty()) {
        engine::logError("GameScene", "task " + std::to_string(paid.award.taskId) +
                                          " has an award the game does not know");
        return;
    }
    std::vector<Poker*> added;
    // Cards and indices belong together in pairs, so the loop ends with the shorter list.
    for (std::size_t j = 0; j < paid.cards.size() && j < paid.indices.size(); ++j) {
        const StockCard& awarded = paid.cards[j];
        Poker* card = Poker::create(awarded.face, awarded.suit, awarded.wild());
        if (card == nullptr) {
            engine::logError("GameScene", "a task award card could not be built");
            continue;
        }
        if (awarded.wild()) {
            // The wild front with its looping glow, as a wild card shows in the stock.
            card->chagePokerFace(Wild, card->getPokerSuit());
        }
        // The index is kept within the shown stock: -1 becomes 0, and 9 with five cards becomes 5,
        // which puts the card on top. Each insertion shifts the cards above it, so a later index
        // counts the cards already added.
        const auto at =
            std::min(static_cast<std::size_t>(std::max(paid.indices[j], 0)), m_pokerPool.size());
        m_pokerPool.insert(m_pokerPool.begin() + static_cast<std::ptrdiff_t>(at), card);
        m_poolArea->addChild(card);
        added.push_back(card);
    }
    setPoolAreaNull(false);
    // This must come before the flights: it gives the new cards their final places, which the loop
    // below reads, and it stops every action on the stock cards, which would end a flight already
    // begun.
    updatePoolArea();
    const engine::Vec2 start = m_poolArea->convertToNodeSpace(from);
    for (Poker* card : added) {
        const engine::Vec2 place = card->position();
        card->setPosition(start);
        movePokerToPosition(card, place);
    }
}

// The curve starts from the card's current position, so the caller sets that first. The card is
// full size after 0.2 s, upright after 0.5 s and in place after 1 s.
void GameBase::movePokerToPosition(Poker* card, engine::Vec2 place) {
    card->setRotation(static_cast<float>(gameRandom() % 100));
    card->setScale(0.3f);
    const float x = card->getPokerPositon().x;
    card->runAction(
        together({scaleTo(0.2f, 1), rotateTo(0.5f, 0),
                  bezierTo(1, {x - 200, place.y + 200}, {place.x - 20, place.y + 50}, place)}));
}

// A card's place depends on the number of cards as well as its index, so after any insertion the
// whole stock is laid out again.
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
