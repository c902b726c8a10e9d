#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Node;
} // namespace engine

// How the challenge dialogs list a level's targets on their panel: the main target
// "targe1" (clear all the cards, language text 7) and, below or above it, one row per goal:
// a bullet or tick picture holding the goal's step pictures (a not-centred Challenge).
namespace challengegoals {

// One goal row: the goal's id in the challenge table and the picture (a sprite frame)
// that carries it.
struct GoalRow {
    std::uint32_t id = 0;
    const char* picture = "";
};

// Where a dialog's rows go on its panel: row i at (126, firstY + step × i); with exactly
// one goal "targe1" moves to the height soloTargetY.
struct RowPlaces {
    float firstY = 0;
    float step = 0;
    float soloTargetY = 0;
};

// The tick for a target reached, the cross for one missed.
[[nodiscard]] const char* tickFrame(bool met);

// Rows for the goal ids, each on the same picture.
[[nodiscard]] std::vector<GoalRow> rowsOf(const std::vector<std::int32_t>& goalIds,
                                          const char* picture);

// Adds the rows to the panel, named "goal1", "goal2", ... in order, and shows the main
// target's text. A row whose goal widget cannot be built keeps its picture. `targetPicture`
// replaces the main target's picture (nullptr keeps the layout's).
void listGoals(engine::Node* panel, const std::vector<GoalRow>& rows, RowPlaces places,
               const char* targetPicture);

// The x of every row and of the goal widget inside its picture.
inline constexpr float kRowX = 126;
inline constexpr float kGoalX = 70;
inline constexpr float kGoalY = 15;
// Language-table row of the main target's text.
inline constexpr int kMainTargetText = 7;

} // namespace challengegoals
