package org.velloran.game;

/**
 * The advertisement service: the start-up advertisement, interstitials, rewarded videos and
 * the exit advertisement. A real host shows them and reports back through the native
 * methods; this one records the requests and leaves the answers to its caller.
 */
public final class AdvertisementFactory {
    /** What isRewardAdvLoad answers. */
    public static volatile boolean videoReady = true;

    private AdvertisementFactory() {}

    public static void _showfullScreenAdv() {
        HostCalls.record("AdvertisementFactory._showfullScreenAdv");
    }

    public static void _showEnterfullAdv(String placement) {
        HostCalls.record("AdvertisementFactory._showEnterfullAdv", placement);
    }

    public static void _loadRewardedVideoAd() {
        HostCalls.record("AdvertisementFactory._loadRewardedVideoAd");
    }

    public static boolean isRewardAdvLoad() {
        HostCalls.record("AdvertisementFactory.isRewardAdvLoad");
        return videoReady;
    }

    public static void _showRewardAdv() {
        HostCalls.record("AdvertisementFactory._showRewardAdv");
    }

    public static void _showExitAdv() {
        HostCalls.record("AdvertisementFactory._showExitAdv");
    }

    /** The player watched the video to its end. */
    public static native void RewardedVideoComplete();

    /** A video is ready to be shown. */
    public static native void RewardedVideoAdvLoaded();

    /** A video closed, watched or not. */
    public static native void RewardedVideoClose();

    /**
     * The start-up advertisement or the interstitial closed, or none could be shown: due
     * after every request, or the screen stays faded.
     */
    public static native void EnterAdvShowCompelete(String message);
}
