/*
 * Tracks one goal's streak as an index into its steps: feeding moves it one on or back to 0, and
 * an undo sets it outright.
 */
#include "game/model/ChallengeGoal.h"

#include <utility>

ChallengeGoal::ChallengeGoal(int id, std::vector<GoalStep> steps, int award)
    : m_id(id), m_steps(std::move(steps)), m_award(award) {}

int ChallengeGoal::advance(const std::vector<GoalStep>& steps, int progress, int face, int suit) {
    const int count = static_cast<int>(steps.size());
    // Keeps a met goal met, and stops an empty step list from being indexed.
    if (progress >= count) {
        return progress;
    }
    if (progress < 0) {
        progress = 0;
    }
    // With three steps, progress 1 becomes 2 on a match and 0 on a miss.
    return steps[static_cast<std::size_t>(progress)].accepts(face, suit) ? progress + 1 : 0;
}

void ChallengeGoal::feed(int face, int suit) {
    m_progress = advance(m_steps, m_progress, face, suit);
}

void ChallengeGoal::breakRun() {
    m_progress = 0;
}

void ChallengeGoal::restore(int progress) {
    m_progress = progress;
}
