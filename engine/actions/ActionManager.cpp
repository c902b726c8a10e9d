#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {
constexpr const char* kTag = "ActionManager";
// Holes are compacted away only once they are this many and outnumber the live entries,
// so removing many nodes one by one costs amortised constant time each.
constexpr std::size_t kHolesBeforeCompacting = 64;
} // namespace

// Removal is two-phase: an entry's action is released and stopped at once (it never steps
// again), but the emptied entry stays in place as a hole until no walk of the list is in
// progress and holes are many. Stopping runs code (custom actions, nodes destroyed by the
// release) that may add or remove actions while an update or another removal is walking
// the list by index; the per-target index lists stay valid because entries never move
// during a walk.
struct ActionManager::Entry {
    Ref<Action> action;
    Node* target = nullptr; // non-owning: the node removes its actions before it dies
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAll();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        logError(kTag, "addAction: the action and its target must not be null");
        return;
    }
    if (action->isRunning()) {
        logError(kTag, "addAction: this action is already running; run a clone() instead");
        return;
    }
    m_byTarget[target].push_back(m_entries.size());
    m_entries.push_back(Entry{Ref<Action>(action), target, paused});
    action->start(target);
}

const std::vector<std::size_t>* ActionManager::entriesOf(const Node* target) const {
    auto found = m_byTarget.find(target);
    return found == m_byTarget.end() ? nullptr : &found->second;
}

void ActionManager::removeAt(std::size_t index) {
    Entry& entry = m_entries[index];
    auto found = m_byTarget.find(entry.target);
    std::erase(found->second, index);
    if (found->second.empty()) {
        m_byTarget.erase(found);
    }
    Ref<Action> action = std::move(entry.action);
    entry.target = nullptr;
    ++m_holes;
    if (action->isRunning()) {
        action->stop();
    }
}

void ActionManager::compactIfIdle() {
    if (m_walks > 0 || m_holes < kHolesBeforeCompacting || m_holes * 2 < m_entries.size()) {
        return;
    }
    std::erase_if(m_entries, [](const Entry& entry) { return !entry.action; });
    m_holes = 0;
    m_byTarget.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_byTarget[m_entries[i].target].push_back(i);
    }
}

template <class Predicate> void ActionManager::removeFromTarget(Node* target, Predicate select) {
    const std::vector<std::size_t>* indices = entriesOf(target);
    if (indices == nullptr) {
        return;
    }
    ++m_walks;
    // A copy: removals (and what stopping runs) change the target's list.
    std::vector<std::size_t> walk = *indices;
    for (std::size_t i : walk) {
        if (m_entries[i].action && m_entries[i].target == target && select(m_entries[i])) {
            removeAt(i);
        }
    }
    --m_walks;
    compactIfIdle();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    if (action->isRunning()) {
        removeFromTarget(action->target(),
                         [action](const Entry& entry) { return entry.action == action; });
        return;
    }
    // Stopped by hand while still held here: find it the slow way.
    removeWhere([action](const Entry& entry) { return entry.action == action; });
}

void ActionManager::removeActionsByTag(int tag, Node* target) {
    if (tag == Action::kNoTag) {
        logError(kTag, "removeActionsByTag: kNoTag names no action; use removeAction");
        return;
    }
    removeFromTarget(target, [tag](const Entry& entry) { return entry.action->tag() == tag; });
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    removeFromTarget(target, [](const Entry&) { return true; });
}

template <class Predicate> void ActionManager::removeWhere(Predicate select) {
    ++m_walks;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].action && select(m_entries[i])) {
            removeAt(i);
        }
    }
    --m_walks;
    compactIfIdle();
}

void ActionManager::removeAll() {
    removeWhere([](const Entry&) { return true; });
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    if (const std::vector<std::size_t>* indices = entriesOf(target)) {
        for (std::size_t i : *indices) {
            if (m_entries[i].action->tag() == tag) {
                return m_entries[i].action.get();
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const {
    const std::vector<std::size_t>* indices = entriesOf(target);
    return indices == nullptr ? 0 : indices->size();
}

void ActionManager::setPaused(const Node* target, bool paused) {
    if (const std::vector<std::size_t>* indices = entriesOf(target)) {
        for (std::size_t i : *indices) {
            m_entries[i].paused = paused;
        }
    }
}

void ActionManager::pauseTarget(Node* target) {
    setPaused(target, true);
}

void ActionManager::resumeTarget(Node* target) {
    setPaused(target, false);
}

void ActionManager::update(float dt) {
    if (m_updating) {
        logError(kTag, "update: called from inside an action step; ignored");
        return;
    }
    m_updating = true;
    ++m_walks;
    dt = std::max(dt, 0.0f);
    // Entries appended from here on wait for the next frame.
    std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!m_entries[i].action || m_entries[i].paused) {
            continue;
        }
        // Both are kept alive through the step: it may remove the node or this action.
        Ref<Action> action = m_entries[i].action;
        Ref<Node> node(m_entries[i].target);
        action->step(dt);
        // m_entries may have grown (and moved) during the step; index i is still this one.
        if (m_entries[i].action == action.get() && action->isDone()) {
            removeAt(i);
        }
    }
    --m_walks;
    m_updating = false;
    compactIfIdle();
}

} // namespace engine
