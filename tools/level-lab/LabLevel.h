#pragma once

#include "game/model/LayoutPlace.h"
#include "game/model/LevelRules.h"

#include <filesystem>
#include <string>
#include <vector>

class swCsvMgr;

// One level as the lab plays it: its rules from the tables, its layout's places, and what
// the level plan says about it.
struct LabLevel {
    int id = 0;
    std::string label; // "12", "1 after its tutorial"
    int chapter = 0;
    std::string file; // the layout file
    LevelRules rules;
    std::vector<LayoutPlace> places;
    bool peak = false;     // the plan marks it as a deliberate peak of difficulty
    double target = -1;    // the plan's win rate for the good-player bot; -1 for none
    bool tutorial = false; // one of the first three levels, or a tutorial level's second layout
};

struct LevelSelection {
    int first = 0; // 0: from the first level
    int last = 0;  // 0: to the last
    bool challenges = true;
    bool tutorialLayouts = true; // the second layouts of levels 1 and 2
};

// Every selected level of the section table, in table order (challenge levels after the
// normal ones), with the tutorial levels' second layouts after their level. A level whose
// row or layout cannot be played is not listed; `errors` says which and why, one line each.
// The first three levels are played as a new player meets them (the task and undo come
// with level 3); every other level as a player who has passed them.
[[nodiscard]] std::vector<LabLevel> loadLevels(const swCsvMgr& tables,
                                               const LevelSelection& selection,
                                               const std::filesystem::path& plan,
                                               std::vector<std::string>& errors);
