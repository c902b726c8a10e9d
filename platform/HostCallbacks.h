#pragma once

#include <string>

// The callbacks the app's Java side makes into the game, one C++ function each. The JNI
// exports and the in-process host both call these, always on the engine's main thread.
// Callbacks that look for a named layer of the running scene do nothing when it is absent.

// AdvertisementFactory.RewardedVideoComplete: AdvUtil::getRewardedVideoComplete().
void onRewardedVideoComplete();
// AdvertisementFactory.RewardedVideoAdvLoaded: in card play, shows the video button.
void onRewardedVideoAdvLoaded();
// AdvertisementFactory.RewardedVideoClose: a video closed without reward; nothing changes.
void onRewardedVideoClose();
// AdvertisementFactory.EnterAdvShowCompelete: AdvUtil::showEnterfullAdvBack(message).
void onEnterAdvShowCompelete(const std::string& message);
// AppActivity.onBackkeyPressed: the card-play scene's back-key handler, else the map's,
// else nothing (the loading scene).
void onBackkeyPressed();
// AppActivity.BannerShow: 0.01 s later, on the map, a log line (the height truncated to a
// whole number) and the map lifts its app-wall button above the banner; elsewhere nothing.
// A height that is not a finite number is logged and ignored.
void onBannerShow(float height);
