#pragma once

#include "dialogs/ChallengeGoalList.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "game/model/ChallengeGoal.h"

#include <cstdint>
#include <vector>

// The tracker of one challenge goal: a row of step pictures, ticked off ("gou") up to the
// goal's progress. The game's ChallengeGoals decide the progress; the tracker shows it.
class Challenge : public engine::Node {
public:
    // The goal's row of the challenge table; `centred` lays the pictures out about x = 0,
    // else from x = 0 to the right. nullptr when the node cannot be built.
    static Challenge* create(std::uint32_t challengeId, bool centred);
    // The goal rows of a game's trackers for the end dialogs, in order, ticked when met and
    // crossed otherwise.
    [[nodiscard]] static std::vector<challengegoals::GoalRow>
    goalRows(const std::vector<engine::Ref<Challenge>>& trackers);
    bool init(std::uint32_t challengeId, bool centred);
    // The base initialiser, which this one runs first.
    using engine::Node::init;

    // Reads the goal's steps from the table (none for a row without faces).
    void initChallengeContent(std::uint32_t challengeId);
    // One picture per step, tagged with its index.
    void initChallengeView();

    // Shows the goal's progress (steps met in the current run).
    void showProgress(int progress);
    // Ticks the step pictures below the progress and unticks the rest.
    void updateChallenge();

    [[nodiscard]] std::uint32_t getChallengeId() const { return m_challengeId; }
    [[nodiscard]] int getCurChallengePokerIndex() const { return m_goal.progress(); }
    // The goal is met: every step is ticked.
    [[nodiscard]] bool isFinish() const { return m_goal.met(); }
    [[nodiscard]] const std::vector<GoalStep>& getChallengeContent() const {
        return m_goal.steps();
    }

protected:
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&... args);
    Challenge() = default;
    ~Challenge() override = default;

private:
    ChallengeGoal m_goal{0, {}, 0};
    std::uint32_t m_challengeId = 0;
    bool m_centred = false;
};
