#pragma once

#include "engine/base/Geometry.h"

#include <vector>

// The order in which the layout cards fly in at the start of a level.
struct DealPlace {
    int zOrder = 0;
    engine::Vec2 position;
};

// True when `a` is dealt before `b`: the lower z-order first; at equal z-order a card more
// than 10 below the other comes first and one more than 10 above later; otherwise the one
// further left.
[[nodiscard]] bool dealsBefore(const DealPlace& a, const DealPlace& b);

// Indices of `places` in deal order. Equal places keep their order.
//
// The tolerance of 10 makes dealsBefore no strict weak ordering (three cards 8 apart in
// height can each come before the next), which std::sort must not be given. An insertion
// sort takes any comparison safely; a layout has at most 52 cards.
[[nodiscard]] std::vector<int> dealOrder(const std::vector<DealPlace>& places);
