#pragma once

#include "tools/levels/CardPlace.h"

#include <string>
#include <vector>

// The shapes levels are built from. Each shape is a list of card places around the origin
// (tags 0); a shape stacks its rows so that the cards nearer the player lie above the ones
// they overlap. Spacing: cards side by side are kColumnStep apart (a small gap), a row that
// overlaps the row behind it is kRowStep lower (half a card).
namespace Shapes {

inline constexpr float kColumnStep = 82;
inline constexpr float kRowStep = 58;

enum class Family {
    Pyramid,   // one peak: rows of 1, 2, ... cards
    Peaks,     // two or three peaks side by side
    Wall,      // rows of bricks, every other row shifted by half a card
    Diamond,   // rows of 1 .. n .. 1 cards
    Layered,   // a grid with smaller grids stacked on it, like a stepped pyramid
    Fan,       // two arcs of tilted cards meeting at the top card in the middle
    Towers,    // columns of cards, each card lower and above the one before
    Ring,      // tilted cards around a circle, with a centre pile
    Butterfly, // two tilted diamonds, mirrored
    Hourglass, // a peak standing on its head over a peak
    Twins      // two diamonds side by side, the right one a half row lower
};

[[nodiscard]] const char* familyName(Family family);

struct Candidate {
    std::string description; // "pyramid 5 rows"
    std::vector<CardPlace> places;
};

// Every size of the family that can stand alone in a layout, smallest first.
[[nodiscard]] std::vector<Candidate> candidates(Family family);

// Rows of `count` cards added in front of (below and above) the given places: the open row at
// the foot of a peak. One row up to eight cards, two rows (the second lower and above the first)
// up to sixteen; nothing for count 0. `drop` lowers the rows further, to clear a shape whose
// lowest cards are tilted.
void addFrontRows(std::vector<CardPlace>& places, int count, float drop = 0);

} // namespace Shapes
