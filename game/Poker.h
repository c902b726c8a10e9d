#pragma once

#include "engine/animation/ArmatureAnimation.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"
#include "game/PokerFace.h"

#include <string_view>
#include <vector>

namespace engine {
class Armature;
} // namespace engine

// One playing card on the table: a node that shows its face or its back, knows its rank,
// suit and layout id, keeps the ids of the layout cards still lying on it, plays its short
// effect animations and forwards taps to the card-play scene.
//
// Children, in this order: the front (the node "bg" of "GameUI/poker_A.csb", or the wild
// picture "wildbrand.png"), the back (the node "back" of "GameUI/poker_back.csb") and the
// effect animation "shibaipaisanfei3" (hidden while idle); a new face's front comes after
// them. Face up shows the front, face down the back; while an effect plays, only the
// animation shows, and the card takes no taps.
//
// Touch: the front takes taps in collect mode (layout cards), the back in open mode (the
// top stock card; a wild card, which lies face up, uses its front). Taps act when the
// touch ends; hidden cards and cards under a hidden node take none (the widgets' hit test).
// The modes are kept as flags, so a card whose face changes keeps them.
class Poker : public engine::Node {
public:
    // The card face up or face down; nullptr when a node cannot be built. Faces outside
    // 1 to 13 (but the wild card) show no rank pictures. A card created wild shows its
    // picture and shadow only: the looping glow comes with a change of face to wild.
    static Poker* create(int face, int suit, bool faceUp);
    bool init(int face, int suit, bool faceUp);
    // The base initialiser, which this one runs first.
    using engine::Node::init;

    [[nodiscard]] Face getPokerFace() const { return m_face; }
    [[nodiscard]] Suit getPokerSuit() const { return m_suit; }
    // True while the face is shown (set at creation, changed only by the flips below).
    [[nodiscard]] bool isPositive() const { return m_faceUp; }
    // The id from the layout; 0 for cards that do not come from a layout.
    [[nodiscard]] int getPokerFlag() const { return m_id; }
    // Ids of the layout cards still lying on this card, in the order of the layout name.
    [[nodiscard]] const std::vector<int>& getAbovePokers() const { return m_covers; }

    // -- covers -------------------------------------------------------------------------
    // Reads id and covers from a layout place's name ("7_3_4": id 7 under 3 and 4); a name
    // without pieces changes nothing.
    void setPokerFlagRelation(std::string_view name);
    void addAbovePoker(int id);
    // Called on every layout card when the card `removedId` leaves the layout (0: none
    // left, only free cards open). Opens a face-down card whose last cover went, or that
    // has none. True when this card lost the removed card as a cover (undo puts it back).
    bool checkAbovePokerUpdate(int removedId);

    // -- place ----------------------------------------------------------------------------
    // Stores the layout position (undo moves the card back there) and moves the card there.
    void setPokerPosition(engine::Vec2 position);
    [[nodiscard]] engine::Vec2 getPokerPositon() const { return m_layoutPosition; }
    // Moves the card under `newParent` where it is on screen: no visible jump. Running
    // actions go on.
    void changeParent(engine::Node* newParent);

    // -- face -----------------------------------------------------------------------------
    // New rank and suit: the front is rebuilt (a wild card's with its looping glow), the
    // effect animation shows the new rank, touch modes stay as they were.
    void chagePokerFace(int face, int suit);

    // -- touch ------------------------------------------------------------------------------
    void setTouchEnableOpenCard(bool enabled);
    void setTouchEnableCollectCard(bool enabled);
    [[nodiscard]] bool isOpenMode() const { return m_openMode; }
    [[nodiscard]] bool isCollectMode() const { return m_collectMode; }
    void collectTouchEvent(engine::Widget& sender, engine::TouchPhase phase);
    void openTouchEvent(engine::Widget& sender, engine::TouchPhase phase);

    // Fades the face (cards shown in dialogs) and hides its shadow.
    void setPokerOpacity(unsigned char opacity);

    // -- effects --------------------------------------------------------------------------
    // Each plays one movement of the effect animation once (nothing for a wild card); the
    // flips change the face-up flag and do nothing when the card already shows that side.
    void startArmature();                // flight in at the deal, speed 0.7
    void openCardArmature();             // a layout card turns up, speed kept
    void poolPokerOpenArma();            // a stock card turns up, speed 1.5
    void closeCardArmature(float speed); // turns face down again (undo)
    void missCardArmature();             // "you could have played me", speed 1.3
    void errorCardArmature();            // "not playable", speed kept
    void overArmature();                 // tilt and scatter at the end, speed 0.8

    // Movement handler of the effect animation: when a movement completes, the effect hides
    // and the side the flag names shows.
    void AnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                      const std::string& movement);

    // The parts, for the scene and for tests (non-owning; owned by this card).
    [[nodiscard]] engine::Widget* front() const { return m_front; }
    [[nodiscard]] engine::Widget* back() const { return m_back; }
    [[nodiscard]] engine::Armature* effectAnimation() const { return m_effect; }

    static constexpr const char* kEffectArmature = "shibaipaisanfei3";
    static constexpr const char* kEffectFile = "animal/shibaipaisanfei3/shibaipaisanfei3.csb";
    static constexpr const char* kWildGlowArmature = "pai_wannengpai_coco";
    static constexpr const char* kWildGlowFile =
        "animal/pai_wannengpai_coco/pai_wannengpai_coco.csb";

protected:
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&... args);
    Poker() = default;
    ~Poker() override = default;

private:
    // A wild front built by a change of face carries the looping glow; a card created wild
    // gets its animations from whoever places it.
    bool buildFront(bool wildGlow);
    bool buildNormalFront();
    bool buildWildFront(bool glow);
    void loadEffectBones();
    void playEffect(const char* movement, std::optional<float> speed, bool ownLoop = false);
    void showSide();
    void applyTouchModes();

    Face m_face = Ace;
    Suit m_suit = Suit1;
    bool m_faceUp = false;
    int m_id = 0;
    std::vector<int> m_covers;
    engine::Vec2 m_layoutPosition;
    bool m_openMode = false;
    bool m_collectMode = false;
    engine::Widget* m_front = nullptr;    // non-owning: a child of this card
    engine::Widget* m_back = nullptr;     // non-owning: a child of this card
    engine::Armature* m_effect = nullptr; // non-owning: a child of this card
};
