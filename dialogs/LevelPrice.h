#pragma once

namespace engine {
class Node;
} // namespace engine

// What playing a level again costs and how the result dialogs charge it: one ticket when
// the player holds one, else the level's gold price (section `gold`, a negative price
// counting as 0).

[[nodiscard]] int levelPrice(int level);

// Fills a price button's "num" with the price and, when a ticket will pay, hides its
// "cost", "gold" and "num" and shows "free".
void showLevelPrice(engine::Node* button, int level);

// How a level was paid for.
enum class LevelPayment {
    None,   // neither a ticket nor enough gold: nothing was spent
    Ticket, // one ticket was spent
    Gold,   // the price was deducted from the wallet
};

// Charges the level as described above.
LevelPayment payForLevel(int level);
// Gives back what payForLevel took, for a level that then could not be started.
void refundLevel(int level, LevelPayment payment);
