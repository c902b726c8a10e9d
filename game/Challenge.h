#pragma once

#include "dialogs/ChallengeGoalList.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <vector>

class Poker;

// One step of a challenge goal; 0 in a field accepts any card.
struct ChallengeStep {
    std::int32_t face = 0;   // 1 to 13
    std::int32_t suit = 0;   // 1 to 4
    std::int32_t colour = 0; // 1 black (odd suits), any other value red (even suits)

    // True when a card of this face and suit meets the step.
    [[nodiscard]] bool accepts(int cardFace, int cardSuit) const;
};

// The tracker of one challenge goal: a row of step pictures, ticked off ("gou") as
// consecutive collects meet the steps in order. A card that misses the current step ends
// the streak at 0 and is not tried against the first step again. Progress is what undo
// restores; the ticks only follow it.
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

    // Reads the goal's steps from the table (none for a row without faces).
    void initChallengeContent(std::uint32_t challengeId);
    // One picture per step, tagged with its index.
    void initChallengeView();

    // A collected card (nullptr: the streak ends).
    void addChallengePoker(const Poker* card);
    // Undo of a collect: one step back.
    void reduseChallengePoker();
    // A stock draw: the streak ends.
    void clearChallengePoker();
    // Undo of a draw: the saved progress comes back; a met goal keeps its state.
    void setCurChallengePokerIndex(int index);
    // Ticks the step pictures below the progress and unticks the rest.
    void updateChallenge();

    [[nodiscard]] std::uint32_t getChallengeId() const { return m_challengeId; }
    [[nodiscard]] int getCurChallengePokerIndex() const { return m_progress; }
    [[nodiscard]] bool isFinish() const { return m_met; }
    [[nodiscard]] bool isFinishCurChallenge() const;
    [[nodiscard]] std::vector<ChallengeStep> getChallengeContent() const { return m_steps; }

protected:
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&... args);
    Challenge() = default;
    ~Challenge() override = default;

private:
    void recomputeMet() { m_met = isFinishCurChallenge(); }

    std::vector<ChallengeStep> m_steps;
    std::uint32_t m_challengeId = 0;
    int m_progress = 0;
    bool m_met = false;
    bool m_centred = false;
};
