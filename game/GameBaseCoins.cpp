// Coin feedback in card play: the floating award labels and the coins that fly to the gold
// counter.

#include "app/SceneNodes.h"
#include "effects/CoinShower.h"
#include "engine/actions/Actions.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameBase.h"
#include "game/GameRandom.h"

#include <string>

using namespace engine::actions;

// Labels come from the pool m_coinSprites, and a clone is made only when it is empty. An animated
// label returns to the pool at the end of its sequence, so awards that overlap in time use
// different labels. Without animate the label goes into the pool hidden, ready for a later award.
void GameBase::showAwardCoin(int amount, bool animate, engine::Vec2 position, float delaySeconds) {
    engine::Node* label = nullptr;
    if (!m_coinSprites.empty()) {
        label = m_coinSprites.back();
        m_coinSprites.pop_back();
    } else {
        // A template found here also means that m_root is set, since findNode returns null without
        // a root.
        engine::Node* award = findNode("coinaward");
        label = award != nullptr ? award->clone() : nullptr;
        if (label == nullptr) {
            return;
        }
        label->setName(kCoinLabel);
        // The fades run on the label itself; cascading carries them to its child "num".
        label->setCascadesOpacity(true);
        m_root->addChild(label, 10);
    }
    setLabelText(label->childByName("num"), std::to_string(amount));
    // Half the width is taken off to centre the label: one 80 wide asked for at x 480 is put at x
    // 440.
    label->setPosition(position.x - label->contentSize().width / 2, position.y);
    label->stopAllActions();
    if (!animate) {
        label->setVisible(false);
        m_coinSprites.push_back(label);
        return;
    }
    label->setVisible(true);
    label->setOpacity(0);
    // The label lives under the root as long as the scene does, so the pool may keep it.
    label->runAction(
        sequence({delay(delaySeconds), fadeIn(0.1f), moveBy(0.8f, {0, 50}), fadeOut(0.8f), hide(),
                  call([this, label] { m_coinSprites.push_back(label); })}));
}

void GameBase::collectGoldAnimal(engine::Vec2 from) {
    engine::Scene* scene = engine::Director::instance().runningScene();
    engine::Node* gold = findNode("goldback");
    engine::Node* coinPicture = gold != nullptr ? gold->childByName("Image_3") : nullptr;
    if (scene == nullptr || coinPicture == nullptr) {
        return;
    }
    // The picture's position is in its parent's space, so it goes through the world into the
    // scene's space, where the coins fly.
    const engine::Vec2 target = scene->convertToNodeSpace(
        coinPicture->parent()->convertToWorldSpace(coinPicture->position()));
    for (int i = 1; i <= 5; ++i) {
        engine::Node* coin = engine::Sprite::createWithFrameName("jinbi_2.png");
        if (coin == nullptr) {
            // Unseen, the coins still fly, so the counter still counts up on arrival.
            coin = engine::Node::create();
        }
        coin->setTag(i);
        coin->setOpacity(0);
        coin->setPosition(from);
        scene->addChild(coin);
        // The two random offsets of up to 10 spread the control points, so the five paths differ
        // slightly between the same ends.
        const auto a = static_cast<float>(gameRandom() % 11);
        const auto b = static_cast<float>(gameRandom() % 11);
        const bool first = i == 1;
        // The coins start 0.06 s apart and fly for 2 s: the first arrives after 2.06 s and the
        // fifth after 2.3 s.
        coin->runAction(sequence({delay(0.06f * static_cast<float>(i)),
                                  together({ease(bezierTo(2, {from.x + a - 230, from.y + b + 170},
                                                          {from.x + a + 170, target.y}, target),
                                                 engine::Easing::sineOut()),
                                            fadeIn(0.1f)}),
                                  callWithNode([first](engine::Node* node) {
                                      // The coins belong to the running scene; its card-play layer
                                      // is looked up again on arrival.
                                      engine::Node* parent = node->parent();
                                      // The parent has to be read before this call, because a
                                      // removed node no longer has one.
                                      node->removeFromParent();
                                      auto* game = parent != nullptr
                                                       ? dynamic_cast<GameBase*>(
                                                             parent->childByName("GameScene"))
                                                       : nullptr;
                                      // Only the first coin starts the count, which runs to the
                                      // wallet's gold as it stands on arrival; the others would
                                      // restart it.
                                      if (first && game != nullptr) {
                                          game->updateCoin(true);
                                      }
                                  })}));
    }
}

void GameBase::showCoinShower() {
    coinshower::fullScreen();
}
