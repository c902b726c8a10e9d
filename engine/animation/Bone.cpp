/*
 * Turns poses into node properties and manages a bone's display slots. The slots own their nodes,
 * while at most one of them is attached as a child. Changes of the shown slot, whether from a
 * pose, from the game or from replacing a slot's content, all go through showSlot, which keeps
 * m_displayIndex and m_shown in step.
 */
#include "engine/animation/Bone.h"

#include "engine/base/Log.h"
#include "engine/graphics/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace engine {

namespace {

constexpr std::string_view kTag = "Bone";

// A frame display: centred on the bone's origin. Missing frames (logged by the cache) leave
// an empty sprite, so the slot still exists and can be filled later.
Sprite* frameDisplay(std::string_view frameName) {
    Sprite* sprite = Sprite::createWithFrameName(frameName);
    if (sprite == nullptr) {
        sprite = Sprite::create();
    }
    if (sprite != nullptr) {
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(0, 0);
    }
    return sprite;
}

} // namespace

Bone* Bone::create(const BoneData& data) {
    return createAutoreleased<Bone>(data);
}

Bone::~Bone() = default;

Node* Bone::cloneSelf() const {
    return nullptr;
}

bool Bone::init(const BoneData& data) {
    if (!Node::init()) {
        return false;
    }
    setName(data.name);
    setLocalZOrder(data.zOrder);
    for (const std::string& frameName : data.displays) {
        m_displays.emplace_back(frameDisplay(frameName));
    }
    // Comes after the slots are filled, because applyPose checks the display index against their
    // count.
    applyPose(data.defaultPose);
    return true;
}

bool Bone::setDisplayFrame(std::string_view frameName, int index) {
    // An index equal to the count is allowed and appends: with two slots, 0 and 1 replace and 2
    // adds a third.
    if (index < 0 || index > displayCount()) {
        logError(kTag, "bone \"" + name() + "\": no display slot " + std::to_string(index));
        return false;
    }
    Sprite* sprite = Sprite::createWithFrameName(frameName);
    // Unlike at creation, an unknown frame puts no empty sprite in its place; the slot keeps what
    // it held.
    if (sprite == nullptr) {
        return false;
    }
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(0, 0);
    return placeInSlot(sprite, index);
}

bool Bone::setDisplayNode(Node* node, int index) {
    if (node == nullptr || node->parent() != nullptr) {
        logError(kTag, "bone \"" + name() + "\": a display node must exist and have no parent");
        return false;
    }
    if (index < 0 || index > displayCount()) {
        logError(kTag, "bone \"" + name() + "\": no display slot " + std::to_string(index));
        return false;
    }
    return placeInSlot(node, index);
}

bool Bone::placeInSlot(Node* node, int index) {
    // Must be read before showSlot(-1) changes m_displayIndex. The old node is detached while its
    // slot still holds it, because m_shown is a plain pointer and must not outlast the slot's
    // reference. An appended slot is not the shown one, so adding leaves the picture alone.
    bool shown = index == m_displayIndex;
    if (shown) {
        showSlot(-1);
    }
    if (index == displayCount()) {
        m_displays.emplace_back(node);
    } else {
        m_displays[static_cast<std::size_t>(index)] = node;
    }
    if (shown) {
        showSlot(index);
    }
    return true;
}

void Bone::changeDisplayIndex(int index) {
    if (index < -1 || index >= displayCount()) {
        logError(kTag, "bone \"" + name() + "\": no display slot " + std::to_string(index));
        return;
    }
    showSlot(index);
}

void Bone::showSlot(int index) {
    Node* next = display(index);
    // Stored before the early return, so the index follows the request even when both slots give
    // the same node or none.
    m_displayIndex = index;
    if (next == m_shown) {
        return;
    }
    if (m_shown != nullptr) {
        // Removed without clean-up, since the node stays in its slot and may be shown again.
        removeChild(m_shown, false);
    }
    m_shown = next;
    if (m_shown != nullptr) {
        // Under every child bone, whatever their z-orders.
        addChild(m_shown, std::numeric_limits<int>::min());
    }
}

Node* Bone::display(int index) const {
    if (index < 0 || index >= displayCount()) {
        return nullptr;
    }
    return m_displays[static_cast<std::size_t>(index)].get();
}

void Bone::applyPose(const BonePose& pose) {
    // Kept as given, before rounding and clamping, because the next play blends from it.
    m_pose = pose;
    setPosition(pose.position);
    setScale(pose.scaleX, pose.scaleY);
    setRotation(pose.rotation);
    // Clamped before the cast so that it cannot wrap: 300 becomes 255, and 127.6 rounds to 128.
    setOpacity(static_cast<unsigned char>(std::lround(std::clamp(pose.opacity, 0.0f, 255.0f))));
    if (pose.displayIndex != m_displayIndex) {
        // A pose may name a slot the bone lacks; index 2 with two slots shows nothing. A slot
        // chosen through changeDisplayIndex lasts until a pose with a different index is applied.
        showSlot(pose.displayIndex < displayCount() ? pose.displayIndex : -1);
    }
}

} // namespace engine
