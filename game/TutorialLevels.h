#pragma once

#include <optional>
#include <string>

// The first three levels teach the game: each opens its tutorial once the deal has ended,
// until that tutorial has been done once, and the first two then deal a layout of their own.
// The undo tutorial has no level of its own: a missed card opens it (levels above 2).

// The tutorial overlays, by the numbers the card-play scene builds them with.
enum class Tutorial { Collect = 1, Undo = 2, WildCard = 3, Task = 4 };

// Which tutorials are still due (each starts due and is done once it has been shown to its
// end); the card-play scene reads them from the stored settings "guidecollect",
// "guideundo", "guidewild" and "guidetask".
struct TutorialsDue {
    bool collect = true;
    bool undo = true;
    bool wildCard = true;
    bool task = true;
};

// A level's layout file and stock count.
struct LevelLayout {
    std::string file;
    int stockCount = 0;
};

// The layout a level deals: the table's, except level 1 once the collect tutorial is done
// ("LevelData/LevelData_1_0.csb", 20 stock cards) and level 2 once the wild-card tutorial
// is done ("LevelData/LevelData_2_0.csb", 17).
[[nodiscard]] LevelLayout levelLayoutFor(int section, LevelLayout fromTable,
                                         const TutorialsDue& due);

// The tutorial that opens at the end of a level's deal, and after how many seconds: the
// collect tutorial on level 1 and the wild-card tutorial on level 2 after 0.5 s, the task
// tutorial on level 3 after 1.2 s; nothing once it is done or on any other level.
struct DealTutorial {
    Tutorial tutorial;
    float delay;
};
[[nodiscard]] std::optional<DealTutorial> dealTutorialFor(int section, const TutorialsDue& due);
