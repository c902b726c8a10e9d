#pragma once

// What the host callbacks ask of the scenes they reach. The map's root layer
// ("SectionScene") and the card-play root layer ("GameScene") implement these; the bridge
// finds the layer by name among the running scene's children. The back key of card play
// goes to BaseScene::onKeyPressedDoing.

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

protected:
    ~AdvGameTarget() = default;
};
