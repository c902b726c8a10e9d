#pragma once

#include "desktop/LocalLeaderboard.h"
#include "desktop/NativeCallbacks.h"
#include "engine/platform/HostValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class HostRegistry;
}

namespace desktop {

// How the simulated host answers.
struct HostSettings {
    enum class Mode {
        Auto,   // requests complete by themselves (see SimulatedHost)
        Script, // queries are answered, but every callback is left to the script
    };
    Mode mode = Mode::Auto;
    // An advertisement (start-up, interstitial, rewarded video) closes this many seconds of
    // game time after it was asked for; 0 closes it at the start of the next frame.
    double adSeconds = 0;
    std::string country = "US";  // AppActivity.getCurrentCountry
    int appWallCount = 6;        // AppWall_SDK.getNum
    bool videosAvailable = true; // AdvertisementFactory.isRewardAdvLoad
};

// The app's Java side as the game sees it on the desktop: a handler for every static
// method the game calls, registered in the in-process host registry under the app's
// package ("org/velloran/game/<Class>", kJavaPackagePath).
//
// In Auto mode, each request answers through a native callback at the start of a later
// frame (deliverDue), as the real host answers on the main thread:
//   _showfullScreenAdv, _showEnterfullAdv  -> EnterAdvShowCompelete("") after adSeconds
//   _showRewardAdv      -> RewardedVideoComplete, then RewardedVideoClose, after adSeconds
//   _loadRewardedVideoAd -> RewardedVideoAdvLoaded (when videos are available)
//   _updateBanner       -> BannerShow(height): 200 on a frame taller than 1.8 : 1, else 145
//   getAllPlayerScore / getMyScore -> topReturn / mySocreReturn from the local leaderboard
//   loginRankCallback   -> loginCallback("success")
// The rest only answer or log: isRewardAdvLoad, getCurrentCountry, getNum, commit (into
// the local leaderboard), IntentActivity, cclog, _showExitAdv.
//
// Every call and every delivered callback is one line of the call log (and a debug line
// tagged "host"), e.g. `call AppWall_SDK.getNum() -> 6` and
// `callback AdvertisementFactory.EnterAdvShowCompelete("")`. The log keeps the last
// kLogLines lines since it was last taken, so a game that nobody dumps runs in bounded
// memory; the take then begins with a line saying how many earlier lines were dropped.
class SimulatedHost {
public:
    // `callbacks` must outlive the host; it may be filled after construction.
    SimulatedHost(HostSettings settings, const NativeCallbacks& callbacks);

    // Registers every handler (replacing any of the same names).
    void install(engine::HostRegistry& registry);

    [[nodiscard]] HostSettings& settings() { return m_settings; }
    [[nodiscard]] LocalLeaderboard& leaderboard() { return m_leaderboard; }
    // The frame size the banner height is derived from.
    void setFrameSize(float width, float height);

    // Call at the start of every frame with the game time in seconds: delivers, in the
    // order they were made, the callbacks due by then. Callbacks that a delivered one
    // causes wait for the next frame.
    void deliverDue(double now);
    // Forgets callbacks not yet delivered (a new run of the game starts).
    void dropPending() { m_pending.clear(); }
    [[nodiscard]] std::size_t pendingCount() const { return m_pending.size(); }

    // Delivers a callback now, as the script's `host` step does; false with `error` set
    // when it cannot be delivered.
    bool deliver(std::string_view name, const std::vector<engine::HostValue>& arguments,
                 std::string& error);

    static constexpr std::size_t kLogLines = 2000;
    // The log lines since the last take (at most kLogLines, after the note of any dropped).
    [[nodiscard]] std::vector<std::string> takeLog();

private:
    struct Pending {
        std::string name;
        std::vector<engine::HostValue> arguments;
        double due;
    };

    void later(std::string name, std::vector<engine::HostValue> arguments, double delay = 0);
    void note(std::string line);
    [[nodiscard]] bool autoMode() const { return m_settings.mode == HostSettings::Mode::Auto; }
    [[nodiscard]] float bannerHeight() const;

    HostSettings m_settings;
    const NativeCallbacks& m_callbacks;
    LocalLeaderboard m_leaderboard;
    std::vector<Pending> m_pending;
    std::vector<std::string> m_log;
    std::size_t m_droppedLines = 0;
    double m_now = 0;
    float m_frameWidth = 1080;
    float m_frameHeight = 1920;
};

// "name(arg, arg)" with the arguments as HostValue::describe() writes them.
[[nodiscard]] std::string describeCall(std::string_view name,
                                       std::span<const engine::HostValue> arguments);

} // namespace desktop
