/*
 * Offsets a node by a fresh random amount at each step, scaled by progress, and puts it back at
 * the end. start() records the home position that applyProgress() and stop() both work from, so it
 * must run before either.
 */
#include "effects/Shake.h"

#include "engine/scene/Node.h"

#include <cstdlib>
#include <new>

double Shake::unitDraw(int randValue) {
    return static_cast<double>(randValue) / 2147483648.0;
}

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
    // x is drawn before y.
    const double ux = unitDraw(std::rand());
    const double uy = unitDraw(std::rand());
    // With strength 10, u = 0.75 gives 10 - 15 = -5; halfway through, at t = 0.5, x is then 2.5
    // below its start value.
    const auto dx = static_cast<float>(m_strengthX - 2.0 * m_strengthX * ux);
    const auto dy = static_cast<float>(m_strengthY - 2.0 * m_strengthY * uy);
    node->setPosition(m_startX + t * dx, m_startY + t * dy);
}

void Shake::stop() {
    // Must precede the base call, which clears the target and would leave no node to move back.
    if (engine::Node* node = target()) {
        node->setPosition(m_startX, m_startY);
    }
    IntervalAction::stop();
}

Shake* Shake::clone() const {
    // The start position is not copied, because start() records it afresh.
    Shake* copy = createWithStrength(duration(), m_strengthX, m_strengthY);
    if (copy != nullptr) {
        copyBaseSettingsTo(*copy);
    }
    return copy;
}
