/*
 * Decides which ranks are neighbours on a circle of 13; the other questions build on that test or
 * wrap the same way.
 */
#include "game/MoveRule.h"

#include "game/PokerFace.h"

#include <cstdlib>

bool isNeighbourFace(int a, int b) {
    const int difference = std::abs(a - b);
    // Ace and king are 1 and 13, so the circle closes at 12.
    return difference == 1 || difference == 12;
}

bool canCollect(int cardFace, int wasteFace) {
    return wasteFace == Wild || isNeighbourFace(cardFace, wasteFace);
}

int lowerNeighbour(int face) {
    return face == Ace ? King : face - 1;
}

int upperNeighbour(int face) {
    return face == King ? Ace : face + 1;
}

bool offersMove(int face, const std::vector<int>& faceUpFaces) {
    if (face == Wild) {
        // Holds even when no layout card is face up.
        return true;
    }
    for (const int up : faceUpFaces) {
        if (isNeighbourFace(up, face)) {
            return true;
        }
    }
    return false;
}

std::vector<int> neighbourFaces(const std::vector<int>& faceUpFaces) {
    std::vector<int> faces;
    faces.reserve(faceUpFaces.size() * 2);
    for (const int up : faceUpFaces) {
        // Faces 1 and 5 give 13, 2, 4, 6.
        faces.push_back(lowerNeighbour(up));
        faces.push_back(upperNeighbour(up));
    }
    return faces;
}
