#pragma once

#include <vector>

class GameScene;
class Poker;

namespace engine {
class HeadlessDriver;
} // namespace engine

// Playing the real card-play scene from a test: finding its cards, waiting for them, and
// tapping them as a player would.
namespace testing_support {

// No card of the scene is moving or playing an effect (a card shows neither side while its
// effect plays, so it takes no taps then).
[[nodiscard]] bool cardsSettled(const GameScene& scene);
// Steps frames until the cards have settled (at most 5 s).
void settleCards(engine::HeadlessDriver& driver, const GameScene& scene);

// The layout card with the id, or nullptr; the layout cards in child order.
[[nodiscard]] Poker* layoutCard(const GameScene& scene, int id);
[[nodiscard]] std::vector<Poker*> layoutCards(const GameScene& scene);

// A tap on a card's face, then one frame.
void tapCardFace(engine::HeadlessDriver& driver, const Poker& card);
// A tap on the top card of the stock, then one frame; false with an empty stock.
bool tapStockTop(engine::HeadlessDriver& driver, const GameScene& scene);
// Sets the face of the stock's top card before it is drawn, in the game and on screen (a wild
// card lies face up, as the task rewards deal them), then lets it settle; false with an empty
// stock.
bool setNextStockCard(engine::HeadlessDriver& driver, GameScene& scene, int face, int suit);

} // namespace testing_support
