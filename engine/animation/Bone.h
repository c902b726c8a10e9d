#pragma once

#include "engine/animation/AnimationData.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <string_view>
#include <vector>

namespace engine {

// One bone of an armature: a node (named after the bone) whose transform and opacity follow
// the playing movement, holding its child bones and the display it shows.
//
// Displays: a bone has a list of display slots (the sprite frames the file names, in
// order); at most one is shown, as a child node of the bone. A slot holds a Sprite centred
// on the bone's origin, or any node the game puts there. Movements pick the shown slot by
// index (-1 shows none); what a slot holds stays when movements change, so a frame the game
// puts on a bone ("face" showing this card's rank) shows in every movement that shows that
// slot.
//
// Drawing order: child bones by their z-orders, all above the bone's own display.
//
// The bone's content size is zero: its position is the point the display is centred on and
// about which it and its child bones scale and rotate.
class Bone : public Node {
public:
    static Bone* create(const BoneData& data);
    using Node::init;
    bool init(const BoneData& data);

    // Puts the sprite frame into slot `index` (0 to displayCount(); displayCount() adds a
    // slot). Returns false and changes nothing when the frame is unknown or the index is out
    // of range (both logged).
    bool setDisplayFrame(std::string_view frameName, int index = 0);
    // Puts `node` (retained) into slot `index`, as above; the node keeps its own position
    // and anchor in the bone's space. A node that already has a parent is refused (logged).
    bool setDisplayNode(Node* node, int index = 0);
    // Shows slot `index`, or nothing for -1; an index past the slots is logged and ignored.
    void changeDisplayIndex(int index);

    [[nodiscard]] int displayIndex() const { return m_displayIndex; }
    [[nodiscard]] int displayCount() const { return static_cast<int>(m_displays.size()); }
    // The node in a slot, or nullptr for an index out of range.
    [[nodiscard]] Node* display(int index) const;
    // The shown display, or nullptr.
    [[nodiscard]] Node* shownDisplay() const { return display(m_displayIndex); }

    // The pose last applied (the default pose until a movement drives the bone).
    [[nodiscard]] const BonePose& pose() const { return m_pose; }
    // Sets transform, opacity and shown display; called by the armature's animation.
    void applyPose(const BonePose& pose);

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    Bone() = default;
    ~Bone() override;

    // Nothing: the clone of an armature builds its own bones from its data.
    [[nodiscard]] Node* cloneSelf() const override;

private:
    bool placeInSlot(Node* node, int index);
    void showSlot(int index);

    std::vector<Ref<Node>> m_displays;
    int m_displayIndex = -1;
    Node* m_shown = nullptr; // non-owning: the slot node currently added as a child
    BonePose m_pose;
};

} // namespace engine
