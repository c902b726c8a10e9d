#pragma once

// What playing a level costs and how it is charged: one ticket when the player holds one,
// else the level's gold price (section `gold`, a negative price counting as 0).

[[nodiscard]] int levelPrice(int level);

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
