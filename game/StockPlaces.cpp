/*
 * Fans the stock out leftwards from its top card.
 */
#include "game/StockPlaces.h"

float stockPlaceX(int index, int count) {
    // At a difference of 9 the formula below gives -120 too, so the cap joins it without a jump.
    if (count - index > 9) {
        return -120;
    }
    return 15.0f * static_cast<float>(index - count + 1);
}
