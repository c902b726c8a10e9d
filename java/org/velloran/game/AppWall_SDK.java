package org.velloran.game;

/** The app wall of promoted apps, and the log channel. */
public final class AppWall_SDK {
    /** What getNum answers. */
    public static volatile int appCount = 6;

    private AppWall_SDK() {}

    public static void IntentActivity() {
        HostCalls.record("AppWall_SDK.IntentActivity");
    }

    public static int getNum() {
        HostCalls.record("AppWall_SDK.getNum");
        return appCount;
    }

    public static void cclog(String message) {
        HostCalls.record("AppWall_SDK.cclog", message);
    }
}
