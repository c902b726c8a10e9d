#pragma once

namespace engine {

// The application as a host that drives frames from outside (the Android glue) sees it:
// launched once the screen is known, and told when it leaves the screen and comes back.
// The glue calls these on the game's thread only.
class Application {
public:
    virtual ~Application() = default;

    // The director's frame size is set. Sets up the screen and runs the first scene; false
    // when the application cannot start.
    virtual bool launch() = 0;
    // The app left the screen (another activity covers it, the screen went off).
    virtual void enterBackground() = 0;
    // It is back on the screen.
    virtual void enterForeground() = 0;
};

} // namespace engine
