#pragma once

#include "game/model/ChallengeGoal.h"

#include <vector>

// The goals of a challenge level, in panel order, and whether all of them are met. Every
// collect feeds the goals not yet met until all are; every stock draw breaks their runs.
// A normal level has none and ignores every call.
class ChallengeGoals {
public:
    ChallengeGoals() = default;
    // `challenge` is false for a normal level (its goals, if any, are ignored).
    ChallengeGoals(bool challenge, std::vector<ChallengeGoal> goals);

    struct Feeding {
        std::vector<int> fed;      // ids of the goals the card was fed to, in goal order
        bool completedAll = false; // this card met the last open goal
    };
    // A collected card.
    Feeding feed(int face, int suit);
    // A stock draw: every goal not yet met loses its run.
    void breakRuns();

    // The progress of every goal, in goal order (the state a draw's undo brings back).
    [[nodiscard]] std::vector<int> progress() const;
    // Undo: every goal gets its saved progress back, and the completed mark follows.
    void restore(const std::vector<int>& progress, bool complete);

    [[nodiscard]] bool isChallenge() const { return m_challenge; }
    [[nodiscard]] bool complete() const { return m_complete; }
    // Every goal met (true for a challenge level without goals).
    [[nodiscard]] bool allMet() const;
    // The gold of all goals, paid when the challenge is won.
    [[nodiscard]] int award() const;
    [[nodiscard]] const std::vector<ChallengeGoal>& goals() const { return m_goals; }

private:
    bool m_challenge = false;
    bool m_complete = false;
    std::vector<ChallengeGoal> m_goals;
};
