#pragma once

#include <cstddef>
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
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts `action` on `target`; a paused target's actions wait until it is resumed.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAll();

    [[nodiscard]] Action* actionByTag(int tag, const Node* target) const;
    [[nodiscard]] std::size_t runningActionCount(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every running action of every unpaused target by dt seconds.
    void update(float dt);

private:
    struct Entry;
    std::vector<Entry> m_entries;
    // Implementation detail of the actions module; see ActionManager.cpp.
};

} // namespace engine
