/*
 * Chooses a level's layout and its opening tutorial from the same due flags. On levels 1 and 2
 * exactly one of the two functions departs from its default, so both must be given the same flags
 * for one deal.
 */
#include "game/TutorialLevels.h"

LevelLayout levelLayoutFor(int section, LevelLayout fromTable, const TutorialsDue& due) {
    if (section == 1 && !due.collect) {
        return {"LevelData/LevelData_1_0.csb", 20};
    }
    if (section == 2 && !due.wildCard) {
        return {"LevelData/LevelData_2_0.csb", 17};
    }
    return fromTable;
}

std::optional<DealTutorial> dealTutorialFor(int section, const TutorialsDue& due) {
    if (section == 1 && due.collect) {
        return DealTutorial{Tutorial::Collect, 0.5f};
    }
    if (section == 2 && due.wildCard) {
        return DealTutorial{Tutorial::WildCard, 0.5f};
    }
    if (section == 3 && due.task) {
        return DealTutorial{Tutorial::Task, 1.2f};
    }
    return std::nullopt;
}
