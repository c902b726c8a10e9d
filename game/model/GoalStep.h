#pragma once

// One step of a challenge goal; 0 in a field accepts any card. (The Challenge tracker node
// keeps the same rule as ChallengeStep until it is built on this one.)
struct GoalStep {
    int face = 0;   // 1 to 13
    int suit = 0;   // 1 to 4
    int colour = 0; // 1 black (odd suits), any other value red (even suits)

    // True when a card of this face and suit meets the step.
    [[nodiscard]] bool accepts(int cardFace, int cardSuit) const;
};
