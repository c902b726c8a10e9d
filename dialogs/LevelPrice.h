#pragma once

#include "progress/LevelPayment.h"

namespace engine {
class Node;
} // namespace engine

// Fills a price button's "num" with the level's price (levelPrice) and, when a ticket will
// pay, hides its "cost", "gold" and "num" and shows "free".
void showLevelPrice(engine::Node* button, int level);
