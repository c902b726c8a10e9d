/*
 * Looks the card play up afresh on every call, so callers must test for nullptr each time.
 */
#include "dialogs/GameTarget.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

ChallengeGameTarget* runningGame() {
    engine::Scene* running = engine::Director::instance().runningScene();
    return running == nullptr
               ? nullptr
               : dynamic_cast<ChallengeGameTarget*>(running->childByName("GameScene"));
}
