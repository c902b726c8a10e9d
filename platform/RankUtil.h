#pragma once

#include <string>
#include <string_view>

// The game's side of the app's leaderboard service (the host class RankGoogleServer) and
// the cache of what the host last sent, kept in the settings store so that the rank dialog
// can draw the last known standings at once.
//
// Every operation takes the leaderboard identifier, passed to the host unchanged and part
// of the cache keys "save_google_Top_<id>" (the top entries, joined by "|") and
// "save_my_google_rank_<id>" (the player's own entry). An entry is "id,name,avatar,score,
// rank" (see RankEntry.h). The host answers requests later through the callbacks in
// HostCallbacks.h, which only write the cache.
//
// Host calls resolve their method at each call; one that cannot be resolved is logged by
// the host bridge and skipped. Main thread only.
class RankUtil {
public:
    RankUtil() = delete;

    // RankGoogleServer.commit(id, score, false, flag).
    static void commit(const std::string& leaderboardId, int score, bool flag);
    // RankGoogleServer.getAllPlayerScore(id); the host answers with topReturn.
    static void getTopRank(const std::string& leaderboardId);
    // RankGoogleServer.getMyScore(id); the host answers with mySocreReturn.
    static void getMyRank(const std::string& leaderboardId);
    // RankGoogleServer.loginRankCallback(); the host answers with loginCallback.
    static void loginGoogleRankCallBack();

    // The cached top entries; empty when nothing is known.
    [[nodiscard]] static std::string getGoogleTop10(const std::string& leaderboardId);
    static void setGoogleTop10(const std::string& leaderboardId, const std::string& data);
    // The cached own entry; empty when nothing is known.
    [[nodiscard]] static std::string getMyGoogleRank(const std::string& leaderboardId);
    static void setMyGoogleRank(const std::string& leaderboardId, const std::string& data);

    // The game's one leaderboard: the player's total stars.
    static constexpr const char* kLeaderboardId = "velloran_total_stars";
    // The host class, in JNI form, in the package the build sets (platform/JavaClasses.h).
    static const char* const kRankClass;
};
