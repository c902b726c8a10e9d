#pragma once

// What the host callbacks ask of the scenes they reach. The map's root layer
// ("SectionScene") and the card-play root layer ("GameScene") implement these; the bridge
// finds the layer by name among the running scene's children.

class AdvMapTarget {
public:
    // Grants the map's video reward.
    virtual void videoComplete() = 0;
    // The back key on the map.
    virtual void onKeyReleasedDoing() = 0;
    // Lifts the app-wall button above a banner of that height.
    virtual void updataBanner(float height) = 0;

protected:
    ~AdvMapTarget() = default;
};

class AdvGameTarget {
public:
    // Shows the in-game "btn_video" button.
    virtual void showVideoBtn() = 0;
    // Shows the wallet's gold; animated counts up to it.
    virtual void updateCoin(bool animated) = 0;
    // The full-screen coin shower that follows a paid video reward.
    virtual void showCoinShower() = 0;
    // The back key in card play.
    virtual void onKeyPressedDoing() = 0;

protected:
    ~AdvGameTarget() = default;
};

// What the leaderboard callbacks ask of an open rank dialog ("RankDialog").
class RankDialogTarget {
public:
    // Fills the dialog again from the cached leaderboards.
    virtual void initData() = 0;

protected:
    ~RankDialogTarget() = default;
};
