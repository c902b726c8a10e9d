/*
 * Moves a node along a path while keeping what others add to its position. start fixes both ends;
 * each applyProgress measures how far the node is from m_previous, where this action last put it,
 * and adds that to the drift.
 */
#include "engine/actions/PathAction.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

namespace {
double settledDrift(double drift, bool atEnd) {
    return atEnd && std::abs(drift) < PathAction::kDriftTolerance ? 0 : drift;
}
} // namespace

bool PathAction::init(float duration, Goal goal, Vec2 endValue) {
    if (!IntervalAction::init(duration)) {
        return false;
    }
    m_goal = goal;
    m_endValue = endValue;
    return true;
}

void PathAction::start(Node* target) {
    IntervalAction::start(target);
    m_start = target->position();
    m_end = m_goal == Goal::Absolute ? m_endValue : m_start + m_endValue;
    m_driftX = 0;
    m_driftY = 0;
    m_previous = m_start;
}

void PathAction::applyProgress(float t) {
    Node* node = target();
    if (node == nullptr) {
        return;
    }
    Vec2 now = node->position();
    // If this action left the node at x = 10 and finds it at 13, the drift grows by 3; a path
    // point of 12 then places it at 15.
    m_driftX += static_cast<double>(now.x) - m_previous.x;
    m_driftY += static_cast<double>(now.y) - m_previous.y;
    bool atEnd = t == 1;
    Vec2 point = atEnd ? m_end : m_start + offsetAt(t, m_end - m_start);
    m_previous = {static_cast<float>(point.x + settledDrift(m_driftX, atEnd)),
                  static_cast<float>(point.y + settledDrift(m_driftY, atEnd))};
    node->setPosition(m_previous);
}

} // namespace engine
