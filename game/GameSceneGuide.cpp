// Help inside the card-play scene: the idle hint and the one-time tutorial overlays.
#include "app/AudioUtil.h"
#include "app/UiHelpers.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/graphics/DrawNode.h"
#include "engine/scene/Director.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/GameScene.h"
#include "game/Poker.h"
#include "game/TutorialLevels.h"

#include <array>

using namespace engine::actions;

namespace {

constexpr const char* kStockHand = "zhuye_shoushi_coco";
constexpr const char* kStockHandFile = "animal/zhuye_shoushi_coco/zhuye_shoushi_coco.csb";
constexpr const char* kGuideHand = "shuzhichuodonghua";
constexpr const char* kGuideHandFile = "animal/shuzhichuodonghua/shuzhichuodonghua.csb";
constexpr const char* kGuideLayer = "layerGuide";
constexpr const char* kTipsKey = "CheckPoker";
// The comparison in CheckPoker() is strict and runs about once a second, so the hint comes on the
// first tick after more than eight seconds.
constexpr float kIdleSeconds = 8;

// The file is registered first because the armature is then created by name alone. Callers must
// expect null.
engine::Armature* createArmature(const char* file, const char* name) {
    engine::AnimationLibrary::instance().registerFile(file);
    return engine::Armature::create(name);
}

// The hand of the tutorials, pointing at `at` in the layer's space.
void addGuideHand(engine::Node* layer, engine::Vec2 at, int z) {
    engine::Armature* hand = createArmature(kGuideHandFile, kGuideHand);
    if (hand == nullptr) {
        return;
    }
    // guideLevelInit() finds the hand again by this name.
    hand->setName("hand");
    hand->setPosition(at);
    layer->addChild(hand, z);
    hand->animation().play("Animation2");
}

// The copy of a scene button on the overlay, at the same place on the screen.
engine::Widget* copyOnto(engine::Node* layer, const engine::Node* original) {
    // Null is returned when the clone is not a widget, and nothing has been added to the layer
    // then.
    auto* copy = dynamic_cast<engine::Widget*>(original->clone());
    if (copy == nullptr) {
        return nullptr;
    }
    // The original and the layer have different parents, so the place goes through world space.
    const engine::Vec2 world = original->parent() != nullptr
                                   ? original->parent()->convertToWorldSpace(original->position())
                                   : original->position();
    // The copy is shown even if the scene button is hidden at the moment.
    copy->setVisible(true);
    copy->setPosition(layer->convertToNodeSpace(world));
    layer->addChild(copy);
    return copy;
}

} // namespace

// [SECTION] idle hint ---------------------------------------------------------------------

void GameScene::initTips() {
    // Starts the idle count afresh and has CheckPoker() called once a second under a fixed key.
    m_idleTime = 0;
    m_hintShown = false;
    schedule([this](float elapsed) { CheckPoker(elapsed); }, kTipsKey, 1);
}

// Adds up the time without a move. Once it passes the limit, playable cards shake; if there are
// none, the hand over the stock appears. While that hand is up no further hint is given, whereas
// the shaking comes again after each further idle spell.
void GameScene::CheckPoker(float elapsed) {
    m_idleTime += elapsed;
    if (m_idleTime <= kIdleSeconds || m_hintShown) {
        return;
    }
    m_idleTime = 0;
    // Without a waste card there is nothing to match against, so the spell ends without a hint.
    if (m_curPoker == nullptr) {
        return;
    }
    // PockerTips() must come first: it does the shaking as well as reporting it. The hand is for
    // the case where no card shook, cards remain in the stock and face-up cards still lie on the
    // table.
    if (!PockerTips() && !m_game->stock().empty() && !faceUpCards().empty()) {
        m_hintShown = true;
        showTipsAnimation();
    }
}

// Returns true only if a card really shook; a playable index without a card node in the scene does
// not count.
bool GameScene::PockerTips() {
    bool shook = false;
    for (const int index : m_game->playableIndices()) {
        if (Poker* card = layoutCardAt(index)) {
            card->missCardArmature();
            shook = true;
        }
    }
    return shook;
}

void GameScene::showTipsAnimation() {
    engine::Armature* hand = createArmature(kStockHandFile, kStockHand);
    if (hand == nullptr) {
        return;
    }
    hand->setName(kStockHand);
    hand->setPosition(365, 292);
    m_root->addChild(hand, 999);
    hand->animation().play("Animation1");
}

// Called when the player makes a move, so the idle count starts again even if no hand is showing.
void GameScene::hideTipsAnimation() {
    m_idleTime = 0;
    if (engine::Node* hand = m_root->childByName(kStockHand)) {
        hand->stopAllActions();
        hand->removeFromParent();
        m_hintShown = false;
    }
}

// [SECTION] tutorials ---------------------------------------------------------------------

TutorialsDue GameScene::tutorialsDue() const {
    return {m_guideCollect, m_guideUndo, m_guideWild, m_guideTask};
}

// Builds the dimmed overlay of one tutorial: 1 for collecting a card, 2 for undo, 3 for the wild
// card, 4 for the task. One overlay is allowed at a time, and what it should point at is looked up
// before the layer is built, so a failed lookup leaves nothing on the table.
void GameScene::guideLevelInit(int type) {
    if (type < 1 || type > 4 || m_root->childByName(kGuideLayer) != nullptr) {
        return;
    }
    Poker* highlighted = nullptr;
    if (type == 1) {
        const std::vector<int> playable = m_game->playableIndices();
        if (!playable.empty()) {
            highlighted = layoutCardAt(playable.front());
        }
        // An overlay without a card to tap would swallow every touch for good.
        if (highlighted == nullptr) {
            return;
        }
    }
    const char* const buttons[] = {nullptr, "undobtn", "wildpoker", "taskbg"};
    // Type 1 has no button, hence the null in front: type 2 reads index 1, "undobtn", and type 4
    // reads index 3, "taskbg".
    engine::Node* original = type > 1 ? findNode(buttons[type - 1]) : nullptr;
    if (type > 1 && original == nullptr) {
        return;
    }

    engine::Panel* layer = engine::Panel::create({960, 1480});
    layer->setName(kGuideLayer);
    layer->setBackgroundColor(engine::Color3::black());
    layer->setBackgroundOpacity(100);
    // The layer takes the touches itself, so the table beneath cannot be played until the overlay
    // goes.
    layer->setTouchEnabled(true);
    // For types 2 to 4 the layer lies above the idle hand, which sits at 999.
    m_root->addChild(layer, type == 1 ? 100 : 1000);

    // The language texts of the four tutorials, in type order.
    constexpr int kFirstTutorialTextId = 501;
    // Type 1 reads text 501 and type 4 reads text 504, so the four texts must keep consecutive
    // ids.
    engine::Text* text =
        engine::Text::create(getLanguageString(kFirstTutorialTextId + type - 1), 34);
    text->setTextAreaSize({engine::Director::instance().visibleSize().width - 50, 250});
    text->setHorizontalAlignment(engine::HorizontalAlignment::Center);
    // Centred over the table (the layer lies at the table's origin): a text box as wide as
    // the window less 50, centred at x 480, would run off a 720-wide screen.
    text->setPosition(m_root->contentSize().width / 2, 520);
    layer->addChild(text, type == 1 ? 1000 : 0);

    if (type == 1) {
        // The real card is moved onto the layer, not a copy: it stands above the dimming, and a
        // tap on it is a normal collect.
        highlighted->changeParent(layer);
        highlighted->setTouchEnableCollectCard(true);
        engine::Armature* hand = createArmature(kGuideHandFile, kGuideHand);
        if (hand != nullptr) {
            hand->setName("hand");
            // Read after the card changed parent, so the position is already in the layer's space.
            hand->setPosition(highlighted->position() - engine::Vec2{50, 100});
            hand->setVisible(false);
            layer->addChild(hand, 55);
            hand->animation().play("Animation2");
            hand->runAction(sequence({delay(0.2f), show()}));
        }
        return;
    }

    engine::Widget* copy = copyOnto(layer, original);
    if (copy == nullptr) {
        return;
    }
    if (type == 4) {
        // The whole layer answers the tap here, so the player can close this tutorial by touching
        // anywhere on it.
        layer->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
            taskGuideEvent(sender, phase);
        });
        const engine::Vec2 at = copy->position();
        const engine::Size size = original->contentSize();
        const float w = size.width / 2;
        const float h = size.height / 2;
        // The frame leaves more room on the right than on the left. For a 100 by 80 button at
        // (200, 300) it runs from x 140 to 290 and from y 235 to 365.
        const std::array<engine::Vec2, 4> corners = {
            engine::Vec2{at.x - w - 10, at.y - h - 25}, engine::Vec2{at.x - w - 10, at.y + h + 25},
            engine::Vec2{at.x + w + 40, at.y + h + 25}, engine::Vec2{at.x + w + 40, at.y - h - 25}};
        engine::DrawNode* outline = engine::DrawNode::create();
        outline->setName("outline");
        outline->drawPolygon(corners, {0, 0, 0, 0}, 4, {255, 0, 0, 255});
        layer->addChild(outline);
        return;
    }
    // The copy gets the tutorial's handler and not the one of the scene button, because the
    // tutorial's undo and wild card cost nothing.
    copy->setTouchEnabled(true);
    if (type == 2) {
        copy->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
            undoGuideEvent(sender, phase);
        });
    } else {
        copy->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
            wildpokerGuideEvent(sender, phase);
        });
    }
    addGuideHand(layer, copy->position() + engine::Vec2{-50, 50}, 100);
    // addGuideHand() returns nothing and may have added no hand, so it is looked up by name. The
    // negative scale turns it upside down.
    if (engine::Node* hand = layer->childByName("hand")) {
        hand->setScaleY(-1);
    }
}

// Does one undo without payment and closes the overlay.
void GameScene::undoGuideEvent(engine::Widget&, engine::TouchPhase phase) {
    // A card still flying onto the waste is taken back once it has landed: the tap waits.
    if (phase != engine::TouchPhase::Ended ||
        (m_curPoker != nullptr && m_curPoker->runningActionCount() > 0)) {
        return;
    }
    // The undo may be refused, but the tutorial is still closed and marked as done below;
    // otherwise the overlay would keep blocking the table.
    if (m_game->canUndo() == Refusal::None) {
        hideTipsAnimation();
        undoDel(m_game->undo());
    }
    // The member flag lets the closing run once, and the stored setting keeps that for later
    // sessions.
    if (m_guideUndo) {
        guideLeveldel(1);
        m_guideUndo = false;
        engine::Settings::instance().setBool("guideundo", false);
    }
}

void GameScene::wildpokerGuideEvent(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    // The tutorial's wild card is a present: nothing is paid and no achievement counts it.
    if (m_game->canPlaceWild() == Refusal::None) {
        hideTipsAnimation();
        (void)m_game->placeWild();
        // The card flies from the scene's own button, which lies at the same place on the screen
        // as the copy that was tapped.
        showPlacedWild(findNode("wildpoker"));
        updateCoin(true);
        AudioUtil::getInstance()->playSoundEffect("sound/wildpoker.mp3");
    }
    // As with the undo tutorial, the overlay closes even when the wild card was refused.
    if (m_guideWild) {
        guideLeveldel(1);
        m_guideWild = false;
        engine::Settings::instance().setBool("guidewild", false);
    }
}

// Nothing is played in the game here; the tap just closes the overlay and stores that the task has
// been explained.
void GameScene::taskGuideEvent(engine::Widget&, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    AudioUtil::getInstance()->playSoundEffect("sound/wildpoker.mp3");
    if (m_guideTask) {
        guideLeveldel(1);
        m_guideTask = false;
        engine::Settings::instance().setBool("guidetask", false);
    }
}
