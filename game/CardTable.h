#pragma once

class Poker;

// What a card's taps reach: the card-play scene, found by its name "GameScene" among the
// running scene's children.
class CardTable {
public:
    // A face-up layout card in collect mode was tapped.
    virtual void collectPoker(Poker* card) = 0;
    // The top stock card in open mode was tapped.
    virtual void openPoolPoker(Poker* card) = 0;

protected:
    ~CardTable() = default;
};
