#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs every action of every node, once per frame, before the per-frame updates.
//
// The manager retains a running action until it is done or removed; it refers to the
// target node weakly (a node removes its actions when it is cleaned up or destroyed).
// Actions may start, stop and remove actions or nodes from inside their own steps:
// removals take effect at once, actions added during an update first step in the next.
//
// Every action that leaves the manager, by finishing or by being removed, is stopped
// (`Action::stop`), so actions that restore their node on stop always do. Actions of one
// target step in the order they were added. While an action steps, it and its node are
// kept alive, so a call-back may remove its own node (even without cleanup).
class ActionManager {
public:
    ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts `action` on `target` at once (a move captures its start point now); it first
    // steps in the next update. A paused target's actions wait until it is resumed.
    // Refused with a log line: null arguments, and an action that is already running
    // (here or inside a composite): clone it to run it twice.
    void addAction(Action* action, Node* target, bool paused);
    // Stops and removes the action; nothing happens if it is not running here. Queries and
    // removals for one target cost time in its own actions, not in all of them.
    void removeAction(Action* action);
    // Every action of `target` with the tag (Action::kNoTag is refused with a log line).
    void removeActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAll();

    // The first running action of `target` with the tag, or nullptr.
    [[nodiscard]] Action* actionByTag(int tag, const Node* target) const;
    // Running actions of `target`, paused ones included.
    [[nodiscard]] std::size_t runningActionCount(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every running action of every unpaused target by dt seconds (negative counts
    // as 0), then stops and releases those that are done.
    void update(float dt);

private:
    struct Entry;

    // Positions in m_entries of the target's live entries, in the order they were added.
    [[nodiscard]] const std::vector<std::size_t>* entriesOf(const Node* target) const;
    // Removes the target's entries that the predicate selects.
    template <class Predicate> void removeFromTarget(Node* target, Predicate select);
    // Removes every entry the predicate selects, walking all of them.
    template <class Predicate> void removeWhere(Predicate select);
    void removeAt(std::size_t index);
    void compactIfIdle();
    void setPaused(const Node* target, bool paused);

    // Every action in the order it was added, with holes where actions were removed.
    std::vector<Entry> m_entries;
    std::unordered_map<const Node*, std::vector<std::size_t>> m_byTarget;
    std::size_t m_holes = 0;
    // Walks of m_entries in progress (update, removals); entries move only at 0.
    int m_walks = 0;
    bool m_updating = false;
};

} // namespace engine
