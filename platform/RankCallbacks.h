#pragma once

#include <string>

// The leaderboard callbacks the app's Java side (RankGoogleServer) makes into the game, one
// C++ function each, called on the engine's main thread like those in HostCallbacks.h.

// RankGoogleServer.loginCallback: on exactly "success", an open rank dialog fills itself
// again from the cache; anything else ("fail") changes nothing.
void onRankLoginCallback(const std::string& result);
// RankGoogleServer.topReturn: caches the top entries of that leaderboard ("" clears them).
void onRankTopReturn(const std::string& leaderboardId, const std::string& entries);
// RankGoogleServer.mySocreReturn: caches the player's own entry of that leaderboard.
void onRankMySocreReturn(const std::string& leaderboardId, const std::string& entry);
