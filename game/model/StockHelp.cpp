/*
 * Counts draws in a row that missed no move and, from a threshold on, replaces a card that offers
 * none.
 */
#include "game/model/StockHelp.h"

#include "game/MoveRule.h"

int StockHelp::countDraw(bool missed) {
    m_deadDraws = missed ? 0 : m_deadDraws + 1;
    return m_deadDraws;
}

void StockHelp::undo() {
    // A streak that a missed move reset to 0 is not brought back.
    if (m_deadDraws > 0) {
        --m_deadDraws;
    }
}

bool StockHelp::applies(int face, const std::vector<int>& faceUpFaces) const {
    return m_deadDraws >= m_threshold && !offersMove(face, faceUpFaces);
}

int StockHelp::helpedFace(const std::vector<int>& faceUpFaces, int roll) {
    const std::vector<int> neighbours = neighbourFaces(faceUpFaces);
    const auto pick = static_cast<unsigned>(roll);
    // With no neighbouring rank to choose from, the roll picks any rank from 1 to 13.
    if (neighbours.empty()) {
        return static_cast<int>(pick % 13) + 1;
    }
    return neighbours[pick % neighbours.size()];
}
