// The card-play scene's side of challenge levels: the goals dialog after the deal, the goal
// trackers' panel, and the trackers showing the game's goals after every move.
#include "dialogs/ChallengeStrak.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/Challenge.h"
#include "game/GameScene.h"

#include <string>

using namespace engine::actions;

namespace {

// showChallenges() looks the panel up under m_root by this name, so initChallenge() must have set
// it before a finished challenge can be shown.
constexpr const char* kPanel = "challengebg";
// The child with this name doubles as the record that the panel already shows the challenge as
// complete; no separate flag is kept.
constexpr const char* kCompleted = "compile";

} // namespace

// Collects the goal ids of the running game for the dialog. Outside challenge levels it does
// nothing.
void GameScene::openChallengeGoals() {
    if (!m_game->rules().challenge) {
        return;
    }
    std::vector<std::int32_t> ids;
    for (const ChallengeGoal& goal : m_game->goals().goals()) {
        ids.push_back(goal.id());
    }
    engine::Scene* running = engine::Director::instance().runningScene();
    ChallengeStrak* dialog = ChallengeStrak::create(ids);
    if (dialog == nullptr || running == nullptr) {
        engine::logError("GameScene", "the goals of challenge level " + std::to_string(m_section) +
                                          " cannot be shown");
        return;
    }
    running->addChild(dialog);
}

// Moves the panel from its own parent to m_root without a jump on the screen, flies it to the top,
// then collects its Challenge children as trackers. Without a panel or a root the list of trackers
// stays as it was.
void GameScene::initChallenge(engine::Node* panel) {
    if (panel == nullptr || m_root == nullptr) {
        return;
    }
    // The position is relative to the old parent, so it must be turned into world space before the
    // panel is detached.
    const engine::Vec2 world = panel->parent() != nullptr
                                   ? panel->parent()->convertToWorldSpace(panel->position())
                                   : panel->position();
    // The retain keeps the panel alive between the removal from the old parent and addChild, when
    // no parent holds it. The release below balances it once m_root does.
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

    // Counts trackers and not children, so other nodes in the panel leave no gap: the heights run
    // -20, -65, -110.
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
    showChallenges();
}

// Trackers and goals are paired by index, so the order of the panel's children decides which
// tracker shows which goal. Besides the numbers, the panel is switched between its running and its
// completed look.
void GameScene::showChallenges() {
    const ChallengeGoals& goals = m_game->goals();
    if (!goals.isChallenge()) {
        return;
    }
    const std::vector<ChallengeGoal>& played = goals.goals();
    for (std::size_t i = 0; i < m_challenges.size() && i < played.size(); ++i) {
        m_challenges[i]->showProgress(played[i].progress());
    }
    engine::Node* panel = m_root->childByName(kPanel);
    const bool shownComplete = panel != nullptr && panel->childByName(kCompleted) != nullptr;
    // The look is touched only when it differs from the game's state. It works both ways: an undo
    // can make a completed challenge incomplete, which removes the picture and brings the trackers
    // back.
    if (goals.complete() == shownComplete) {
        return;
    }
    for (const engine::Ref<Challenge>& goal : m_challenges) {
        goal->setVisible(!goals.complete());
    }
    if (panel == nullptr) {
        return;
    }
    if (!goals.complete()) {
        panel->removeChildByName(kCompleted);
    } else if (engine::Sprite* done = engine::Sprite::createWithFrameName("Completed.png")) {
        done->setName(kCompleted);
        done->setPosition(panel->contentSize().width / 2, -30);
        panel->addChild(done);
    }
}
