#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A screen of the game reached through the script driver: `velloran script` with
// `--start-time 1700000000 --seed 1`, the default 1080 x 1920 frame, `--level` when set,
// and the script's steps, which end on the screen (and check that it is there).
struct SceneSetup {
    std::string name;
    std::optional<int> level;
    std::string script;
};

// Every scene and dialog: loading, the map, card play in the deal and idle, and the
// start, pause, win (with its card fireworks), fail, sign-in, wheel, bonus, task and rank
// dialogs.
[[nodiscard]] const std::vector<SceneSetup>& sceneSetups();

// Script steps that clear level 1 after its deal (a fixed clock): 7, 8, 9, 10, J, Q, the
// king at (155, 317), the ace under it, the other king, the other ace, 2 and 3, each
// collect a neighbour of the waste card uncovering the next, a second apart.
[[nodiscard]] std::string levelOneWinningCollects();

// The options that make a set-up's run replay exactly (without --level).
inline constexpr const char* kSceneSetupOptions = "--start-time 1700000000 --seed 1";

} // namespace testing_support
