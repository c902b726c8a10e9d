#include "effects/Shake.h"

#include "engine/scene/Node.h"

#include <cstdlib>
#include <new>

namespace {

// A uniform value in [0, 1) from the C library generator.
float unitRandom() {
    return static_cast<float>(std::rand()) / 2147483648.0f;
}

} // namespace

Shake* Shake::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

Shake* Shake::createWithStrength(float duration, float strengthX, float strengthY) {
    auto* shake = new (std::nothrow) Shake();
    if (shake == nullptr) {
        return nullptr;
    }
    if (!shake->initWithDuration(duration, strengthX, strengthY)) {
        shake->release();
        return nullptr;
    }
    shake->autorelease();
    return shake;
}

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!IntervalAction::init(duration)) {
        return false;
    }
    m_strengthX = strengthX;
    m_strengthY = strengthY;
    return true;
}

void Shake::start(engine::Node* target) {
    IntervalAction::start(target);
    m_startX = target->position().x;
    m_startY = target->position().y;
}

void Shake::applyProgress(float t) {
    engine::Node* node = target();
    if (node == nullptr) {
        return;
    }
    const float dx = m_strengthX - 2 * m_strengthX * unitRandom();
    const float dy = m_strengthY - 2 * m_strengthY * unitRandom();
    node->setPosition(m_startX + t * dx, m_startY + t * dy);
}

void Shake::stop() {
    if (engine::Node* node = target()) {
        node->setPosition(m_startX, m_startY);
    }
    IntervalAction::stop();
}

Shake* Shake::clone() const {
    Shake* copy = createWithStrength(duration(), m_strengthX, m_strengthY);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}
