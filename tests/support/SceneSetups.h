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

// The options that make a set-up's run replay exactly (without --level).
inline constexpr const char* kSceneSetupOptions = "--start-time 1700000000 --seed 1";

} // namespace testing_support
