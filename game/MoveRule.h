#pragma once

#include <vector>

// The move rule and the neighbour questions the stock help and the level lab ask. Faces are
// the numbers of `Face`; suits never matter.

// True when two ranks are neighbours: they differ by 1, or they are ace and king.
[[nodiscard]] bool isNeighbourFace(int a, int b);

// True when a face-up layout card of `cardFace` may be collected onto the waste card of
// `wasteFace`: any card onto a wild card, else neighbours only.
[[nodiscard]] bool canCollect(int cardFace, int wasteFace);

// The rank below (an ace wraps to the king) and above (a king wraps to the ace).
[[nodiscard]] int lowerNeighbour(int face);
[[nodiscard]] int upperNeighbour(int face);

// True when a waste card of `face` would offer a move on one of the face-up layout faces
// (always for a wild card).
[[nodiscard]] bool offersMove(int face, const std::vector<int>& faceUpFaces);

// For each face-up face in order, its lower and then its upper neighbour (duplicates kept):
// the ranks a drawn card could take to offer a move.
[[nodiscard]] std::vector<int> neighbourFaces(const std::vector<int>& faceUpFaces);
