/*
 * Blends a node's opacity from the value read in start to a fixed end value. Each frame is
 * computed from those two ends and t alone, so rounding in one frame does not carry into the next.
 */
#include "engine/actions/FadeAction.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

FadeAction* FadeAction::create(float duration, unsigned char opacity) {
    return createAutoreleased<FadeAction>(duration, opacity);
}

bool FadeAction::init(float duration, unsigned char opacity) {
    if (!IntervalAction::init(duration)) {
        return false;
    }
    m_end = opacity;
    return true;
}

void FadeAction::start(Node* target) {
    IntervalAction::start(target);
    m_start = target->opacity();
}

void FadeAction::applyProgress(float t) {
    Node* node = target();
    if (node == nullptr) {
        return;
    }
    if (t == 1) {
        node->setOpacity(m_end);
        return;
    }
    // Worked out in double because an overshooting t may leave 0..255, which an unsigned char
    // cannot hold. From 0 to 255, t = 1.1 gives about 280.5, and the clamp makes it 255.
    double value = m_start + (static_cast<double>(m_end) - m_start) * t;
    node->setOpacity(static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L)));
}

IntervalAction* FadeAction::reverse() const {
    if (m_end == 255) {
        return create(duration(), 0);
    }
    if (m_end == 0) {
        return create(duration(), 255);
    }
    return IntervalAction::reverse();
}

FadeAction* FadeAction::clone() const {
    FadeAction* copy = create(duration(), m_end);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}

} // namespace engine
