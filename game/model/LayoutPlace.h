#pragma once

#include "game/CardRelation.h"

// One card place of a level layout as dealing reads it: the place's tag (1 to 52 fixes
// the card, anything else asks for a random one) and its name's id and cover list.
struct LayoutPlace {
    int tag = 0;
    CardRelation relation;
};
