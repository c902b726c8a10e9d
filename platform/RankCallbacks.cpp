/*
 * Takes the host's leaderboard answers: entries go unparsed into RankUtil's cache, and a
 * successful login makes an open rank dialog read that cache again. Storing entries does not by
 * itself refresh the dialog from here.
 */
#include "platform/RankCallbacks.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/AdvTargets.h"
#include "platform/RankUtil.h"

void onRankLoginCallback(const std::string& result) {
    if (result != "success") {
        return;
    }
    engine::Scene* running = engine::Director::instance().runningScene();
    if (running == nullptr) {
        return;
    }
    if (auto* dialog = dynamic_cast<RankDialogTarget*>(running->childByName("RankDialog"))) {
        dialog->initData();
    }
}

void onRankTopReturn(const std::string& leaderboardId, const std::string& entries) {
    RankUtil::setGoogleTop10(leaderboardId, entries);
}

void onRankMySocreReturn(const std::string& leaderboardId, const std::string& entry) {
    RankUtil::setMyGoogleRank(leaderboardId, entry);
}
