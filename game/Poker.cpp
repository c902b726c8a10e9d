/*
 * Builds a card from layout files and switches what it shows between front, back and effect
 * animation. The flags m_faceUp, m_openMode and m_collectMode hold the state; showSide and
 * applyTouchModes carry them over to the widgets, so both must run after a front is rebuilt. A
 * flip sets m_faceUp first and then plays a movement through playEffect, which hides both sides
 * until AnimationEnd shows the one the flag names. Taps go from the widgets' callbacks to the
 * CardTable in the running scene, which is handed this card.
 */
#include "game/Poker.h"

#include "app/AudioUtil.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Armature.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/graphics/Sprite.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "game/CardRelation.h"
#include "game/CardTable.h"
#include "game/GameRandom.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kTag = "Poker";

// Face 12 gives "A_1_12.png" for a black suit and "A_2_12.png" for the others. Even the longest
// int fits the buffer.
std::string rankFrame(int face, int suit) {
    char name[32];
    std::snprintf(name, sizeof name, "A_%d_%d.png", isBlackSuit(suit) ? 1 : 2, face);
    return name;
}

std::string suitFrame(int suit) {
    char name[32];
    std::snprintf(name, sizeof name, "A_type1_%d.png", suit);
    return name;
}

// The pictures of a card are image views or sprites, as the layout has them.
void showFrame(engine::Node* node, const std::string& frame) {
    // A null node fails both casts, so a layout without the picture is simply left as it is.
    if (auto* image = dynamic_cast<engine::ImageView*>(node)) {
        image->loadTexture(frame, engine::PictureKind::Frame);
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        sprite->setSpriteFrame(frame);
    }
}

// The node `name` of a layout file, taken out of the file's tree and placed at (0, 0).
engine::Widget* takeFromLayout(const char* file, const char* name) {
    engine::Node* root = engine::LayoutReader::instance().build(file);
    if (root == nullptr) {
        return nullptr;
    }
    // A direct child wins over a deeper node of the same name.
    engine::Node* found = root->childByName(name);
    if (found == nullptr) {
        found = root->findDescendant(name);
    }
    auto* widget = dynamic_cast<engine::Widget*>(found);
    if (widget == nullptr) {
        engine::logError(kTag, std::string(file) + " has no widget named \"" + name + "\"");
        return nullptr;
    }
    // Leaving the parent drops the parent's hold on the widget, so this reference keeps it alive
    // through the removal and the move.
    const engine::Ref<engine::Widget> keep(widget);
    widget->removeFromParent(false);
    widget->setPosition(0, 0);
    return widget;
}

// Gives the part's shadow a negative order, which draws it behind the part itself. A part without
// a shadow is left alone.
void putShadowBelow(engine::Node* part) {
    if (engine::Node* shadow = part->childByName("yingzi")) {
        shadow->setLocalZOrder(-1);
    }
}

void playSound(const char* path) {
    AudioUtil::getInstance()->playSoundEffect(path);
}

} // namespace

Poker* Poker::create(int face, int suit, bool faceUp) {
    return engine::createAutoreleased<Poker>(face, suit, faceUp);
}

bool Poker::init(int face, int suit, bool faceUp) {
    if (!Node::init()) {
        return false;
    }
    m_face = static_cast<Face>(face);
    m_suit = static_cast<Suit>(suit);
    m_faceUp = faceUp;
    // The back's layout is read first: it brings the card pictures, the wild one too.
    const engine::Ref<engine::Widget> back(takeFromLayout("GameUI/poker_back.csb", "back"));
    // The back is still outside the card here, held by its reference, because buildFront adds the
    // front and the front must be the first child.
    if (back == nullptr || !buildFront(false)) {
        return false;
    }
    m_back = back.get();
    putShadowBelow(m_back);
    addChild(m_back);

    engine::AnimationLibrary::instance().registerFile(kEffectFile);
    m_effect = engine::Armature::create(kEffectArmature);
    // The effect is optional: without it the card is still created, and playEffect returns at
    // once.
    if (m_effect != nullptr) {
        m_effect->setPosition(0, 0);
        m_effect->setVisible(false);
        m_effect->animation().setMovementEventHandler(
            [this](engine::Armature* armature, engine::MovementEventType type,
                   const std::string& movement) { AnimationEnd(armature, type, movement); });
        addChild(m_effect);
        loadEffectBones();
    }
    // Both sides are visible when built, so the one not in use is hidden here.
    showSide();
    return true;
}

bool Poker::buildFront(bool wildGlow) {
    return m_face == Wild ? buildWildFront(wildGlow) : buildNormalFront();
}

bool Poker::buildNormalFront() {
    m_front = takeFromLayout("GameUI/poker_A.csb", "bg");
    if (m_front == nullptr) {
        return false;
    }
    putShadowBelow(m_front);
    // Other faces keep the pictures the layout came with.
    if (isRankFace(m_face)) {
        showFrame(m_front->childByName("num"), rankFrame(m_face, m_suit));
        showFrame(m_front->childByName("suit_s"), suitFrame(m_suit));
        showFrame(m_front->childByName("suit_b"), suitFrame(m_suit));
    }
    addChild(m_front);
    return true;
}

bool Poker::buildWildFront(bool glow) {
    auto* front = engine::ImageView::create("wildbrand.png", engine::PictureKind::Frame);
    if (front == nullptr) {
        return false;
    }
    front->setPosition(0, 0);
    const engine::Size size = front->contentSize();
    if (engine::Sprite* shadow = engine::Sprite::createWithFrameName("paiguoduyingying.png")) {
        // Child positions count from the picture's corner, hence the halves. A picture of 100 by
        // 140 gets its shadow at (53, 67) and its glow at (50, 70).
        shadow->setPosition(size.width / 2 + 3, size.height / 2 - 3);
        front->addChild(shadow, -1);
    }
    if (glow) {
        engine::AnimationLibrary::instance().registerFile(kWildGlowFile);
        if (engine::Armature* animation = engine::Armature::create(kWildGlowArmature)) {
            animation->setName("pai_wannengpai_coco1");
            animation->setPosition(size.width / 2, size.height / 2);
            front->addChild(animation);
            animation->animation().play("wnp_1", std::nullopt, true);
        }
    }
    // Set only on success; after a failure m_front keeps its former value, which is why
    // chagePokerFace clears it beforehand.
    m_front = front;
    addChild(m_front);
    return true;
}

// Puts the card's rank and suit pictures into the effect animation, so that it shows the same card
// as the front. It reads m_face and m_suit, which must be set first.
void Poker::loadEffectBones() {
    if (m_effect == nullptr || !isRankFace(m_face)) {
        return;
    }
    if (engine::Bone* face = m_effect->bone("face")) {
        face->setDisplayFrame(rankFrame(m_face, m_suit));
    }
    if (engine::Bone* suit = m_effect->bone("suit_1")) {
        suit->setDisplayFrame(suitFrame(m_suit));
    }
}

// -- covers ------------------------------------------------------------------------------

void Poker::setPokerFlagRelation(std::string_view name) {
    CardRelation relation;
    if (!parseCardRelation(name, relation)) {
        return;
    }
    m_id = relation.id;
    // The covers are appended, not replaced, so a second call with the same name would list them
    // twice, while the id is overwritten.
    m_covers.insert(m_covers.end(), relation.covers.begin(), relation.covers.end());
}

// Adds at the end without looking for duplicates. With covers 3 and 4, losing 3 and putting it
// back gives 4, 3.
void Poker::addAbovePoker(int id) {
    m_covers.push_back(id);
}

bool Poker::checkAbovePokerUpdate(int removedId) {
    // removeCover works on m_covers itself and reports two separate things: whether the card now
    // opens, and whether it lost a cover. A card with one cover left can lose one without opening.
    const CoverUpdate update = removeCover(m_covers, m_faceUp, removedId);
    if (update.opens) {
        openCardArmature();
        playSound("sound/openpokerown.mp3");
        setTouchEnableCollectCard(true);
    }
    return update.lostCover;
}

// -- place -------------------------------------------------------------------------------

void Poker::setPokerPosition(engine::Vec2 position) {
    m_layoutPosition = position;
    setPosition(position);
}

void Poker::changeParent(engine::Node* newParent) {
    if (newParent == nullptr || newParent == parent()) {
        return;
    }
    // The world position must be taken while the old parent is still there to convert it. A card
    // without a parent uses its own position as the world position.
    const engine::Vec2 world =
        parent() != nullptr ? parent()->convertToWorldSpace(position()) : position();
    // Keeps the card alive between leaving the old parent and joining the new one.
    const engine::Ref<Poker> keep(this);
    removeFromParent(false);
    newParent->addChild(this, localZOrder());
    setPosition(newParent->convertToNodeSpace(world));
}

// -- face --------------------------------------------------------------------------------

void Poker::chagePokerFace(int face, int suit) {
    if (m_back != nullptr) {
        m_back->setTouchEnabled(false);
    }
    if (m_front != nullptr) {
        m_front->removeFromParent();
        // Cleared before the rebuild, so that a failed build leaves null, which the later steps
        // check for, and not a pointer to the removed front.
        m_front = nullptr;
    }
    m_face = static_cast<Face>(face);
    m_suit = static_cast<Suit>(suit);
    if (!buildFront(true)) {
        engine::logError(kTag, "the card's new face could not be built");
    }
    // The new front is visible and has no touch callback yet, so the effect pictures, the shown
    // side and the touch modes are all applied again from the stored state.
    loadEffectBones();
    showSide();
    applyTouchModes();
}

// -- touch -------------------------------------------------------------------------------

void Poker::setTouchEnableOpenCard(bool enabled) {
    m_openMode = enabled;
    applyTouchModes();
}

void Poker::setTouchEnableCollectCard(bool enabled) {
    m_collectMode = enabled;
    applyTouchModes();
}

// The front takes collect taps, and a wild card's open taps; the back the others' open taps.
void Poker::applyTouchModes() {
    const bool wild = m_face == Wild;
    if (m_front != nullptr) {
        const bool collect = m_collectMode;
        const bool open = m_openMode && wild;
        m_front->setTouchEnabled(collect || open);
        // Collect mode wins when a wild card has both modes on, since the front holds one callback
        // at a time.
        if (collect) {
            m_front->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
                collectTouchEvent(sender, phase);
            });
        } else if (open) {
            m_front->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
                openTouchEvent(sender, phase);
            });
        }
    }
    if (m_back != nullptr) {
        const bool open = m_openMode && !wild;
        m_back->setTouchEnabled(open);
        if (open) {
            m_back->setTouchCallback([this](engine::Widget& sender, engine::TouchPhase phase) {
                openTouchEvent(sender, phase);
            });
        }
    }
}

namespace {

// Looked up anew at each tap, so the card stores no pointer to the table. It is null, and the tap
// is dropped, unless the running scene has a direct child "GameScene" that is a CardTable.
CardTable* runningTable() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    return dynamic_cast<CardTable*>(scene->childByName("GameScene"));
}

} // namespace

void Poker::collectTouchEvent(engine::Widget& /*sender*/, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    if (CardTable* table = runningTable()) {
        table->collectPoker(this);
    }
}

void Poker::openTouchEvent(engine::Widget& /*sender*/, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Ended) {
        return;
    }
    if (CardTable* table = runningTable()) {
        table->openPoolPoker(this);
    }
}

void Poker::setPokerOpacity(unsigned char opacity) {
    if (m_front == nullptr) {
        return;
    }
    m_front->setOpacity(opacity);
    // A wild front has none of these pictures, so the lookups find nothing there.
    for (const char* name : {"num", "suit_s", "suit_b"}) {
        if (engine::Node* picture = m_front->childByName(name)) {
            picture->setOpacity(opacity);
        }
    }
    if (engine::Node* shadow = m_front->childByName("yingzi")) {
        shadow->setVisible(false);
    }
}

// -- effects -----------------------------------------------------------------------------

void Poker::showSide() {
    if (m_front != nullptr) {
        m_front->setVisible(m_faceUp);
    }
    if (m_back != nullptr) {
        m_back->setVisible(!m_faceUp);
    }
}

void Poker::playEffect(const char* movement, std::optional<float> speed, bool ownLoop) {
    if (m_effect == nullptr) {
        return;
    }
    if (speed) {
        // The speed stays set for later effects: after startArmature at 0.7, an openCardArmature
        // without a speed also runs at 0.7.
        m_effect->animation().setSpeedScale(*speed);
    }
    // False plays the movement once; with ownLoop no choice is passed on to the animation.
    const std::optional<bool> loop = ownLoop ? std::nullopt : std::optional<bool>(false);
    // The sides are hidden only once the movement has started, so a movement that cannot play
    // leaves the card as it was.
    if (!m_effect->animation().play(movement, std::nullopt, loop)) {
        return;
    }
    m_effect->setVisible(true);
    if (m_front != nullptr) {
        m_front->setVisible(false);
    }
    if (m_back != nullptr) {
        m_back->setVisible(false);
    }
}

void Poker::startArmature() {
    if (m_face != Wild) {
        playEffect("kaijupaifeiru_1", 0.7f);
    }
}

void Poker::openCardArmature() {
    if (m_faceUp) {
        return;
    }
    // The flag changes before the effect starts, so isPositive already reports the new side while
    // the card is still turning, and AnimationEnd then shows the front.
    m_faceUp = true;
    if (m_face != Wild) {
        playEffect("dishangfangpaidhua", std::nullopt);
    }
}

void Poker::poolPokerOpenArma() {
    if (m_faceUp) {
        return;
    }
    m_faceUp = true;
    if (m_face != Wild) {
        playEffect("dixiafangpaidhua", 1.5f);
    }
}

void Poker::closeCardArmature(float speed) {
    if (!m_faceUp) {
        return;
    }
    // Only the flag and the picture change here; the touch modes stay with the caller.
    m_faceUp = false;
    if (m_face != Wild) {
        playEffect("huipaidonghua", speed);
    }
}

void Poker::missCardArmature() {
    if (m_face != Wild) {
        playEffect("paidoudongtishichi", 1.3f);
    }
}

void Poker::errorCardArmature() {
    if (m_face != Wild) {
        playEffect("bukedianjipai", std::nullopt);
    }
}

void Poker::overArmature() {
    // Wild cards tilt too, by less than 90 degrees over half a second. They then return before the
    // second draw, so a wild card uses one random number and the others two.
    runAction(engine::actions::rotateTo(0.5f, static_cast<float>(gameRandom() % 90)));
    if (m_face == Wild) {
        return;
    }
    const char* movement =
        gameRandom() % 2 == 0 ? "zhengmianpaifangzhuang" : "fangmianpaifangzhuang";
    playEffect(movement, 0.8f, true);
}

void Poker::AnimationEnd(engine::Armature* /*armature*/, engine::MovementEventType type,
                         const std::string& /*movement*/) {
    // Other events, such as the start of a movement, must not bring the side back while the effect
    // is still running.
    if (type != engine::MovementEventType::Complete) {
        return;
    }
    if (m_effect != nullptr) {
        m_effect->setVisible(false);
    }
    showSide();
}
