#pragma once

namespace engine {
class Node;
} // namespace engine

// What the challenge dialogs ask of the card-play root layer ("GameScene"), which implements
// this; they find it by name among the running scene's children.
class ChallengeGameTarget {
public:
    // The won level's end dialog, once the goals' own celebration is over.
    virtual void showGameWin() = 0;
    // Takes the goal panel over as the in-game goal trackers.
    virtual void initChallenge(engine::Node* panel) = 0;

protected:
    ~ChallengeGameTarget() = default;
};

// The card play of the running scene, or nullptr when no level is being played.
[[nodiscard]] ChallengeGameTarget* runningGame();
