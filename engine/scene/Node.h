#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Action;
class Canvas;
class Scene;

// A node of the scene graph.
//
// Ownership: a parent retains its children; removing a child releases it. Actions and
// schedules refer to their node weakly and are removed with it (see `cleanup()`).
//
// Geometry: positions are in the parent's space, in design units, y up. The anchor point
// is a fraction of the content size ((0.5, 0.5) is the centre) and is the point that sits
// at `position()` and about which the node scales and rotates. Rotation is in degrees,
// positive turning clockwise on screen. `positionZ()` is the depth coordinate: 0 lies on
// the screen plane, positive values come towards the viewer (drawn larger by the renderer's
// perspective); it does not change hit testing or draw order.
//
// Order: children are kept sorted by local z-order; equal z-orders keep their order of
// arrival (a child whose z-order changes arrives anew, after its new equals). Children with
// negative z are drawn before their parent, the others after it.
//
// Lifecycle (one order, everywhere):
//   entering a running scene: onEnter() on the parent first, then on each child;
//   the scene's entry transition ends: onEntryTransitionFinished(), parent first;
//   a scene's exit transition starts: onExitTransitionStarted(), parent first;
//   leaving: onExit() on the children first, then on the parent.
// The tree walks the hooks itself: a hook concerns only its own node, and when it runs
// the order above holds whatever the override does (a parent's onExit runs after all its
// descendants have exited). isRunning() is already true inside onEnter and already false
// inside onExit. A node's actions and schedules run only while it is running and not
// paused. Overrides should still call the base version.
//
// A child added to a running parent enters at once (and finishes its entry when the parent
// already has); removing a running child calls onExitTransitionStarted() and onExit().
//
// Changing the tree from a callback (a touch handler, an action, a schedule, a lifecycle
// hook) is safe: the walks work on a snapshot of the children that keeps them alive.
// Drawing (visit/draw) must not change the tree.
class Node : public Object {
public:
    static Node* create();
    virtual bool init();

    // -- identity -------------------------------------------------------------------
    [[nodiscard]] const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // -- tree -----------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, std::string name);
    // cleanup stops the child's actions and schedules (and its descendants').
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);

    [[nodiscard]] Node* parent() const { return m_parent; }
    // Sorted by local z-order, then order of arrival.
    [[nodiscard]] const std::vector<Node*>& children() const;
    [[nodiscard]] std::size_t childCount() const { return m_children.size(); }
    // First direct child with the name or tag, or nullptr.
    [[nodiscard]] Node* childByName(std::string_view name) const;
    [[nodiscard]] Node* childByTag(int tag) const;
    // First node with the name in a depth-first walk below this one (children in order).
    [[nodiscard]] Node* findDescendant(std::string_view name) const;
    // The scene this node belongs to, or nullptr when it is not in one.
    [[nodiscard]] Scene* scene() const;

    [[nodiscard]] int localZOrder() const { return m_localZOrder; }
    void setLocalZOrder(int z);

    // -- geometry -------------------------------------------------------------------
    [[nodiscard]] Vec2 position() const { return m_position; }
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    [[nodiscard]] float positionZ() const { return m_positionZ; }
    void setPositionZ(float z) { m_positionZ = z; }
    [[nodiscard]] Vec2 anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(Vec2 anchor);
    [[nodiscard]] Size contentSize() const { return m_contentSize; }
    virtual void setContentSize(Size size);
    [[nodiscard]] float scaleX() const { return m_scaleX; }
    [[nodiscard]] float scaleY() const { return m_scaleY; }
    // The x scale, for nodes scaled evenly.
    [[nodiscard]] float scale() const { return m_scaleX; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    [[nodiscard]] float rotation() const { return m_rotation; }
    void setRotation(float degrees);

    // Transform from this node's space (origin at its lower-left corner) to its parent's.
    [[nodiscard]] AffineTransform nodeToParentTransform() const;
    // To the space of the root of its tree (the scene): "world" space.
    [[nodiscard]] AffineTransform nodeToWorldTransform() const;
    [[nodiscard]] AffineTransform worldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    // Window points are in pixels of the frame, origin at the top-left, y down.
    [[nodiscard]] Vec2 convertToWindowSpace(Vec2 nodePoint) const;
    [[nodiscard]] Vec2 convertWindowToNodeSpace(Vec2 windowPoint) const;
    // The content rectangle in the parent's space, and in world space.
    [[nodiscard]] Rect boundingBox() const;
    [[nodiscard]] Rect worldBoundingBox() const;

    // -- appearance -----------------------------------------------------------------
    [[nodiscard]] bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    // True when this node and every ancestor is visible.
    [[nodiscard]] bool isVisibleInTree() const;
    // 0 to 255. With cascading on (the default) the displayed opacity is this node's
    // opacity times its parent's displayed opacity, / 255.
    [[nodiscard]] unsigned char opacity() const { return m_opacity; }
    virtual void setOpacity(unsigned char opacity) { m_opacity = opacity; }
    [[nodiscard]] unsigned char displayedOpacity() const;
    [[nodiscard]] bool cascadesOpacity() const { return m_cascadeOpacity; }
    void setCascadesOpacity(bool cascade) { m_cascadeOpacity = cascade; }
    // Tint multiplied into pictures and text; cascades to children like opacity.
    [[nodiscard]] Color3 color() const { return m_color; }
    virtual void setColor(Color3 color) { m_color = color; }
    [[nodiscard]] Color3 displayedColor() const;

    // -- actions (run by the director's action manager) --------------------------------
    // Starts the action on this node; returns it. The manager retains it until it ends.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionsByTag(int tag);
    [[nodiscard]] Action* actionByTag(int tag) const;
    [[nodiscard]] std::size_t runningActionCount() const;

    // -- scheduling (run by the director's scheduler) ----------------------------------
    // Calls update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls callback(dt) every `interval` seconds (0: every frame), after `delay`,
    // `repeats` times in all (kRepeatForever: until unscheduled). A key names the
    // schedule; scheduling a key again replaces it.
    static constexpr unsigned kRepeatForever = ~0u;
    void schedule(std::function<void(float)> callback, std::string key, float interval = 0,
                  unsigned repeats = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, float delay, std::string key);
    void unschedule(std::string_view key);
    [[nodiscard]] bool isScheduled(std::string_view key) const;
    void unscheduleAll();

    // Pauses or resumes this node's actions, schedules and touch listeners.
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return m_paused; }

    // -- lifecycle ---------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEntryTransitionFinished();
    virtual void onExitTransitionStarted();
    virtual void onExit();
    // Stops this node's and its descendants' actions and schedules, and removes their
    // touch and key listeners.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return m_running; }
    // True between the end of the entry transition and the start of the exit.
    [[nodiscard]] bool hasFinishedEntry() const { return m_entryFinished; }

    // -- drawing (called by the renderer only) -----------------------------------------
    // Draws this node and its children: children with z < 0, then draw(), then the rest.
    // Invisible nodes draw nothing. `parentToWorld` maps the parent's space to world.
    // A depth z != 0 scales the node and its subtree about its world position by
    // eye / (eye - z), with the eye at design height / 1.1566 above the screen (a 60°
    // field of view); a node at or behind the eye is not drawn.
    virtual void visit(Canvas& canvas, const AffineTransform& parentToWorld) const;
    // Draws this node's own content; `nodeToWorld` maps its content rectangle.
    virtual void draw(Canvas& canvas, const AffineTransform& nodeToWorld) const;

    // -- copying -----------------------------------------------------------------------
    // A new, autoreleased deep copy of this node and its children (properties only; no
    // actions, schedules or listeners). Subclasses override `cloneSelf`, which creates the
    // copy, calls copyNodePropertiesFrom and copies their own properties.
    [[nodiscard]] Node* clone() const;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    Node();
    ~Node() override;

    // A new autoreleased node of the same kind with this node's own properties.
    [[nodiscard]] virtual Node* cloneSelf() const;
    // Copies the base properties of `other` into this node.
    void copyNodePropertiesFrom(const Node& other);
    // Called after a child was added or removed, or re-ordered.
    virtual void onChildrenChanged() {}

    // For a node that keeps another node outside its children (a clipping node's stencil):
    // walk `attached` and its tree through the lifecycle as a child would be, from the
    // matching hook of the holder (enter from onEnter, exit from onExit, ...).
    static void enterAttached(Node& attached) { attached.enterTree(); }
    static void finishEntryAttached(Node& attached) { attached.finishEntryTree(); }
    static void startExitAttached(Node& attached) { attached.startExitTree(); }
    static void exitAttached(Node& attached) { attached.exitTree(); }

private:
    void insertChild(Node* child, int localZOrder);
    void sortChildrenIfNeeded() const;
    void detachChild(Node* child, bool cleanup);
    // The lifecycle walks (see the order above); the director starts them on scenes.
    friend class Director;
    void enterTree();
    void finishEntryTree();
    void startExitTree();
    void exitTree();
    // Removes this node's own actions, schedules and listeners (not its children's).
    void cleanupSelf();
    [[nodiscard]] std::vector<Ref<Node>> childrenSnapshot() const;

    std::string m_name;
    int m_tag = 0;
    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children; // retained
    mutable bool m_childrenDirty = false;
    int m_localZOrder = 0;
    unsigned m_orderOfArrival = 0;

    Vec2 m_position;
    float m_positionZ = 0;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;

    bool m_visible = true;
    unsigned char m_opacity = 255;
    bool m_cascadeOpacity = true;
    Color3 m_color;

    bool m_running = false;
    bool m_paused = false;
    bool m_entryFinished = false;
};

} // namespace engine
