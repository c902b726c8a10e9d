#pragma once

#include "game/model/GoalStep.h"

#include <vector>

// One challenge goal in play: its steps must be met in order by consecutive collects. A
// card that misses the current step ends the streak at 0 and is not tried against the first
// step again; a stock draw ends it too. Once met, the goal keeps its state until an undo
// takes the meeting card back.
class ChallengeGoal {
public:
    ChallengeGoal(int id, std::vector<GoalStep> steps, int award);

    // The progress after a collected card of this face and suit, from `progress`: one step
    // further when the card meets the next step, else 0. A goal already met stays met.
    [[nodiscard]] static int advance(const std::vector<GoalStep>& steps, int progress, int face,
                                     int suit);

    // A collected card.
    void feed(int face, int suit);
    // A stock draw: the streak ends.
    void breakRun();
    // Undo: the progress the goal had before, met or not as that progress says.
    void restore(int progress);

    [[nodiscard]] int id() const { return m_id; }
    [[nodiscard]] int award() const { return m_award; }
    [[nodiscard]] const std::vector<GoalStep>& steps() const { return m_steps; }
    [[nodiscard]] int progress() const { return m_progress; }
    [[nodiscard]] bool met() const { return m_progress >= static_cast<int>(m_steps.size()); }

private:
    int m_id = 0;
    std::vector<GoalStep> m_steps;
    int m_award = 0; // gold when the challenge is won
    int m_progress = 0;
};
