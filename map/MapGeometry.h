#pragma once

// The arithmetic of the map's list, apart from its nodes.

// How many chapter cells the list shows: one more than the unlocked chapters (the first
// locked one, under its cloud), raised to the next odd count from 3 to 15 so that a few
// locked chapters always follow, and never more than `chapterRows` (the chapters there are).
[[nodiscard]] int mapCellCount(int unlockedChapters, int chapterRows);

// The scroll distance that centres a point at `heightInList` (measured from the bottom of the
// list) in a view of `viewHeight`, kept within [0, maxDistance].
[[nodiscard]] float centredScrollDistance(float heightInList, float viewHeight, float maxDistance);
