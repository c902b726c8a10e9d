/*
 * Takes the newest waste card off; the pile must not be empty.
 */
#include "game/model/Waste.h"

WasteCard Waste::pop() {
    const WasteCard card = m_cards.back();
    m_cards.pop_back();
    return card;
}
