#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {
constexpr const char* kTag = "ActionManager";
}

// Removal is two-phase: an entry's action is released and stopped at once (it never steps
// again), but the emptied entry stays in place until no walk of the list is in progress.
// Stopping runs code (custom actions, nodes destroyed by the release) that may add or
// remove actions while an update or another removal is walking the list by index.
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
    m_entries.push_back(Entry{Ref<Action>(action), target, paused});
    action->start(target);
}

void ActionManager::removeAt(std::size_t index) {
    Ref<Action> action = std::move(m_entries[index].action);
    m_entries[index].target = nullptr;
    m_hasRemoved = true;
    if (action->isRunning()) {
        action->stop();
    }
}

void ActionManager::compactIfIdle() {
    if (m_walks > 0 || !m_hasRemoved) {
        return;
    }
    std::erase_if(m_entries, [](const Entry& entry) { return !entry.action; });
    m_hasRemoved = false;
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

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    removeWhere([action](const Entry& entry) { return entry.action == action; });
}

void ActionManager::removeActionsByTag(int tag, Node* target) {
    if (tag == Action::kNoTag) {
        logError(kTag, "removeActionsByTag: kNoTag names no action; use removeAction");
        return;
    }
    removeWhere([tag, target](const Entry& entry) {
        return entry.target == target && entry.action->tag() == tag;
    });
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (target == nullptr) {
        return;
    }
    removeWhere([target](const Entry& entry) { return entry.target == target; });
}

void ActionManager::removeAll() {
    removeWhere([](const Entry&) { return true; });
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    for (const Entry& entry : m_entries) {
        if (entry.action && entry.target == target && entry.action->tag() == tag) {
            return entry.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [target](const Entry& entry) {
            return entry.action && entry.target == target;
        }));
}

void ActionManager::pauseTarget(Node* target) {
    for (Entry& entry : m_entries) {
        if (entry.target == target) {
            entry.paused = true;
        }
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry& entry : m_entries) {
        if (entry.target == target) {
            entry.paused = false;
        }
    }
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
