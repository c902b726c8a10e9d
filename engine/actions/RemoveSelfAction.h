#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Removes its node from the node's parent with cleanup, which stops the node's actions
// (this one and the sequence it ends included) and releases the parent's reference. A
// node without a parent is left as it is.
class RemoveSelfAction : public InstantAction {
public:
    static RemoveSelfAction* create();

    // Like a call, a removal played backwards is the same removal, so sequences that end
    // with one can be reversed.
    [[nodiscard]] IntervalAction* reverse() const override { return create(); }
    [[nodiscard]] RemoveSelfAction* clone() const override;

protected:
    RemoveSelfAction() = default;
    ~RemoveSelfAction() override = default;
    bool init() { return InstantAction::init(); }

    void perform() override;

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);
};

} // namespace engine
