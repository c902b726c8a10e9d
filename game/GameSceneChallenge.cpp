// The card-play scene's side of challenge levels: the goals dialog after the deal, the goal
// trackers' panel, feeding them collects, breaking their runs on draws and stepping them
// back on undo.
#include "data/StringConvert.h"
#include "dialogs/ChallengeStrak.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/Challenge.h"
#include "game/GameScene.h"
#include "game/JoinNumbers.h"
#include "game/Poker.h"

#include <algorithm>
#include <string>

using namespace engine::actions;

namespace {

constexpr const char* kPanel = "challengebg";
constexpr const char* kCompleted = "compile";

} // namespace

void GameScene::openChallengeGoals() {
    if (!m_gameData->isChallengeLevel()) {
        return;
    }
    engine::Scene* running = engine::Director::instance().runningScene();
    ChallengeStrak* dialog = ChallengeStrak::create(m_gameData->getChallengeIds());
    if (dialog == nullptr || running == nullptr) {
        engine::logError("GameScene", "the goals of challenge level " + std::to_string(m_section) +
                                          " cannot be shown");
        return;
    }
    running->addChild(dialog);
}

void GameScene::initChallenge(engine::Node* panel) {
    if (panel == nullptr || m_root == nullptr) {
        return;
    }
    const engine::Vec2 world = panel->parent() != nullptr
                                   ? panel->parent()->convertToWorldSpace(panel->position())
                                   : panel->position();
    panel->retain();
    if (panel->parent() != nullptr) {
        panel->parent()->removeChild(panel, false);
    }
    panel->setPosition(m_root->convertToNodeSpace(world));
    panel->setName(kPanel);
    m_root->addChild(panel, 10);
    panel->release();

    const engine::Size window = engine::Director::instance().visibleSize();
    const engine::Vec2 top = m_root->convertToNodeSpace({window.width / 2, window.height - 30});
    panel->runAction(
        sequence({scaleTo(0.2f, 2.5f), together({scaleTo(0.3f, 1.0f), moveTo(0.3f, top)})}));

    int k = 0;
    for (engine::Node* child : panel->children()) {
        auto* goal = dynamic_cast<Challenge*>(child);
        if (goal == nullptr) {
            continue;
        }
        goal->runAction(together(
            {scaleTo(0.5f, 1.0f), moveTo(0.5f, {panel->contentSize().width / 2,
                                                -20.0f - 45.0f * static_cast<float>(k)})}));
        m_challenges.push_back(goal);
        ++k;
    }
}

std::string GameScene::getChallengeState() const {
    std::vector<int> progress;
    for (const engine::Ref<Challenge>& goal : m_challenges) {
        progress.push_back(goal->getCurChallengePokerIndex());
    }
    return joinNumbers(progress, ',');
}

std::string GameScene::feedChallenges(const Poker* card) {
    if (!m_gameData->isChallengeLevel() || m_gameData->isChallengeComplete()) {
        return "";
    }
    std::vector<int> fed;
    for (const engine::Ref<Challenge>& goal : m_challenges) {
        if (!goal->isFinish()) {
            goal->addChallengePoker(card);
            fed.push_back(static_cast<int>(goal->getChallengeId()));
        }
    }
    const bool allMet =
        std::all_of(m_challenges.begin(), m_challenges.end(),
                    [](const engine::Ref<Challenge>& goal) { return goal->isFinish(); });
    if (allMet) {
        for (const engine::Ref<Challenge>& goal : m_challenges) {
            goal->setVisible(false);
        }
        if (engine::Node* panel = m_root->childByName(kPanel)) {
            if (engine::Sprite* done = engine::Sprite::createWithFrameName("Completed.png")) {
                done->setName(kCompleted);
                done->setPosition(panel->contentSize().width / 2, -30);
                panel->addChild(done);
            }
        }
        m_gameData->setChallengeComplete(true);
    }
    return joinNumbers(fed, ',');
}

void GameScene::breakChallenges() {
    if (!m_gameData->isChallengeLevel()) {
        return;
    }
    for (const engine::Ref<Challenge>& goal : m_challenges) {
        if (!goal->isFinish()) {
            goal->clearChallengePoker();
        }
    }
}

void GameScene::undoChallengeCollect(const std::string& fedIds) {
    if (!m_gameData->isChallengeLevel()) {
        return;
    }
    if (m_gameData->isChallengeComplete()) {
        if (fedIds.empty()) {
            return; // completed before this collect: nothing to take back
        }
        m_gameData->setChallengeComplete(false);
        if (engine::Node* panel = m_root->childByName(kPanel)) {
            panel->removeChildByName(kCompleted);
        }
        for (const engine::Ref<Challenge>& goal : m_challenges) {
            goal->setVisible(true);
        }
    }
    // Only the goals this collect fed step back: one met earlier keeps its state.
    for (const int id : StringToIntList(fedIds, ',')) {
        for (const engine::Ref<Challenge>& goal : m_challenges) {
            if (static_cast<int>(goal->getChallengeId()) == id) {
                goal->reduseChallengePoker();
            }
        }
    }
}

void GameScene::undoChallengeDraw(const std::string& progress) {
    if (progress.empty()) {
        return;
    }
    const std::vector<std::int32_t> values = StringToIntList(progress, ',');
    for (std::size_t i = 0; i < values.size() && i < m_challenges.size(); ++i) {
        m_challenges[i]->setCurChallengePokerIndex(values[i]);
    }
}
