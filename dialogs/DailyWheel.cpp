/*
 * Turns the player's challenge count into a reward tier, and a random draw into a number of wheel
 * steps.
 */
#include "dialogs/DailyWheel.h"

namespace dailywheel {

Tier chooseTier(const swCsvreward& table, int challenges) {
    Tier tier;
    for (const auto& [id, row] : table.records()) {
        if (row.unlocknum > challenges) {
            tier.nextThreshold = row.unlocknum;
            // Stopping here relies on unlock counts rising with the id. With counts 0, 10 and 30,
            // 12 challenges take the second row and 30 as the next threshold.
            break;
        }
        tier.row = &row;
    }
    return tier;
}

int stepsForDraw(int r) {
    struct Band {
        int upTo;
        int steps;
    };
    // Upper ends are inclusive: 20 gives 60 steps, 21 gives 61, and 96 falls through to 65.
    static constexpr Band kBands[] = {{20, 60}, {45, 61}, {65, 62}, {85, 63}, {95, 64}};
    for (const Band& band : kBands) {
        if (r <= band.upTo) {
            return band.steps;
        }
    }
    return 65;
}

} // namespace dailywheel
