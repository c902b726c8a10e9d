/*
 * Draws a subtree through a mask made by a separate stencil node. Since the stencil is not a
 * child, the life-cycle overrides pass each event on to it by hand, checking its running state so
 * that it is not entered or exited twice. setStencil() replays the same events when the stencil is
 * swapped while this node is in the scene.
 */
#include "engine/graphics/ClippingNode.h"

#include "engine/base/Log.h"
#include "engine/render/Canvas.h"

#include <algorithm>

namespace engine {

ClippingNode::~ClippingNode() = default;

ClippingNode* ClippingNode::create(Node* stencil) {
    return createAutoreleased<ClippingNode>(stencil);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) {
        return false;
    }
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil.get()) {
        return;
    }
    if (stencil != nullptr && stencil->parent() != nullptr) {
        logError("ClippingNode", "a stencil must not have a parent; remove \"" + stencil->name() +
                                     "\" from its parent first");
        return;
    }
    // The old stencil goes through its whole exit while m_stencil still retains it; the assignment
    // below may release the last reference.
    if (m_stencil && m_stencil->isRunning()) {
        startExitAttached(*m_stencil);
        exitAttached(*m_stencil);
        m_stencil->cleanup();
    }
    m_stencil = stencil;
    // A stencil set after onEnter() has missed that event, so it is caught up here. If this node's
    // own entry is still under way, onEntryTransitionFinished() delivers the second half later.
    if (m_stencil && m_inScene) {
        enterAttached(*m_stencil);
        if (hasFinishedEntry() && m_stencil->isRunning()) {
            finishEntryAttached(*m_stencil);
        }
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    m_alphaThreshold = std::clamp(threshold, 0.0f, 1.0f);
}

void ClippingNode::visit(Canvas& canvas, const AffineTransform& parentToWorld) const {
    if (!isVisible()) {
        return;
    }
    if (!m_stencil) {
        Node::visit(canvas, parentToWorld);
        return;
    }
    // The stencil must be drawn between beginStencil() and endStencil(), and the children before
    // popClip(). The stencil lives in this node's space, so its parent transform includes this
    // node's own.
    canvas.beginStencil(m_alphaThreshold);
    m_stencil->visit(canvas, parentToWorld * nodeToParentTransform());
    canvas.endStencil(m_inverted);
    Node::visit(canvas, parentToWorld);
    canvas.popClip();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // Set after Node::onEnter(), so a stencil assigned during that call is only stored, and then
    // entered once by the check below.
    m_inScene = true;
    if (m_stencil && !m_stencil->isRunning()) {
        enterAttached(*m_stencil);
    }
}

void ClippingNode::onEntryTransitionFinished() {
    Node::onEntryTransitionFinished();
    if (m_stencil && m_stencil->isRunning() && !m_stencil->hasFinishedEntry()) {
        finishEntryAttached(*m_stencil);
    }
}

void ClippingNode::onExitTransitionStarted() {
    Node::onExitTransitionStarted();
    if (m_stencil && m_stencil->isRunning()) {
        startExitAttached(*m_stencil);
    }
}

void ClippingNode::onExit() {
    // Cleared first, so that a stencil assigned during the exit is not entered.
    m_inScene = false;
    if (m_stencil && m_stencil->isRunning()) {
        exitAttached(*m_stencil);
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (m_stencil) {
        m_stencil->cleanup();
    }
    Node::cleanup();
}

Node* ClippingNode::cloneSelf() const {
    // The copy gets its own stencil, since two clipping nodes sharing one would both drive its
    // enter and exit.
    Node* stencilCopy = m_stencil ? m_stencil->clone() : nullptr;
    ClippingNode* copy = createAutoreleased<ClippingNode>(stencilCopy);
    if (copy != nullptr) {
        copy->m_alphaThreshold = m_alphaThreshold;
        copy->m_inverted = m_inverted;
        copy->copyNodePropertiesFrom(*this);
    }
    return copy;
}

} // namespace engine
