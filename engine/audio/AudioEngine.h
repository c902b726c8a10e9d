#pragma once

#include <string_view>

namespace engine {

// What the game asks of a sound back end: one background-music track at a time and any
// number of sound effects. Paths are resource names (Files). Main thread only.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // Loads the track's data ahead of playMusic, so that starting it does not stall.
    virtual void preloadMusic(std::string_view path) = 0;
    // Starts the track from its beginning, replacing any track that plays; a missing or
    // unreadable file is logged and nothing plays.
    virtual void playMusic(std::string_view path, bool loop) = 0;
    // Stops the track and keeps its data loaded, so that playing it again is immediate.
    virtual void stopMusic() = 0;
    // True from playMusic until stopMusic (or, without loop, until the track ends).
    [[nodiscard]] virtual bool isMusicPlaying() const = 0;

    virtual void preloadEffect(std::string_view path) = 0;
    // Plays an effect and returns its id, never 0; returns 0 when it cannot be played (a
    // missing file, no free channel). pitch 1 is the recorded speed, pan -1 (left) to 1
    // (right), gain 0 (silent) to 1 (as recorded). A looping effect plays until stopped.
    [[nodiscard]] virtual unsigned playEffect(std::string_view path, bool loop, float pitch,
                                              float pan, float gain) = 0;
    // Stops one effect; an id that has ended or never existed is ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
};

} // namespace engine
