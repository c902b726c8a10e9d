/*
 * Wraps one interval action and drives it by eased progress: start, progress and stop are passed
 * on to the inner action, with t bent by the curve on the way.
 */
#include "engine/actions/EasedAction.h"

#include "engine/base/Log.h"

namespace engine {

EasedAction* EasedAction::create(IntervalAction* inner, Easing easing) {
    if (inner == nullptr) {
        logError("actions", "an easing needs an action to ease; got none");
        return nullptr;
    }
    return createAutoreleased<EasedAction>(inner, easing);
}

bool EasedAction::init(IntervalAction* inner, Easing easing) {
    if (!IntervalAction::init(inner->duration())) {
        return false;
    }
    m_inner = inner;
    m_easing = easing;
    return true;
}

void EasedAction::start(Node* target) {
    IntervalAction::start(target);
    m_inner->start(target);
}

void EasedAction::applyProgress(float t) {
    // The inner action can stop before this wrapper does; progress that arrives afterwards is
    // dropped.
    if (m_inner->isRunning()) {
        m_inner->applyProgress(m_easing.apply(t));
    }
}

void EasedAction::stop() {
    if (m_inner->isRunning()) {
        m_inner->stop();
    }
    IntervalAction::stop();
}

IntervalAction* EasedAction::reverse() const {
    IntervalAction* back = m_inner->reverse();
    // Returning here keeps an action without a reverse from reaching create(), which would log it
    // as a missing action.
    if (back == nullptr) {
        return nullptr;
    }
    return create(back, m_easing.reversed());
}

EasedAction* EasedAction::clone() const {
    // The inner action is cloned too, because it holds running state that two wrappers must not
    // share.
    EasedAction* copy = create(m_inner->clone(), m_easing);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
