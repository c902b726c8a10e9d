#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

// Shows its children only where a stencil node draws (or only where it does not, when
// inverted). The round avatars of the leaderboard are a picture clipped by a round sprite.
//
// The stencil is any node; it is retained by the clipping node but is not one of its
// children: it is placed in the clipping node's space, drawn only into the mask, enters and
// leaves the scene with the clipping node (so its actions run), and is never hit-tested.
// A mask pixel is set where the stencil's drawn alpha exceeds the alpha threshold (0 to 1;
// 0, the default, takes every pixel the stencil covers at all).
//
// Without a stencil the children are drawn unclipped.
//
// Touches: clipping is visual only. Children are hit-tested against their own bounds, so a
// child's part outside the stencil still receives touches; shape the touch area separately
// if that matters.
class ClippingNode : public Node {
public:
    // `stencil` may be nullptr and be set later.
    static ClippingNode* create(Node* stencil = nullptr);
    using Node::init;
    bool init(Node* stencil);

    [[nodiscard]] Node* stencil() const { return m_stencil.get(); }
    // Replaces the stencil (retained; the old one leaves the scene if it was in it). A node
    // that has a parent is refused with a log line: remove it from its parent first.
    void setStencil(Node* stencil);

    [[nodiscard]] float alphaThreshold() const { return m_alphaThreshold; }
    // Clamped to 0..1.
    void setAlphaThreshold(float threshold);
    [[nodiscard]] bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }

    void visit(Canvas& canvas, const AffineTransform& parentToWorld) const override;

    void onEnter() override;
    void onEntryTransitionFinished() override;
    void onExitTransitionStarted() override;
    void onExit() override;
    void cleanup() override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    ClippingNode() = default;
    ~ClippingNode() override;
    // Clones the stencil too.
    [[nodiscard]] Node* cloneSelf() const override;

private:
    Ref<Node> m_stencil;
    // Between this node's onEnter and onExit: the stencil runs with it.
    bool m_inScene = false;
    float m_alphaThreshold = 0;
    bool m_inverted = false;
};

} // namespace engine
