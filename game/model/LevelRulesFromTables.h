#pragma once

#include "game/model/LevelRules.h"

#include <optional>

class swCsvMgr;

// The rules of a level from the game's tables: its section row, the challenge rows of its
// goals and the task rows 1 to 3. `stockCount` replaces the row's stock count when given
// (the tutorial levels' second layouts deal a stock of their own). Nothing when the section
// table has no such row.
[[nodiscard]] std::optional<LevelRules>
levelRulesFromTables(const swCsvMgr& tables, int section, bool levelTwoUnlocked,
                     bool levelThreeUnlocked, std::optional<int> stockCount = std::nullopt);
