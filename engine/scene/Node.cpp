/*
 * Keeps a tree of retained children and walks it for lifecycle hooks, drawing, lookup and copying.
 * Adding a child links it first and then, under a running parent, enters it at once; removing one
 * runs its exit hooks while it is still linked, then unlinks and releases it. The running and
 * paused flags decide whether actions and schedules, which live in the director's managers,
 * advance. Hooks may change the tree, so lifecycle walks go over retained snapshots and check each
 * child's state again before touching it. Transforms are computed from the stored properties on
 * each request, so no cached matrix can go stale.
 */
#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr std::string_view kTag = "Node";

// Arrival numbers are global so that a re-ordered child goes after its new equals.
unsigned nextArrival() {
    static unsigned counter = 0;
    return ++counter;
}

unsigned char multiply(unsigned char a, unsigned char b) {
    // Adding 127 before the division rounds to the nearest value, and 255 leaves the other factor
    // unchanged. For 128 and 128: (16384 + 127) / 255 gives 64.
    return static_cast<unsigned char>((unsigned{a} * unsigned{b} + 127) / 255);
}

// The eye sits this far above the screen plane, in design units (a 60° field of view).
float eyeDistance() {
    return Director::instance().designSize().height / 1.1566f;
}

} // namespace

Node::Node() = default;

// A child can outlive this node when something else retains it, so its parent pointer is cleared
// before the release. Only this node's own manager entries are removed here; a surviving child
// keeps its own.
Node::~Node() {
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    cleanupSelf();
}

Node* Node::create() {
    return createAutoreleased<Node>();
}

bool Node::init() {
    return true;
}

// -- tree ------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // A null child still goes on to the main overload, which logs it; the 0 merely avoids reading
    // its z-order.
    addChild(child, child != nullptr ? child->localZOrder() : 0);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child != nullptr) {
        // The tag is set before the checks in the main overload, so a child that is refused for
        // having a parent keeps the new tag. The name overload behaves the same way.
        child->setTag(tag);
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, std::string name) {
    if (child != nullptr) {
        child->setName(std::move(name));
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        logError(kTag, "addChild: the child is null");
        return;
    }
    if (child->m_parent != nullptr) {
        logError(kTag, "addChild: '" + child->name() +
                           "' already has a parent; remove it from there first");
        return;
    }
    // The walk starts at this node, so adding a node to itself is refused too. A cycle would make
    // the parents retain each other and leave every walk up the parent chain without an end.
    for (const Node* n = this; n != nullptr; n = n->m_parent) {
        if (n == child) {
            logError(kTag, "addChild: '" + child->name() + "' would become its own ancestor");
            return;
        }
    }
    child->retain();
    child->m_parent = this;
    insertChild(child, localZOrder);
    onChildrenChanged();
    // onEnter may remove the child again, hence the extra reference and the second look at its
    // parent and running state. If this parent has not finished its entry, the child waits for
    // finishEntryTree to reach it.
    if (m_running) {
        Ref<Node> keep(child);
        child->enterTree();
        if (m_entryFinished && child->m_parent == this && child->m_running) {
            child->finishEntryTree();
        }
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    // The z-order is written directly because setLocalZOrder would notify the parent, and addChild
    // does that itself. Sorting waits for the next children() call, so adding many children costs
    // one sort.
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = nextArrival();
    m_children.push_back(child);
    m_childrenDirty = true;
}

void Node::sortChildrenIfNeeded() const {
    if (!m_childrenDirty) {
        return;
    }
    // Children with (z, arrival) of (0, 1), (0, 2) and (-1, 3) end up in the order 3, 1, 2.
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) {
            return a->m_localZOrder < b->m_localZOrder;
        }
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

const std::vector<Node*>& Node::children() const {
    sortChildrenIfNeeded();
    return m_children;
}

// children() returns the live vector, which a hook can reorder or shrink during a loop. The copy
// holds a reference to each child, so walks that call hooks use it instead.
std::vector<Ref<Node>> Node::childrenSnapshot() const {
    const std::vector<Node*>& sorted = children();
    return {sorted.begin(), sorted.end()};
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->m_parent != this) {
        return;
    }
    detachChild(child, cleanup);
    onChildrenChanged();
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keeps the child alive through its exit hooks and the release below. It exits while still
    // linked, so its hooks can still reach parent() and scene().
    Ref<Node> keep(child);
    if (child->m_running) {
        child->startExitTree();
        child->exitTree();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The exit hooks may have removed the child already.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end() && child->m_parent == this) {
        m_children.erase(it);
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(childByTag(tag), cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    removeChild(childByName(name), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    if (m_children.empty()) {
        return;
    }
    // The parent check skips children that an earlier child's exit hook has already removed or
    // moved. Children added by such hooks are not in the snapshot and stay. onChildrenChanged runs
    // once, after the whole loop.
    for (const Ref<Node>& child : childrenSnapshot()) {
        if (child->m_parent == this) {
            detachChild(child.get(), cleanup);
        }
    }
    onChildrenChanged();
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent != nullptr) {
        m_parent->removeChild(this, cleanup);
    }
}

Node* Node::childByName(std::string_view name) const {
    for (Node* child : children()) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::childByTag(int tag) const {
    for (Node* child : children()) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

// A match deep below the first child wins over a direct match on the second, since each subtree is
// searched before the next sibling.
Node* Node::findDescendant(std::string_view name) const {
    for (Node* child : children()) {
        if (child->m_name == name) {
            return child;
        }
        if (Node* found = child->findDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

Scene* Node::scene() const {
    const Node* root = this;
    while (root->m_parent != nullptr) {
        root = root->m_parent;
    }
    // The root may be a plain node, for instance in a subtree not yet added to a scene; the cast
    // then gives nullptr.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder) {
        return;
    }
    m_localZOrder = z;
    // Without a parent the arrival number can wait, because insertChild assigns a fresh one. With
    // a parent, setting the same z-order returned above, so the node keeps its place among its
    // equals.
    if (m_parent != nullptr) {
        m_orderOfArrival = nextArrival();
        m_parent->m_childrenDirty = true;
        m_parent->onChildrenChanged();
    }
}

// -- geometry ----------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    m_position = position;
}
void Node::setAnchorPoint(Vec2 anchor) {
    m_anchorPoint = anchor;
}
void Node::setContentSize(Size size) {
    m_contentSize = size;
}
void Node::setScale(float scale) {
    setScale(scale, scale);
}
void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}
void Node::setScaleX(float scaleX) {
    m_scaleX = scaleX;
}
void Node::setScaleY(float scaleY) {
    m_scaleY = scaleY;
}
void Node::setRotation(float degrees) {
    m_rotation = degrees;
}

AffineTransform Node::nodeToParentTransform() const {
    // Clockwise on screen with y up is a negative mathematical angle.
    float radians = m_rotation * std::numbers::pi_v<float> / 180.0f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    AffineTransform t;
    // The columns (a, b) and (c, d) are the images of the node's x and y axes. At 90 degrees and
    // scale 1, (1, 0) maps to (0, -1): right turns to down, which is clockwise.
    t.a = cosine * m_scaleX;
    t.b = -sine * m_scaleX;
    t.c = sine * m_scaleY;
    t.d = cosine * m_scaleY;
    float ax = m_anchorPoint.x * m_contentSize.width;
    float ay = m_anchorPoint.y * m_contentSize.height;
    // The translation is chosen so that the anchor lands exactly on the position. With size 100 x
    // 50, anchor (0.5, 0.5), position (200, 100), scale 2 and no rotation, the lower-left corner
    // goes to (200 - 100, 100 - 50) = (100, 50).
    t.tx = m_position.x - (t.a * ax + t.c * ay);
    t.ty = m_position.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p != nullptr; p = p->m_parent) {
        // Each ancestor multiplies from the left, so the node's own transform is applied first and
        // the root's last. The depth coordinate plays no part here; only visit applies it.
        t = p->nodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWindowSpace(Vec2 nodePoint) const {
    return Director::instance().designToWindow(convertToWorldSpace(nodePoint));
}

Vec2 Node::convertWindowToNodeSpace(Vec2 windowPoint) const {
    return convertToNodeSpace(Director::instance().windowToDesign(windowPoint));
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect{Vec2{}, m_contentSize});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().apply(Rect{Vec2{}, m_contentSize});
}

// -- appearance --------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n != nullptr; n = n->m_parent) {
        if (!n->m_visible) {
            return false;
        }
    }
    return true;
}

unsigned char Node::displayedOpacity() const {
    // The parent's cascade flag decides, not this node's own, which governs its children. Opacity
    // 128 under a cascading root of 128 displays as 64. The same flag controls color in
    // displayedColor.
    if (m_parent == nullptr || !m_parent->m_cascadeOpacity) {
        return m_opacity;
    }
    return multiply(m_opacity, m_parent->displayedOpacity());
}

Color3 Node::displayedColor() const {
    if (m_parent == nullptr || !m_parent->m_cascadeOpacity) {
        return m_color;
    }
    Color3 parent = m_parent->displayedColor();
    return {multiply(m_color.r, parent.r), multiply(m_color.g, parent.g),
            multiply(m_color.b, parent.b)};
}

// -- actions -----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        logError(kTag, "runAction: the action is null");
        return nullptr;
    }
    // An action started before the node enters, or while it is paused, is handed over as paused;
    // enterTree or resume sets it going. The scheduling calls below pass the same condition.
    Director::instance().actionManager().addAction(action, this, !m_running || m_paused);
    return action;
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action != nullptr) {
        Director::instance().actionManager().removeAction(action);
    }
}

void Node::stopActionsByTag(int tag) {
    Director::instance().actionManager().removeActionsByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
    return Director::instance().actionManager().actionByTag(tag, this);
}

std::size_t Node::runningActionCount() const {
    return Director::instance().actionManager().runningActionCount(this);
}

// -- scheduling --------------------------------------------------------------------------

void Node::scheduleUpdate() {
    Director::instance().scheduler().scheduleUpdate(this, !m_running || m_paused);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, std::string key, float interval,
                    unsigned repeats, float delay) {
    Director::instance().scheduler().schedule(this, std::move(key), std::move(callback), interval,
                                              repeats, delay, !m_running || m_paused);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, std::string key) {
    // Interval 0 with one repeat means a single call in the first frame the delay allows.
    schedule(std::move(callback), std::move(key), 0, 1, delay);
}

void Node::unschedule(std::string_view key) {
    Director::instance().scheduler().unschedule(this, key);
}

bool Node::isScheduled(std::string_view key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}

void Node::unscheduleAll() {
    Director::instance().scheduler().unscheduleAllForTarget(this);
}

void Node::pause() {
    // The flag outlasts leaving and re-entering the tree: enterTree does not resume a paused node.
    // Children have flags of their own and carry on.
    m_paused = true;
    Director& director = Director::instance();
    director.scheduler().pauseTarget(this);
    director.actionManager().pauseTarget(this);
}

void Node::resume() {
    m_paused = false;
    // Outside a running tree only the flag is cleared, and enterTree resumes the managers later.
    // Resuming here would let actions advance on a node that has not entered.
    if (m_running) {
        Director& director = Director::instance();
        director.scheduler().resumeTarget(this);
        director.actionManager().resumeTarget(this);
    }
}

// -- lifecycle ---------------------------------------------------------------------------

void Node::onEnter() {}
void Node::onEntryTransitionFinished() {}
void Node::onExitTransitionStarted() {}
void Node::onExit() {}

void Node::enterTree() {
    Ref<Node> keep(this);
    // Set before onEnter so that actions started in the hook run and children added there enter at
    // once. The loop then passes over those children because they are already running.
    m_running = true;
    if (!m_paused) {
        Director& director = Director::instance();
        director.scheduler().resumeTarget(this);
        director.actionManager().resumeTarget(this);
    }
    onEnter();
    for (const Ref<Node>& child : childrenSnapshot()) {
        // A hook may have removed this node, or the child, or entered it already.
        if (!m_running) {
            return;
        }
        if (child->m_parent == this && !child->m_running) {
            child->enterTree();
        }
    }
}

void Node::finishEntryTree() {
    Ref<Node> keep(this);
    // Set before the hook so that a child added inside it finishes its entry straight away in
    // addChild; the check in the loop keeps it from being notified twice.
    m_entryFinished = true;
    onEntryTransitionFinished();
    for (const Ref<Node>& child : childrenSnapshot()) {
        if (child->m_parent == this && child->m_running && !child->m_entryFinished) {
            child->finishEntryTree();
        }
    }
}

// Changes no state: nodes are still running during this hook, and exitTree clears the flags
// afterwards.
void Node::startExitTree() {
    Ref<Node> keep(this);
    onExitTransitionStarted();
    for (const Ref<Node>& child : childrenSnapshot()) {
        if (child->m_parent == this && child->m_running) {
            child->startExitTree();
        }
    }
}

void Node::exitTree() {
    Ref<Node> keep(this);
    for (const Ref<Node>& child : childrenSnapshot()) {
        if (child->m_parent == this && child->m_running) {
            child->exitTree();
        }
    }
    // A child's onExit may have removed this node, which then has already exited in a nested call.
    // Returning here keeps onExit from running twice.
    if (!m_running) {
        return;
    }
    // Cleared before onExit, so whatever the hook starts is registered as paused rather than
    // running on a node that has left.
    m_running = false;
    m_entryFinished = false;
    Director& director = Director::instance();
    director.scheduler().pauseTarget(this);
    director.actionManager().pauseTarget(this);
    onExit();
}

void Node::cleanup() {
    cleanupSelf();
    for (const Ref<Node>& child : childrenSnapshot()) {
        child->cleanup();
    }
}

void Node::cleanupSelf() {
    // Nodes released after the director's destruction have no managers left to unregister from.
    if (!Director::isAlive()) {
        return;
    }
    Director& director = Director::instance();
    director.actionManager().removeAllActionsFromTarget(this);
    director.scheduler().unscheduleAllForTarget(this);
    director.touchDispatcher().removeListenersOf(this);
    director.keyDispatcher().removeListenersOf(this);
}

// -- drawing -----------------------------------------------------------------------------

void Node::visit(Canvas& canvas, const AffineTransform& parentToWorld) const {
    if (!m_visible) {
        return;
    }
    AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    if (m_positionZ != 0) {
        float eye = eyeDistance();
        if (m_positionZ >= eye) {
            return;
        }
        // With a design height of 1156.6 the eye is at 1000, so z = 200 gives 1000 / 800 = 1.25
        // and z = -1000 gives 0.5. The check above rules out a zero or negative divisor.
        float factor = eye / (eye - m_positionZ);
        Vec2 centre = parentToWorld.apply(m_position);
        // Scales about the node's position in world space: centre * factor + centre * (1 - factor)
        // is the centre again. Children receive the result as their parent transform, so the whole
        // subtree scales with it.
        AffineTransform perspective{
            factor, 0, 0, factor, centre.x * (1 - factor), centre.y * (1 - factor)};
        toWorld = perspective * toWorld;
    }
    const std::vector<Node*>& sorted = children();
    std::size_t i = 0;
    for (; i < sorted.size() && sorted[i]->m_localZOrder < 0; ++i) {
        sorted[i]->visit(canvas, toWorld);
    }
    draw(canvas, toWorld);
    // Continues at the index where the first loop stopped, which works because the list is sorted
    // by z-order. The list is the live vector, so draw must not add or remove children.
    for (; i < sorted.size(); ++i) {
        sorted[i]->visit(canvas, toWorld);
    }
}

void Node::draw(Canvas&, const AffineTransform&) const {}

// -- copying -----------------------------------------------------------------------------

Node* Node::clone() const {
    Node* copy = cloneSelf();
    if (copy == nullptr) {
        return nullptr;
    }
    // Visiting the children in sorted order gives the copies rising arrival numbers, so equal
    // z-orders keep their sequence. A child whose cloneSelf returns null is left out with its
    // subtree.
    for (const Node* child : children()) {
        if (Node* childCopy = child->clone()) {
            copy->addChild(childCopy, child->m_localZOrder);
        }
    }
    return copy;
}

// A subclass that does not override this is cloned as a plain Node.
Node* Node::cloneSelf() const {
    Node* copy = Node::create();
    if (copy != nullptr) {
        copy->copyNodePropertiesFrom(*this);
    }
    return copy;
}

void Node::copyNodePropertiesFrom(const Node& other) {
    setName(other.m_name);
    setTag(other.m_tag);
    // Written directly because a fresh copy has no parent to re-sort; clone passes the z-order to
    // addChild again for children. The virtual setters below let subclasses react to the values.
    // The running and paused states are not copied.
    m_localZOrder = other.m_localZOrder;
    setPosition(other.m_position);
    setPositionZ(other.m_positionZ);
    setAnchorPoint(other.m_anchorPoint);
    setContentSize(other.m_contentSize);
    setScale(other.m_scaleX, other.m_scaleY);
    setRotation(other.m_rotation);
    setVisible(other.m_visible);
    setOpacity(other.m_opacity);
    setCascadesOpacity(other.m_cascadeOpacity);
    setColor(other.m_color);
}

} // namespace engine
