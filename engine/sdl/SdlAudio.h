#pragma once

#include "engine/audio/AudioEngine.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

// Sound through SDL2_mixer: one music stream and up to kChannels effects mixed at once.
// Paths are resource names, resolved through Files; music and effects are decoded once
// and kept (MP3, OGG and WAV, whatever the installed SDL_mixer decodes).
//
// Pitch is not supported by SDL_mixer and is ignored; pan and gain are applied per
// channel. An effect's id stays valid until its channel is reused by a later effect, so
// stopping an effect that has ended never stops another one.
//
// Owns SDL's audio subsystem while it lives: create it with open(), which answers
// nothing when there is no usable audio device, so the caller can stay silent instead.
class SdlAudio final : public AudioEngine {
public:
    static constexpr int kChannels = 32;

    // Opens the default output device (48 kHz stereo). Nothing, with one log line (and
    // none of ALSA's own), when SDL has no audio device or the mixer cannot start.
    [[nodiscard]] static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void preloadMusic(std::string_view path) override;
    void playMusic(std::string_view path, bool loop) override;
    void stopMusic() override;
    [[nodiscard]] bool isMusicPlaying() const override;

    void preloadEffect(std::string_view path) override;
    [[nodiscard]] unsigned playEffect(std::string_view path, bool loop, float pitch, float pan,
                                      float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;

private:
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };

    SdlAudio() = default;

    // The decoded data for a path, loading it on first use; nullptr (logged once per path)
    // when the file is missing or cannot be decoded.
    _Mix_Music* music(std::string_view path);
    Mix_Chunk* chunk(std::string_view path);

    std::map<std::string, std::unique_ptr<_Mix_Music, MusicDeleter>, std::less<>> m_music;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>, std::less<>> m_chunks;
    std::vector<std::string> m_failed;  // paths already reported as unplayable
    std::vector<unsigned> m_channelIds; // the id of the effect last started on each channel
    unsigned m_nextId = 1;
    bool m_musicPlaying = false;
    bool m_musicLoops = false;
};

} // namespace engine
