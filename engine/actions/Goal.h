#pragma once

namespace engine {

// Whether an action's value is where the node ends up ("to") or a change from where the
// node is when the action starts ("by").
enum class Goal {
    Absolute, // "to": the value is the end value
    Relative, // "by": the value is added to (or, for scale, multiplies) the start value
};

} // namespace engine
