#pragma once

#include <string>

namespace engine {
class Node;
class Scene;
} // namespace engine

// The game's side of the app's advertisement, app-wall and log services, and the pending
// scene that waits behind an advertisement.
//
// Every host call resolves its static method at the moment of the call (class, method, JNI
// signature); one that cannot be resolved is logged by the host bridge and skipped, and the
// queries then answer false or 0.
//
// Scene change behind an advertisement: the caller builds the next scene, hands it over
// with pushScene, then calls showEnterfullAdv(running scene) or showFullAdv(loading layer).
// The node fades out over 0.01 s (its whole subtree, cascading), the host is asked for the
// advertisement, and the screen stays faded until the host reports the advertisement
// closed (showEnterfullAdvBack); 0.01 s later the pending scene replaces the running one
// without a transition. Only one scene is pending; a second pushScene replaces the first.
// Meanwhile a touch-swallowing cover (kPendingCover) lies over the running scene, so the
// screen that waits takes no taps.
//
// Main thread only: the host delivers its callbacks there (platform/HostCallbacks.h).
class AdvUtil {
public:
    AdvUtil() = delete;

    // -- calls into the host ---------------------------------------------------------
    // Fades node, then AdvertisementFactory._showfullScreenAdv().
    static void showFullAdv(engine::Node* node);
    // Fades node, then AdvertisementFactory._showEnterfullAdv("").
    static void showEnterfullAdv(engine::Node* node);
    static void loadRewardedVideoAd();
    // True only when the host answers true.
    [[nodiscard]] static bool isRewardVideoLoad();
    // Asks the host for the video; its completion then pays once.
    static void showRewardVideo();
    static void showExitRate();
    static void updateBanner();
    static void showAppWall();
    // The number of promoted apps, 0 when the host cannot say.
    [[nodiscard]] static int getAppNum();
    static void showlog(const std::string& message);

    // -- pending scene ---------------------------------------------------------------
    // Makes scene the pending scene, holding one reference on it (nullptr clears it).
    static void pushScene(engine::Scene* scene);
    // The pending scene, or nullptr.
    [[nodiscard]] static engine::Scene* pendingScene();
    // The host reports the advertisement closed (message ignored): with a scene pending and
    // one running, the running scene replaces itself by the pending one 0.01 s later and
    // the slot empties; otherwise nothing happens.
    static void showEnterfullAdvBack(const std::string& message);

    // -- the rest ---------------------------------------------------------------------
    // Height in design units of the host's banner: 200 when the frame's height / width is
    // above 1.8, else 145.
    [[nodiscard]] static int getBannerHeight();
    // The reward of a watched video: analytics "videofinish"; on the map its video reward;
    // in card play 10 × total stars + 2000 gold, the coin display and the gold shower.
    // Only once for each showRewardVideo(): a report without a video shown is logged and
    // pays nothing.
    static void getRewardedVideoComplete();

    // The name of the cover over a scene that waits for a pending scene.
    static constexpr const char* kPendingCover = "PendingSceneCover";

    // The app's Java classes, in JNI form ("org/velloran/game/AppActivity"), in the package
    // the build sets (platform/JavaClasses.h).
    static const char* const kAdvertisementClass;
    static const char* const kActivityClass;
    static const char* const kAppWallClass;
};
