/*
 * Helpers for tests that play cards: they find cards among the scene's nodes, tap them and wait
 * for them to come to rest. Those that advance the game take a driver and step its frames, while
 * the lookups only read the scene. cardsSettled is the shared test for rest.
 */
#include "tests/support/CardPlay.h"

#include "engine/animation/Armature.h"
#include "engine/testing/HeadlessDriver.h"
#include "game/GameScene.h"
#include "game/Poker.h"

namespace testing_support {

// A card is at rest when it runs no action and its effect animation, if it has one, is not
// playing. Only direct children of the three areas are examined.
bool cardsSettled(const GameScene& scene) {
    for (engine::Node* area : {scene.layoutArea(), scene.stockArea(), scene.rootNode()}) {
        for (engine::Node* child : area->children()) {
            auto* card = dynamic_cast<Poker*>(child);
            if (card != nullptr && (card->runningActionCount() > 0 ||
                                    (card->effectAnimation() != nullptr &&
                                     card->effectAnimation()->animation().isPlaying()))) {
                return false;
            }
        }
    }
    return true;
}

// Gives up silently after 300 frames, so a caller that depends on rest must check cardsSettled
// itself.
void settleCards(engine::HeadlessDriver& driver, const GameScene& scene) {
    for (int frame = 0; frame < 60 * 5 && !cardsSettled(scene); ++frame) {
        driver.step();
    }
}

Poker* layoutCard(const GameScene& scene, int id) {
    for (Poker* card : layoutCards(scene)) {
        if (card->getPokerFlag() == id) {
            return card;
        }
    }
    return nullptr;
}

// Keeps the order of the area's children and skips those that are not cards.
std::vector<Poker*> layoutCards(const GameScene& scene) {
    std::vector<Poker*> cards;
    for (engine::Node* child : scene.layoutArea()->children()) {
        if (auto* poker = dynamic_cast<Poker*>(child)) {
            cards.push_back(poker);
        }
    }
    return cards;
}

void tapCardFace(engine::HeadlessDriver& driver, const Poker& card) {
    driver.tapNode(*card.front());
    driver.step();
}

bool tapStockTop(engine::HeadlessDriver& driver, const GameScene& scene) {
    if (scene.stockCards().empty()) {
        return false;
    }
    driver.tap(engine::HeadlessDriver::windowPointOf(*scene.stockCards().back()->back()));
    driver.step();
    return true;
}

// Changes the card tapStockTop would tap next, the last in the list: with 10 cards, index 9.
// Returns false on an empty stock.
bool setNextStockCard(engine::HeadlessDriver& driver, GameScene& scene, int face, int suit) {
    if (scene.stockCards().empty()) {
        return false;
    }
    // The shown stock is the game's once the start card is off it.
    scene.arrangeStockCard(static_cast<int>(scene.stockCards().size()) - 1, face, suit);
    settleCards(driver, scene);
    return true;
}

} // namespace testing_support
