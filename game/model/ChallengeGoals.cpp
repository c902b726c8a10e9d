/*
 * Passes collects and draws on to a challenge level's goals and latches m_complete once all are
 * met. While the latch is set, feeding and breaking do nothing; restore() can release it for an
 * undo, using the progress list and mark saved earlier.
 */
#include "game/model/ChallengeGoals.h"

#include <algorithm>
#include <utility>

ChallengeGoals::ChallengeGoals(bool challenge, std::vector<ChallengeGoal> goals)
    : m_challenge(challenge), m_goals(challenge ? std::move(goals) : std::vector<ChallengeGoal>{}) {
}

ChallengeGoals::Feeding ChallengeGoals::feed(int face, int suit) {
    Feeding feeding;
    // The level check matters: a normal level has an empty goal list, for which allMet() is true,
    // so it would otherwise be reported as completed.
    if (!m_challenge || m_complete) {
        return feeding;
    }
    for (ChallengeGoal& goal : m_goals) {
        if (!goal.met()) {
            goal.feed(face, suit);
            // Listed even when the card missed and reset the goal, so the id means "tried", not
            // "advanced".
            feeding.fed.push_back(goal.id());
        }
    }
    if (allMet()) {
        m_complete = true;
        feeding.completedAll = true;
    }
    return feeding;
}

void ChallengeGoals::breakRuns() {
    if (!m_challenge || m_complete) {
        return;
    }
    for (ChallengeGoal& goal : m_goals) {
        // A met goal keeps its progress although the others lose theirs.
        if (!goal.met()) {
            goal.breakRun();
        }
    }
}

std::vector<int> ChallengeGoals::progress() const {
    std::vector<int> values;
    values.reserve(m_goals.size());
    for (const ChallengeGoal& goal : m_goals) {
        values.push_back(goal.progress());
    }
    return values;
}

void ChallengeGoals::restore(const std::vector<int>& progress, bool complete) {
    // Matched by position, so the list must come from progress() of this same object.
    for (std::size_t i = 0; i < progress.size() && i < m_goals.size(); ++i) {
        m_goals[i].restore(progress[i]);
    }
    // Taken from the caller, not worked out from the progress; the two must belong to the same
    // moment.
    m_complete = m_challenge && complete;
}

bool ChallengeGoals::allMet() const {
    return std::all_of(m_goals.begin(), m_goals.end(),
                       [](const ChallengeGoal& goal) { return goal.met(); });
}

int ChallengeGoals::award() const {
    int sum = 0;
    for (const ChallengeGoal& goal : m_goals) {
        sum += goal.award();
    }
    return sum;
}
