#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a tree the director can run. Its content size is the visible size at
// creation, it sits at the origin with anchor (0, 0), so world space is design space.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
    Scene() = default;
    ~Scene() override = default;

    [[nodiscard]] Node* cloneSelf() const override;
};

} // namespace engine
