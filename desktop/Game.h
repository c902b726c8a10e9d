#pragma once

#include <string>

namespace desktop {

class NativeCallbacks;

// The game as the desktop program starts, drives and ends it: the one place that knows
// the game's own classes. Everything else in desktop/ works with the engine only.
namespace game {

// Adds every native callback the game exports to its host.
void addNativeCallbacks(NativeCallbacks& callbacks);

// Creates the application object and runs its launch step, which sets up the screen
// from the director's frame size and runs the first scene. False with `error` set when
// the game did not start.
[[nodiscard]] bool launch(std::string& error);
void enterBackground();
void enterForeground();
// Drops the application object and the progress held in memory; the director has already
// ended every scene.
void end();

// True once loading is over: the map shows, or (in a build without a map) the loading
// scene has finished. `--level` waits for it before opening the level.
[[nodiscard]] bool readyForLevel();
// Starts level `level` from the map as a level designer wants it: straight into play,
// paying nothing. False with `error` set for a level that does not exist.
[[nodiscard]] bool openLevel(int level, std::string& error);

} // namespace game

} // namespace desktop
