/*
 * Registers both scene factories and gives CardArt the two functions that build its card and goal
 * nodes.
 */
#include "startup/GameParts.h"

#include "dialogs/CardArt.h"
#include "game/Challenge.h"
#include "game/GameScene.h"
#include "game/Poker.h"
#include "map/SectionScene.h"

void registerGameParts() {
    GameScene::registerSceneFactory();
    SectionScene::registerSceneFactory();
    CardArt::setCardFactory([](int face, int suit, unsigned char opacity) -> engine::Node* {
        Poker* card = Poker::create(face, suit, true);
        // A null card skips the opacity call and is passed on to the caller.
        if (card != nullptr) {
            card->setPokerOpacity(opacity);
        }
        return card;
    });
    CardArt::setGoalFactory([](std::uint32_t goalId, bool centred) -> engine::Node* {
        return Challenge::create(goalId, centred);
    });
}
