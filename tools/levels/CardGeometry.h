#pragma once

#include "tools/levels/CardPlace.h"

#include <vector>

// Overlap of two card places as rotated rectangles of the card size, by separating axes.
namespace CardGeometry {

// How far the two cards overlap along the axis that separates them best: positive when they
// overlap (by that many units), negative when a gap of that size lies between them.
[[nodiscard]] float penetration(const CardPlace& a, const CardPlace& b);

// Cards closer to touching than this are neither clearly apart nor clearly overlapping; a
// layout must not hold such a pair, so that any fair reading of the geometry agrees.
inline constexpr float kAmbiguity = 1.5F;

// The places in child order (sorted by z, then from the top down, then left to right), with
// ids 1..n and each place's cover list: the ids of the places that overlap it and are drawn
// above it (higher z, or the same z and later in child order), ascending.
void assignIdsAndCovers(std::vector<CardPlace>& places);

// True when some pair of places lies within kAmbiguity of touching.
[[nodiscard]] bool hasAmbiguousPair(const std::vector<CardPlace>& places);

} // namespace CardGeometry
