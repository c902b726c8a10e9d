#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen node: content size the visible size at creation, anchor (0, 0), placed
// at the origin. Scenes usually hold one layer per screen; it draws nothing itself.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    Layer() = default;
    ~Layer() override = default;

    [[nodiscard]] Node* cloneSelf() const override;
};

} // namespace engine
