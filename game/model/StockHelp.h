#pragma once

#include <vector>

// The help that keeps the stock from running dry of playable cards. Each stock draw made
// while no face-up layout card could be collected is a dead draw; once the dead draws in a
// row reach the level's threshold, a drawn card that would again offer no move takes a
// rank that does. A collect, or a draw while a card could have been collected, starts the
// count again.
class StockHelp {
public:
    StockHelp() = default;
    explicit StockHelp(int threshold) : m_threshold(threshold) {}

    // Before a draw onto a waste card: `missed` tells whether a face-up card could have been
    // collected instead. Returns the dead draws in a row now.
    int countDraw(bool missed);
    // A collect ends the dead draws.
    void collected() { m_deadDraws = 0; }
    // Undo of any operation: one dead draw fewer (never below 0).
    void undo();

    // True when a drawn card of `face` is to be changed: the dead draws have reached the
    // threshold and the card would offer no move on the face-up faces.
    [[nodiscard]] bool applies(int face, const std::vector<int>& faceUpFaces) const;
    // The rank the help gives: a neighbour of a face-up face (the lower and the upper one of
    // each, in layout order, so ranks that more cards need weigh more) picked by `roll`, or
    // any rank when no card lies face up.
    [[nodiscard]] static int helpedFace(const std::vector<int>& faceUpFaces, int roll);

    [[nodiscard]] int deadDraws() const { return m_deadDraws; }
    [[nodiscard]] int threshold() const { return m_threshold; }

private:
    int m_threshold = 1;
    int m_deadDraws = 0;
};
