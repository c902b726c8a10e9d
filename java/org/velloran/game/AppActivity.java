package org.velloran.game;

/** The activity's services: the banner, the device's country, the back key. */
public final class AppActivity {
    /** What getCurrentCountry answers. */
    public static volatile String country = "US";

    private AppActivity() {}

    public static void _updateBanner() {
        HostCalls.record("AppActivity._updateBanner");
    }

    public static String getCurrentCountry() {
        HostCalls.record("AppActivity.getCurrentCountry");
        return country;
    }

    /** The back key, when the activity handles it rather than the game's view. */
    public static native void onBackkeyPressed();

    /** The banner shows, this high in design units. */
    public static native void BannerShow(float height);
}
