#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Node;
} // namespace engine

// How dialogs draw what card play owns: a face-up card and a challenge goal. Card play
// registers both once at start-up; without them a dialog shows its panel without the cards
// or goals, and logs one line.
class CardArt {
public:
    using CardFactory = std::function<engine::Node*(int face, int suit, unsigned char opacity)>;
    using GoalFactory = std::function<engine::Node*(std::uint32_t goalId, bool centred)>;

    // An empty function removes the factory.
    static void setCardFactory(CardFactory factory);
    static void setGoalFactory(GoalFactory factory);

    // The new node (autoreleased), or nullptr.
    [[nodiscard]] static engine::Node* createCard(int face, int suit, unsigned char opacity);
    [[nodiscard]] static engine::Node* createGoal(std::uint32_t goalId, bool centred);
};
