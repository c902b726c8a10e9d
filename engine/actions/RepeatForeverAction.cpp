/*
 * Loops one retained action until it is stopped or its target is gone. A finished round passes its
 * unused time to the next within the same frame, so one step may cover several rounds. No total
 * time is kept, and step returns 0 on every path, handing nothing on.
 */
#include "engine/actions/RepeatForeverAction.h"

#include "engine/actions/IntervalAction.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

RepeatForeverAction* RepeatForeverAction::create(IntervalAction* action) {
    if (action == nullptr) {
        logError("actions", "repeat forever: no action to repeat (did its create fail?)");
        return nullptr;
    }
    return createAutoreleased<RepeatForeverAction>(action);
}

bool RepeatForeverAction::init(IntervalAction* action) {
    m_inner = action;
    return true;
}

void RepeatForeverAction::start(Node* target) {
    Action::start(target);
    m_rounds = 0;
    m_inner->start(target);
}

float RepeatForeverAction::step(float dt) {
    unsigned starts = startCount();
    float remaining = std::max(dt, 0.0f);
    for (;;) {
        // Rounds of 0.4 s with a dt of 1 s leave 0.6, then 0.2, which the third round takes
        // without finishing.
        float left = m_inner->step(remaining);
        if (!stillRunning(starts) || !m_inner->isDone()) {
            return 0;
        }
        m_inner->stop();
        ++m_rounds;
        // Restarted before the checks below, so the next frame finds a round ready to step.
        m_inner->start(target());
        // A round that used no time would loop for ever within this frame.
        if (!(left < remaining) || !targetIsLive()) {
            return 0;
        }
        remaining = left;
    }
}

void RepeatForeverAction::stop() {
    // The inner action may have stopped already.
    if (m_inner->isRunning()) {
        m_inner->stop();
    }
    Action::stop();
}

RepeatForeverAction* RepeatForeverAction::clone() const {
    RepeatForeverAction* copy = create(m_inner->clone());
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
