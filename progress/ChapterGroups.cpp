/*
 * Holds one fixed table, built on the first call and handed out by reference from then on.
 */
#include "progress/ChapterGroups.h"

const std::vector<ChapterGroup>& chapterGroups() {
    static const std::vector<ChapterGroup> groups = {
        {{3, 4}, 53, 52, 56},     {{5, 6}, 93, 92, 96},          {{7, 8}, 125, 125, 130},
        {{9, 10}, 170, 170, 175}, {{11, 12, 13}, 215, 215, 220}, {{14}, 258, 258, 263},
    };
    return groups;
}
