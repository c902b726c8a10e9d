#pragma once

#include <vector>

// Chapters open in groups: at start-up when the group's first level is unlocked, and on
// winning a level of the group's win range. The content check makes sure each win range
// holds the last level of the chapter before the group.
struct ChapterGroup {
    std::vector<int> chapters;
    int startupLevel;
    int winFirst;
    int winLast;
};

// In chapter order.
[[nodiscard]] const std::vector<ChapterGroup>& chapterGroups();
