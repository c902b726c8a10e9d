/*
 * Plays music and sound effects through SDL_mixer, loading a file on first use and keeping it for
 * later plays. The two loaders share one list of failed paths, so a path that failed in one is not
 * tried by the other either. Effects are tracked by channel: slot n of m_channelIds holds the id
 * last started on mixer channel n, or 0 for none. Instances come from open(), and the destructor
 * stops playback and frees the loaded sounds before it closes the mixer.
 */
#include "engine/sdl/SdlAudio.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#ifdef VELLORAN_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

namespace engine {

namespace {

constexpr const char* kTag = "audio";

bool sdlAudioUp() {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        return true;
    }
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

#ifdef VELLORAN_HAS_ALSA
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// While the device opens, ALSA's own error lines (a dozen when there is no sound card) are
// dropped: the one line open() logs says what matters. ALSA's handler is back afterwards.
class QuietDeviceSearch {
public:
    QuietDeviceSearch() {
#ifdef VELLORAN_HAS_ALSA
        snd_lib_error_set_handler(quietAlsa);
#endif
    }
    ~QuietDeviceSearch() {
#ifdef VELLORAN_HAS_ALSA
        snd_lib_error_set_handler(nullptr);
#endif
    }
    QuietDeviceSearch(const QuietDeviceSearch&) = delete;
    QuietDeviceSearch& operator=(const QuietDeviceSearch&) = delete;
};

} // namespace

void SdlAudio::MusicDeleter::operator()(_Mix_Music* music) const {
    Mix_FreeMusic(music);
}

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlAudio> SdlAudio::open() {
    // Its destructor runs on every return below, so ALSA's handler is restored on failure too.
    QuietDeviceSearch quiet;
    if (!sdlAudioUp()) {
        logError(kTag, std::string("no audio device, sound stays silent: ") + SDL_GetError());
        return nullptr;
    }
    // The result is not checked, so a missing decoder does not stop open(); it shows up later as a
    // failed load in music() or chunk().
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(48000, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logError(kTag,
                 std::string("the mixer cannot start, sound stays silent: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // std::make_unique cannot reach the private constructor.
    std::unique_ptr<SdlAudio> audio(new SdlAudio);
    audio->m_channelIds.assign(kChannels, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // The decoded data must go before the device closes.
    m_music.clear();
    m_chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

_Mix_Music* SdlAudio::music(std::string_view path) {
    if (auto found = m_music.find(path); found != m_music.end()) {
        return found->second.get();
    }
    // A failed path is not tried again, even if the file turns up later.
    if (std::find(m_failed.begin(), m_failed.end(), path) != m_failed.end()) {
        return nullptr;
    }
    _Mix_Music* loaded = nullptr;
    if (auto file = Files::instance().fullPath(path)) {
        loaded = Mix_LoadMUS(file->string().c_str());
    }
    if (loaded == nullptr) {
        // The mixer's message fits only when there was a file to load; otherwise it could be left
        // from an earlier error.
        logError(kTag, "music \"" + std::string(path) + "\" cannot be played: " +
                           (Files::instance().exists(path) ? Mix_GetError() : "no such file"));
        m_failed.emplace_back(path);
        return nullptr;
    }
    m_music.emplace(std::string(path), std::unique_ptr<_Mix_Music, MusicDeleter>(loaded));
    return loaded;
}

Mix_Chunk* SdlAudio::chunk(std::string_view path) {
    if (auto found = m_chunks.find(path); found != m_chunks.end()) {
        return found->second.get();
    }
    if (std::find(m_failed.begin(), m_failed.end(), path) != m_failed.end()) {
        return nullptr;
    }
    Mix_Chunk* loaded = nullptr;
    if (auto file = Files::instance().fullPath(path)) {
        loaded = Mix_LoadWAV(file->string().c_str());
    }
    if (loaded == nullptr) {
        logError(kTag, "effect \"" + std::string(path) + "\" cannot be played: " +
                           (Files::instance().exists(path) ? Mix_GetError() : "no such file"));
        m_failed.emplace_back(path);
        return nullptr;
    }
    m_chunks.emplace(std::string(path), std::unique_ptr<Mix_Chunk, ChunkDeleter>(loaded));
    return loaded;
}

void SdlAudio::preloadMusic(std::string_view path) {
    (void)music(path);
}

void SdlAudio::playMusic(std::string_view path, bool loop) {
    // The old track stops even when the new one cannot be loaded or started.
    Mix_HaltMusic();
    m_musicPlaying = false;
    _Mix_Music* track = music(path);
    if (track == nullptr) {
        return;
    }
    // Here 1 means a single pass, whereas Mix_PlayChannel counts extra repeats, so playEffect()
    // passes 0 for the same result. In both, -1 repeats without end.
    if (Mix_PlayMusic(track, loop ? -1 : 1) != 0) {
        logError(kTag, "music \"" + std::string(path) + "\" did not start: " + Mix_GetError());
        return;
    }
    m_musicPlaying = true;
    m_musicLoops = loop;
}

void SdlAudio::stopMusic() {
    Mix_HaltMusic();
    m_musicPlaying = false;
}

bool SdlAudio::isMusicPlaying() const {
    // A looping track plays until stopped even while SDL swaps buffers; one without loop
    // ends when the mixer says so.
    return m_musicPlaying && (m_musicLoops || Mix_PlayingMusic() != 0);
}

void SdlAudio::preloadEffect(std::string_view path) {
    (void)chunk(path);
}

unsigned SdlAudio::playEffect(std::string_view path, bool loop, float /*pitch*/, float pan,
                              float gain) {
    Mix_Chunk* sound = chunk(path);
    if (sound == nullptr) {
        return 0;
    }
    // The first -1 picks a free channel; when all are busy the call returns -1, and the effect is
    // dropped with a log line.
    int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        logError(kTag, "effect \"" + std::string(path) + "\" not played: " + Mix_GetError());
        return 0;
    }
    gain = std::clamp(gain, 0.0f, 1.0f);
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Set on every play because a channel keeps the volume of its previous effect. Gain 0.5 gives
    // 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    // Equal at the centre, one side fading out towards the other end.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    // Pan 0.5 gives left 255 * 0.5 = 127.5, rounded to 128, and right 255, because 1.5 is capped
    // at 1.
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
    unsigned id = m_nextId++;
    // 0 tells the caller that nothing was played, so the counter skips it when it wraps.
    if (m_nextId == 0) {
        m_nextId = 1;
    }
    m_channelIds[static_cast<std::size_t>(channel)] = id;
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    // Unused slots hold 0, so a search for 0 would match one of them and halt its channel.
    if (id == 0) {
        return;
    }
    auto found = std::find(m_channelIds.begin(), m_channelIds.end(), id);
    if (found == m_channelIds.end()) {
        return;
    }
    auto channel = static_cast<int>(found - m_channelIds.begin());
    Mix_HaltChannel(channel);
    *found = 0;
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    // With the ids forgotten, a later stopEffect() with an old id finds nothing and returns.
    std::fill(m_channelIds.begin(), m_channelIds.end(), 0);
}

} // namespace engine
