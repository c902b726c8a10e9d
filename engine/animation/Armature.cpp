/*
 * Builds a tree of Bone nodes from shared armature data and drives it frame by frame. Creation by
 * name looks the data up in the AnimationLibrary, so the defining file has to be registered first;
 * a clone skips that lookup and reuses the data pointer. Entering a scene schedules the update,
 * which hands the elapsed time to ArmatureAnimation, and cleanup cancels the movement.
 */
#include "engine/animation/Armature.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/base/Log.h"

#include <string>

namespace engine {

Armature* Armature::create(std::string_view armatureName) {
    return createAutoreleased<Armature>(armatureName);
}

// The animation just stores the reference here; m_data is still null until init, so nothing may
// call data() before then.
Armature::Armature() : m_animation(*this) {}

Armature::~Armature() = default;

bool Armature::init(std::string_view armatureName) {
    std::shared_ptr<const ArmatureData> data = AnimationLibrary::instance().armature(armatureName);
    if (data == nullptr) {
        logError("Armature", "no armature \"" + std::string(armatureName) +
                                 "\" (register the animation file that defines it first)");
        return false;
    }
    return init(std::move(data));
}

bool Armature::init(std::shared_ptr<const ArmatureData> data) {
    if (!Node::init()) {
        return false;
    }
    m_data = std::move(data);
    setName(m_data->name);
    for (const BoneData& boneData : m_data->bones) {
        Bone* bone = Bone::create(boneData);
        if (bone == nullptr) {
            return false;
        }
        // The reader guarantees that a parent comes before its children.
        Node* parentNode =
            boneData.parent.empty() ? static_cast<Node*>(this) : this->bone(boneData.parent);
        parentNode->addChild(bone, boneData.zOrder);
        // Appended in the data's order, because ArmatureAnimation::applyPose pairs bones,
        // timelines and default poses by index. It also lets a later child find this bone as its
        // parent.
        m_bones.emplace_back(bone);
    }
    return true;
}

Node* Armature::cloneSelf() const {
    Armature* copy = createAutoreleased<Armature>(m_data);
    if (copy != nullptr) {
        copy->copyNodePropertiesFrom(*this);
        copy->m_animation.setSpeedScale(m_animation.speedScale());
    }
    return copy;
}

Bone* Armature::bone(std::string_view boneName) const {
    for (const Ref<Bone>& bone : m_bones) {
        if (bone->name() == boneName) {
            return bone.get();
        }
    }
    return nullptr;
}

void Armature::onEnter() {
    Node::onEnter();
    // Here rather than in init: a clean-up removes the schedule, and the armature may be
    // added to a scene again.
    scheduleUpdate();
}

void Armature::cleanup() {
    // Cancelling changes the play's generation, so if an event handler caused this clean-up, the
    // advance still on the stack stops delivering events.
    m_animation.cancel();
    Node::cleanup();
}

void Armature::update(float dt) {
    Node::update(dt);
    m_animation.advance(dt);
}

} // namespace engine
