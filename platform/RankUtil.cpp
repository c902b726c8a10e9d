/*
 * Two separate paths share the leaderboard identifier: requests go out through HostBridge and
 * return nothing, while the getters and setters work on text in the settings store. The host's
 * answer arrives later through the callbacks, which store it with the setters. A getter called
 * right after a request therefore still returns the earlier text.
 */
#include "platform/RankUtil.h"

#include "engine/platform/HostBridge.h"
#include "engine/storage/Settings.h"

using engine::HostBridge;
using engine::HostValue;

namespace {

// Built by concatenation: the identifier is never read as a format.
std::string topKey(const std::string& id) {
    return "save_google_Top_" + id;
}

// A prefix of its own keeps the player's entry from overwriting the top list of the same
// identifier.
std::string myKey(const std::string& id) {
    return "save_my_google_rank_" + id;
}

} // namespace

void RankUtil::commit(const std::string& leaderboardId, int score, bool flag) {
    // The values must match the JNI signature in order and type: String, int, boolean, boolean.
    HostBridge::callVoid(
        kRankClass, "commit", "(Ljava/lang/String;IZZ)V",
        {HostValue(leaderboardId), HostValue(score), HostValue(false), HostValue(flag)});
}

void RankUtil::getTopRank(const std::string& leaderboardId) {
    HostBridge::callVoid(kRankClass, "getAllPlayerScore", "(Ljava/lang/String;)V",
                         {HostValue(leaderboardId)});
}

void RankUtil::getMyRank(const std::string& leaderboardId) {
    HostBridge::callVoid(kRankClass, "getMyScore", "(Ljava/lang/String;)V",
                         {HostValue(leaderboardId)});
}

void RankUtil::loginGoogleRankCallBack() {
    HostBridge::callVoid(kRankClass, "loginRankCallback", "()V");
}

std::string RankUtil::getGoogleTop10(const std::string& leaderboardId) {
    return engine::Settings::instance().getString(topKey(leaderboardId));
}

void RankUtil::setGoogleTop10(const std::string& leaderboardId, const std::string& data) {
    engine::Settings::instance().setString(topKey(leaderboardId), data);
}

std::string RankUtil::getMyGoogleRank(const std::string& leaderboardId) {
    return engine::Settings::instance().getString(myKey(leaderboardId));
}

void RankUtil::setMyGoogleRank(const std::string& leaderboardId, const std::string& data) {
    engine::Settings::instance().setString(myKey(leaderboardId), data);
}
