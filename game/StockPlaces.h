#pragma once

#include "engine/base/Geometry.h"

// Where the cards of the stock lie in the stock area: the top card (the last of `count`,
// index count - 1) at (0, 0), each card below it 15 further left, and every card ten or
// more below the top at x = -120.
[[nodiscard]] float stockPlaceX(int index, int count);
[[nodiscard]] inline engine::Vec2 stockPlace(int index, int count) {
    return {stockPlaceX(index, count), 0};
}
