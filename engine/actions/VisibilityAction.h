#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Shows or hides its node at once.
class VisibilityAction : public InstantAction {
public:
    static VisibilityAction* create(bool visible);

    [[nodiscard]] bool visible() const { return m_visible; }

    // Show reverses into hide and hide into show.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] VisibilityAction* clone() const override;

protected:
    VisibilityAction() = default;
    ~VisibilityAction() override = default;
    bool init(bool visible);

    void perform() override;

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    bool m_visible = true;
};

} // namespace engine
