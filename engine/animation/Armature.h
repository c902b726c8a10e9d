#pragma once

#include "engine/animation/AnimationData.h"
#include "engine/animation/ArmatureAnimation.h"
#include "engine/animation/Bone.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// A skeletal animation on screen: a node built from an armature of the AnimationLibrary,
// holding its bones as child nodes and playing its movements (see ArmatureAnimation).
//
// Geometry: the armature's origin is the point the file's coordinates start from; its
// content size is zero, so its position is that origin. Bones without a parent are its
// children, the others hang below their parent bone, each ordered by its z-order.
//
// Until a movement plays, the bones show their default pose. The node is named after the
// armature; the game may rename it.
//
// Copying: Node::clone() copies the tree as it stands, so the copy of an armature is a still
// picture in plain nodes; create another armature by name for a second animated one.
//
// Time: the armature advances its animation in its per-frame update, so movements run only
// while the node is in a running scene and not paused, on the director's clock. Cleaning
// the node up (removing it with cleanup) ends the movement without further events.
class Armature : public Node {
public:
    // nullptr (logged) when no registered file defines the armature.
    static Armature* create(std::string_view armatureName);
    using Node::init;
    bool init(std::string_view armatureName);

    [[nodiscard]] const ArmatureData& data() const { return *m_data; }
    // The bone of that name, or nullptr.
    [[nodiscard]] Bone* bone(std::string_view boneName) const;
    // In the file's order.
    [[nodiscard]] const std::vector<Ref<Bone>>& bones() const { return m_bones; }

    [[nodiscard]] ArmatureAnimation& animation() { return m_animation; }
    [[nodiscard]] const ArmatureAnimation& animation() const { return m_animation; }

    void onEnter() override;
    void cleanup() override;
    void update(float dt) override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    Armature();
    ~Armature() override;

    // A clone is the same armature in its default pose with the same speed scale, no
    // movement playing and no handler; its bones come from the armature's data, so what
    // was put on the original's bones is not copied. Other children are cloned as usual.
    [[nodiscard]] Node* cloneSelf() const override;

private:
    bool init(std::shared_ptr<const ArmatureData> data);

    std::shared_ptr<const ArmatureData> m_data;
    std::vector<Ref<Bone>> m_bones;
    ArmatureAnimation m_animation;
};

} // namespace engine
