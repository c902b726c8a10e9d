#pragma once

namespace engine {

// Key codes as the host reports them. Only the back key matters to the engine; other
// codes pass through as their number.
enum class KeyCode : int {
    None = 0,
    Back = 6, // the Android back key; the desktop maps Escape to it
};

} // namespace engine
