// The paid helps of card play: the wild card, five extra stock cards, undo, and the
// rewarded-video button.
#include "app/AudioUtil.h"
#include "app/SceneNodes.h"
#include "app/UiHelpers.h"
#include "data/swCsvMgr.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Widget.h"
#include "game/GameScene.h"
#include "game/Poker.h"
#include "game/StockPlaces.h"
#include "kits/MobClickCpp.h"
#include "platform/AdvUtil.h"
#include "progress/Coin.h"
#include "progress/UserData.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine::actions;

namespace {

constexpr const char* kTag = "GameScene";
constexpr const char* kButtonGlow = "pai_wannengpai_coco1";
constexpr const char* kLandingGlow = "pai_wannengpai_coco2";

const swCsvsection& sections() {
    return *swCsvMgr::CreateInstance()->GetCsvsection();
}

void playSound(const char* path) {
    AudioUtil::getInstance()->playSoundEffect(path);
}

// A negative price in the table would wrap to a huge unsigned one; it is taken as free.
bool payGold(int price) {
    return Coin::useGold(static_cast<std::uint32_t>(std::max(price, 0)));
}

engine::Armature* createGlow() {
    engine::AnimationLibrary::instance().registerFile(Poker::kWildGlowFile);
    return engine::Armature::create(Poker::kWildGlowArmature);
}

} // namespace

// [SECTION] buttons -----------------------------------------------------------------------

void GameScene::setUpHelpButtons() {
    // Ties a button to a member function by its node name. A scene without that button, or with a
    // node of another kind there, is left without the help.
    auto connect = [this](const char* name,
                          void (GameScene::*handler)(engine::Widget&, engine::TouchPhase)) {
        if (auto* button = dynamic_cast<engine::Widget*>(findNode(name))) {
            button->setTouchCallback(
                [this, handler](engine::Widget& sender, engine::TouchPhase phase) {
                    (this->*handler)(sender, phase);
                });
        }
    };
    connect("wildpoker", &GameScene::wildpokerEvent);
    connect("addpokerbtn", &GameScene::addPoolPokerEvent);
    connect("undobtn", &GameScene::undoEvent);
    connect("btn_video", &GameScene::showRewardVideo);
    updateWildPokerState();
}

// Shows on the wild-card button either how many cards the player owns or, with none, the price of
// one in this level. Must run again after each use, since the last owned card switches the button
// from count to price.
void GameScene::updateWildPokerState() {
    engine::Node* button = findNode("wildpoker");
    if (button == nullptr) {
        return;
    }
    engine::Node* number = button->childByName("num");
    const int owned = UserData::getInstance()->getWildPoker();
    setNodeVisible(button->childByName("coin"), owned <= 0);
    setNodeVisible(button->childByName("free"), owned > 0);
    if (number != nullptr) {
        // Undoes the shrinking a long price may have left behind, so that the next text starts at
        // full size.
        number->setScale(1);
        if (owned > 0) {
            setLabelText(number, std::to_string(owned));
            number->setPosition(74, number->position().y);
        } else {
            setLabelText(number, std::to_string(sections().Getwildprice(m_section)));
            number->setPosition(52, number->position().y);
            const float width = number->contentSize().width;
            // Fits a long price into 70 units: a width of 100 gives a scale of 0.7, while narrower
            // texts keep their size.
            if (width > 70) {
                number->setScale(70 / width);
            }
        }
    }
    AddWildPokerAnimation(true);
}

// With false it only takes the glow away; with true it replaces the old one.
void GameScene::AddWildPokerAnimation(bool add) {
    engine::Node* button = findNode("wildpoker");
    if (button == nullptr) {
        return;
    }
    // One glow at a time: the state refreshes after every use, and copies would pile up.
    if (button->childByName(kButtonGlow) != nullptr) {
        button->removeChildByName(kButtonGlow);
    }
    if (!add) {
        return;
    }
    if (engine::Armature* glow = createGlow()) {
        glow->setName(kButtonGlow);
        const engine::Size size = button->contentSize();
        glow->setPosition(size.width / 2, size.height / 2);
        button->addChild(glow);
        glow->animation().play("wnp_1", std::nullopt, true);
    }
}

// [SECTION] wild card ---------------------------------------------------------------------

void GameScene::wildpokerEvent(engine::Widget& sender, engine::TouchPhase phase) {
    // The order of steps matters: the game is asked first, then the card or gold is taken, then
    // the card is placed. A refused placing therefore costs nothing, and a failed payment leaves
    // the game unchanged.
    if (phase != engine::TouchPhase::Ended || !m_playing) {
        return;
    }
    const Refusal refused = m_game->canPlaceWild();
    if (refused == Refusal::WildOnWaste) {
        toastLayer(m_root, "Wild Card");
        return;
    }
    if (refused != Refusal::None) {
        return;
    }
    // The card or its price, and the day's wild-card task, as one.
    engine::Settings::Transaction oneCommit(engine::Settings::instance());
    UserData* wallet = UserData::getInstance();
    // An owned card is used before gold; the price is charged only when the player has none.
    if (wallet->hasWildPoker(1)) {
        wallet->useWildPoker(1);
    } else if (!payGold(sections().Getwildprice(m_section))) {
        toastLayer(m_root, getLanguageString(1));
        return;
    }
    hideTipsAnimation();
    const WildResult placed = m_game->placeWild();
    showPlacedWild(&sender);

    updateCoin(true);
    playSound("sound/wildpoker.mp3");
    updateWildPokerState();
    passOnStoreChanges(placed.store);
}

// Shows a wild card the game has already placed: it flies from the button to the waste and becomes
// the current card. Both the paid help and the tutorial use it.
void GameScene::showPlacedWild(engine::Node* button) {
    Poker* card = Poker::create(Wild, Suit3, true);
    if (card == nullptr) {
        engine::logError(kTag, "the wild card could not be built");
        return;
    }
    // Without a button the card starts at the waste place itself.
    const engine::Vec2 from =
        button != nullptr && button->parent() != nullptr
            ? m_root->convertToNodeSpace(button->parent()->convertToWorldSpace(button->position()))
            : kWastePlace;
    card->setPosition(from);
    m_root->addChild(card);
    // The turn and the jump both last half a second, so the landing glow starts when the card has
    // arrived.
    pushPokerToCur(sequence({together({ease(rotateBy(0.5f, -360), engine::Easing::sineOut()),
                                       jumpTo(0.5f, kWastePlace, 150, 1)}),
                             call([this, card] { addWildLanding(card); })}),
                   card);
    setCurPoker(card);
}

void GameScene::addWildLanding(Poker* card) {
    engine::Armature* glow = createGlow();
    if (glow == nullptr) {
        return;
    }
    glow->setName(kLandingGlow);
    card->addChild(glow);
    // The handler is set before the first movement is started, so its completion cannot be missed.
    glow->animation().setMovementEventHandler(
        [this](engine::Armature* armature, engine::MovementEventType type,
               const std::string& movement) { WildAnimationEnd(armature, type, movement); });
    glow->animation().play("wnp_2");
}

// Follows the landing movement with "wnp_3". The name check keeps it to the landing glow.
void GameScene::WildAnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                                 const std::string& /*movement*/) {
    if (type == engine::MovementEventType::Complete && armature != nullptr &&
        armature->name() == kLandingGlow) {
        armature->animation().play("wnp_3", std::nullopt, true);
    }
}

// [SECTION] extra stock cards -------------------------------------------------------------

void GameScene::addPoolPokerEvent(engine::Widget&, engine::TouchPhase phase) {
    // The button shows only while the stock is empty; a late tap must not deal onto cards.
    if (phase != engine::TouchPhase::Ended || !m_playing ||
        m_game->canAddExtraStock() != Refusal::None) {
        return;
    }
    // The price and the day's purchase task, as one.
    engine::Settings::Transaction oneCommit(engine::Settings::instance());
    // Paid only after canAddExtraStock() has agreed, and before any card is added, so a player
    // short of gold leaves with the stock unchanged.
    if (!payGold(sections().Getbuypokerprice(m_section))) {
        toastLayer(m_root, getLanguageString(1));
        playSound("sound/btntouch.mp3");
        return;
    }
    // The game adds the cards first, and the scene then builds its pool from exactly those
    // returned, which keeps the two in step.
    const ExtraStockResult added = m_game->addExtraStock();
    initPokerPool(added.cards, false);
    setPoolAreaNull(false);
    updateCoin(true);
    playSound("sound/buypoker.mp3");
    passOnStoreChanges(added.store);
    MobClickCpp::event("addpoker", sections().Getymeng(m_section));
}

// [SECTION] undo --------------------------------------------------------------------------

void GameScene::undoEvent(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    // The hint goes and the sound plays on every finished tap, even if the undo is then refused.
    hideTipsAnimation();
    playSound("sound/btntouch.mp3");
    // A waste card still in motion cannot be taken back. Unlike in the tutorial, such a tap does
    // end the idle hint.
    if (!m_playing || m_curPoker == nullptr || m_curPoker->runningActionCount() > 0) {
        return;
    }
    const Refusal refused = m_game->canUndo();
    if (refused == Refusal::NoUndoPrice) {
        engine::logError(kTag, "level " + std::to_string(m_section) + " has no undo prices");
        return;
    }
    if (refused != Refusal::None) {
        return;
    }
    // The price must be read before undo() runs, because the result of undo() already carries the
    // price of the next one.
    if (!payGold(m_game->undoPrice())) {
        toastLayer(m_root, getLanguageString(1));
        return;
    }
    undoDel(m_game->undo());
}

// Brings the scene in line with an undo the game has already made: the current waste card goes
// back to the table or the stock, and the card before it becomes current. Payment is the caller's
// business, so the tutorial can use it for free.
void GameScene::undoDel(const UndoResult& undone) {
    Poker* card = m_curPoker;
    if (undone.refused != Refusal::None) {
        return;
    }
    // The first waste card has nothing before it, so it cannot be taken back; the two lists must
    // not be touched in that case.
    if (card == nullptr || m_curPokerHistory.empty()) {
        engine::logError(kTag, "undo without a previous waste card");
        return;
    }
    // A collected card returns to its own place and depth in the layout, and the cards its removal
    // had opened are closed again.
    if (undone.collect) {
        card->changeParent(m_pokerArea);
        card->runAction(moveTo(0.5f, card->getPokerPositon()));
        const auto index = static_cast<std::size_t>(undone.layoutIndex);
        // An index outside the stored depths falls back to 0.
        card->setLocalZOrder(index < m_layoutZOrders.size() ? m_layoutZOrders[index] : 0);
        card->setTouchEnableCollectCard(true);
        for (const int id : undone.closed) {
            closePoker(id, card->getPokerFlag());
        }
        if (undone.taskMarkerEmptied) {
            reduseCombo();
        }
        // The shown total is kept apart from the game's score, so it has to be copied back before
        // the bar is redrawn.
        m_shownScore = m_game->score().score();
        updateScoreLoadBar();
    } else {
        card->changeParent(m_poolArea);
        card->closeCardArmature(1);
        // Above all the others: with four cards left this one gets 5, while the loop below gives
        // them 0 to 3.
        card->setLocalZOrder(static_cast<int>(m_pokerPool.size()) + 1);
        card->runAction(moveTo(0.5f, {0, 0}));
        card->setTouchEnableOpenCard(true);
        // The returned card is the new top of the stock. The former top must stop taking touches,
        // or a card beneath could be drawn out of order.
        if (m_pokerPool.empty()) {
            setPoolAreaNull(false);
        } else {
            m_pokerPool.back()->setTouchEnableOpenCard(false);
        }
        m_pokerPool.push_back(card);
        const int count = static_cast<int>(m_pokerPool.size());
        // Stops short of the returned card, which has its own move. The others spread to their
        // places for the new count; earlier actions are stopped so that two moves do not pull at
        // one card.
        for (int n = 0; n + 1 < count; ++n) {
            Poker* below = m_pokerPool[static_cast<std::size_t>(n)];
            below->stopAllActions();
            below->runAction(moveTo(0.2f, stockPlace(n, count)));
            below->setLocalZOrder(n);
        }
        showCombo();
    }
    // Taking a move back can lower a goal's progress, so the trackers are refreshed in both cases.
    showChallenges();

    // The history holds the waste cards under the current one, newest last, so its back is the
    // card now uncovered.
    Poker* previous = m_curPokerHistory.back();
    m_curPokerHistory.pop_back();
    setCurPoker(previous);
    previous->setLocalZOrder(0);

    updateCoin(true);
    setButtonNumber(findNode("undobtn"), undone.nextPrice);
}

// [SECTION] rewarded video ----------------------------------------------------------------

void GameScene::showRewardVideo(engine::Widget& sender, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    if (AdvUtil::isRewardVideoLoad()) {
        AdvUtil::showRewardVideo();
    }
    sender.setVisible(false);
}
