#pragma once

// Gold paid for the player's stars: 10 a star, and 10 a star plus 2000 for the hourly bonus
// and a watched video.
//
// The star count comes from stored records, which a damaged store can fill with anything:
// a count below 0 counts as 0, and the result stops at the largest int instead of
// wrapping, so it is always a payable, printable amount.
[[nodiscard]] int starGold(int stars);
[[nodiscard]] int starBonusGold(int stars);
