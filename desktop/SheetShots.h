#pragma once

#include <functional>
#include <string>
#include <vector>

namespace desktop {

class SheetStage;

// One picture of the contact sheet: the game brought to one screen, with the stored progress
// and the steps that screen needs. Each shot runs in a fresh game on an empty data directory,
// with a fixed clock and seed, so a shot looks the same on every run.
struct SheetShot {
    std::string name; // the picture's file stem, e.g. "win-dialog"
    // Runs once the game has launched and before the map is built: stored progress. May be
    // empty.
    std::function<void()> prepare;
    // Runs once the map shows (at once when waitsForMap is false) and brings the game to the
    // screen the shot shows; false when that failed (the stage has said why).
    std::function<bool(SheetStage&)> show;
    bool waitsForMap = true;
};

// Every scene and dialog of the game in the order a player meets them. Like Game.cpp this
// knows the game's own classes; the runner (ContactSheet) knows only the engine. Add a shot
// here for a new screen.
[[nodiscard]] const std::vector<SheetShot>& sheetShots();

} // namespace desktop
