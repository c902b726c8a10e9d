#pragma once

#include "engine/audio/AudioEngine.h"

#include <memory>

namespace engine {

// The sound back end in use: a SilentAudio until one is set (tests, headless runs); the
// desktop program sets the SDL one.
class Audio {
public:
    [[nodiscard]] static AudioEngine& instance();
    // Takes ownership; nullptr goes back to a new SilentAudio. The previous back end is
    // destroyed, so references to it end here.
    static void setEngine(std::unique_ptr<AudioEngine> engine);
};

} // namespace engine
