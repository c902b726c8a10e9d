#pragma once

#include "engine/base/Object.h"

namespace engine {

class Node;

// Something that changes a node over time: the base of every action.
//
// Life of an action: it is created unstarted; `start(target)` binds it to a node (the
// action manager does this when the node runs it, a sequence when its turn comes); `step`
// advances it by the time of one frame until `isDone()`; `stop()` unbinds it. A stopped
// action can be started again (repeats restart their inner action this way).
//
// The target is held weakly: a node stops its actions when it is cleaned up or destroyed,
// so `target()` is never left dangling. It is nullptr whenever the action is not running,
// which is also how code stepping an action notices that a step stopped it.
//
// Time is conserved: a step that finishes the action returns the part of dt it did not
// need, and a sequence hands that remainder to its next action within the same frame.
class Action : public Object {
public:
    // The tag of an action that has none.
    static constexpr int kNoTag = -1;

    [[nodiscard]] int tag() const { return m_tag; }
    // Tags let a node find or stop an action later (`Node::stopActionsByTag`).
    void setTag(int tag) { m_tag = tag; }

    // The node this action runs on, or nullptr when it is not running. Non-owning.
    [[nodiscard]] Node* target() const { return m_target; }
    [[nodiscard]] bool isRunning() const { return m_target != nullptr; }
    // How often the action has been started. Code that steps an action compares it before
    // and after a step to notice a stop and restart from inside the step.
    [[nodiscard]] unsigned startCount() const { return m_starts; }

    // Binds the action to `target` and resets its progress. Overrides call this first.
    virtual void start(Node* target);
    // Advances by dt seconds (negative counts as 0). Returns the part of dt left over when
    // the action finished within this step, else 0. A step may stop the action itself
    // (a call-back that removes its node does): callers check `isRunning()` afterwards.
    virtual float step(float dt) = 0;
    // True once the action has reached its end; never true for endless actions.
    [[nodiscard]] virtual bool isDone() const = 0;
    // Ends the action where it is and unbinds it. Safe to call twice. Overrides call this
    // last (it clears the target).
    virtual void stop();

    // A new, unstarted, autoreleased copy with the same settings and tag.
    [[nodiscard]] virtual Action* clone() const = 0;

protected:
    Action() = default;
    ~Action() override = default;

    // For composites after stepping a part: false when that step stopped this action, or
    // stopped and restarted it (`starts` is startCount() from before the step).
    [[nodiscard]] bool stillRunning(unsigned starts) const {
        return m_target != nullptr && m_starts == starts;
    }

    // For composites between two parts: false when the part that ended took the node out of
    // the running tree (removal without cleanup) or paused it. The rest then waits, like
    // every action of such a node, until the node runs again.
    [[nodiscard]] bool targetIsLive() const;

    // Copies what every action shares (the tag) into a clone.
    void copyBaseSettingsTo(Action& copy) const { copy.m_tag = m_tag; }

private:
    Node* m_target = nullptr;
    int m_tag = kNoTag;
    unsigned m_starts = 0;
};

} // namespace engine
