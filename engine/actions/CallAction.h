#pragma once

#include "engine/actions/InstantAction.h"

#include <functional>

namespace engine {

// Calls a function at once, with or without the node it runs on.
//
// The function may do anything to the tree and to actions: remove its own node (with or
// without cleanup), stop its own action or others, start new ones. The action and its
// node stay alive until the call returns. Actions started from the call first step in the
// next frame. When the call takes its node out of the running tree without cleanup, or
// pauses it, what follows it in a sequence or repeat waits until the node runs again.
class CallAction : public InstantAction {
public:
    using Function = std::function<void()>;
    using NodeFunction = std::function<void(Node*)>;

    // nullptr (with a log line) for an empty function.
    static CallAction* create(Function function);
    static CallAction* createWithNode(NodeFunction function);

    // Time runs backwards through an instant the same way: the reverse makes the same call.
    [[nodiscard]] IntervalAction* reverse() const override;
    [[nodiscard]] CallAction* clone() const override;

protected:
    CallAction() = default;
    ~CallAction() override = default;
    bool init(NodeFunction function);

    void perform() override;

private:
    template <class T, class... Args> friend T* createAutoreleased(Args&&... args);

    NodeFunction m_function;
};

} // namespace engine
