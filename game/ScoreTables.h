#pragma once

// The fixed point tables of a game.

// Points of the n-th collect in a row (n from 1): 100, 150, 200, 300, 400, 600, 800, 1200,
// 1600, then 2000 for the tenth and every later one. 0 for n below 1.
[[nodiscard]] int gameComboPoints(int n);

// Points of the k-th stock card left at a win (k from 1): 500, 1000, 1500, 2000, 2500, then
// 2500 for every further card. 0 for k below 1.
[[nodiscard]] int leftStockPoints(int k);

// The sum of leftStockPoints(1) to leftStockPoints(n); 0 for n below 1.
[[nodiscard]] int leftStockBonus(int n);
