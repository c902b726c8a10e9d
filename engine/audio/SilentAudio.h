#pragma once

#include "engine/audio/AudioEngine.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A back end that plays nothing and records every call, for tests and headless runs. It
// keeps track of what would be playing:
//   - music plays from playMusic until stopMusic, looping or not (it has no length);
//   - an effect with loop plays until stopEffect or stopAllEffects; one without loop is
//     over as soon as it started (it is still in calls()).
// Effect ids count up from 1.
class SilentAudio : public AudioEngine {
public:
    enum class Call {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PreloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects
    };

    // One call as it was made; fields that the call does not have keep their defaults.
    struct Record {
        Call call;
        std::string path;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        unsigned id = 0; // the id returned by PlayEffect, or the one given to StopEffect
    };

    struct PlayingEffect {
        unsigned id;
        std::string path;
    };

    // Makes a new SilentAudio the back end and returns it (owned by Audio, valid until
    // the back end is replaced).
    static SilentAudio& install();

    void preloadMusic(std::string_view path) override;
    void playMusic(std::string_view path, bool loop) override;
    void stopMusic() override;
    [[nodiscard]] bool isMusicPlaying() const override;

    void preloadEffect(std::string_view path) override;
    [[nodiscard]] unsigned playEffect(std::string_view path, bool loop, float pitch, float pan,
                                      float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;

    [[nodiscard]] const std::vector<Record>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // How many PlayEffect (or PlayMusic) calls named the path.
    [[nodiscard]] std::size_t effectPlays(std::string_view path) const;
    [[nodiscard]] std::size_t musicPlays(std::string_view path) const;

    // The track that plays, or empty.
    [[nodiscard]] const std::string& currentMusic() const { return m_music; }
    [[nodiscard]] bool isMusicLooping() const { return m_musicLoops; }
    [[nodiscard]] const std::vector<PlayingEffect>& playingEffects() const { return m_playing; }
    [[nodiscard]] bool isEffectPlaying(unsigned id) const;
    // Every path preloaded so far, as music or as effect, in order, without repeats.
    [[nodiscard]] const std::vector<std::string>& preloaded() const { return m_preloaded; }

private:
    void notePreload(std::string_view path);

    std::vector<Record> m_calls;
    std::vector<PlayingEffect> m_playing;
    std::vector<std::string> m_preloaded;
    std::string m_music;
    bool m_musicLoops = false;
    unsigned m_nextId = 1;
};

} // namespace engine
