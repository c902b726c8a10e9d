/*
 * Tests a card against one goal step: rank, suit and colour must each match unless 0.
 */
#include "game/model/GoalStep.h"

#include "game/PokerFace.h"

bool GoalStep::accepts(int cardFace, int cardSuit) const {
    if (face != 0 && face != cardFace) {
        return false;
    }
    if (suit != 0 && suit != cardSuit) {
        return false;
    }
    return colour == 0 || isBlackSuit(cardSuit) == (colour == 1);
}
