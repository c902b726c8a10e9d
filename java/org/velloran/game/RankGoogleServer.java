package org.velloran.game;

/**
 * The leaderboard service. A real host signs in, fetches and answers through the native
 * methods; this one records the requests and leaves the answers to its caller.
 */
public final class RankGoogleServer {
    private RankGoogleServer() {}

    public static void commit(String leaderboardId, int score, boolean first, boolean second) {
        HostCalls.record("RankGoogleServer.commit", leaderboardId, score, first, second);
    }

    public static void getAllPlayerScore(String leaderboardId) {
        HostCalls.record("RankGoogleServer.getAllPlayerScore", leaderboardId);
    }

    public static void getMyScore(String leaderboardId) {
        HostCalls.record("RankGoogleServer.getMyScore", leaderboardId);
    }

    public static void loginRankCallback() {
        HostCalls.record("RankGoogleServer.loginRankCallback");
    }

    /** The sign-in ended: "success" or "fail". */
    public static native void loginCallback(String result);

    /** The top entries of a leaderboard, "id,name,avatar,score,rank" joined by "|". */
    public static native void topReturn(String leaderboardId, String entries);

    /** The player's own entry of a leaderboard. */
    public static native void mySocreReturn(String leaderboardId, String entry);
}
