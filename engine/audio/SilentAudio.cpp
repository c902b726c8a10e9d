/*
 * Stands in for a real sound back end by appending a Record of each call to m_calls and keeping a
 * small model of what would be sounding. The model is the current track in m_music and the looping
 * effects in m_playing; the queries read either it or the log. The two are separate, so clearing
 * the log leaves the music and the looping effects as they are.
 */
#include "engine/audio/SilentAudio.h"

#include "engine/audio/Audio.h"

#include <algorithm>

namespace engine {

SilentAudio& SilentAudio::install() {
    auto audio = std::make_unique<SilentAudio>();
    // The reference is taken before the move; the object itself stays where it is when its
    // ownership passes to Audio.
    SilentAudio& installed = *audio;
    Audio::setEngine(std::move(audio));
    return installed;
}

void SilentAudio::notePreload(std::string_view path) {
    if (std::find(m_preloaded.begin(), m_preloaded.end(), path) == m_preloaded.end()) {
        m_preloaded.emplace_back(path);
    }
}

void SilentAudio::preloadMusic(std::string_view path) {
    m_calls.push_back({Call::PreloadMusic, std::string(path)});
    notePreload(path);
}

void SilentAudio::playMusic(std::string_view path, bool loop) {
    Record record{Call::PlayMusic, std::string(path)};
    record.loop = loop;
    m_calls.push_back(std::move(record));
    m_music = path;
    m_musicLoops = loop;
}

void SilentAudio::stopMusic() {
    m_calls.push_back({Call::StopMusic, {}});
    m_music.clear();
    m_musicLoops = false;
}

bool SilentAudio::isMusicPlaying() const {
    return !m_music.empty();
}

void SilentAudio::preloadEffect(std::string_view path) {
    m_calls.push_back({Call::PreloadEffect, std::string(path)});
    notePreload(path);
}

unsigned SilentAudio::playEffect(std::string_view path, bool loop, float pitch, float pan,
                                 float gain) {
    // The id advances for one-shot effects too, so a looping effect started after two one-shots
    // has id 3.
    unsigned id = m_nextId++;
    m_calls.push_back({Call::PlayEffect, std::string(path), loop, pitch, pan, gain, id});
    if (loop) {
        m_playing.push_back({id, std::string(path)});
    }
    return id;
}

void SilentAudio::stopEffect(unsigned id) {
    Record record{Call::StopEffect, {}};
    record.id = id;
    m_calls.push_back(std::move(record));
    // The call is logged even when no entry matches; an unknown id then removes nothing.
    std::erase_if(m_playing, [id](const PlayingEffect& effect) { return effect.id == id; });
}

void SilentAudio::stopAllEffects() {
    m_calls.push_back({Call::StopAllEffects, {}});
    m_playing.clear();
}

std::size_t SilentAudio::effectPlays(std::string_view path) const {
    // Counts from the log, so the count starts again from 0 after clearCalls().
    return static_cast<std::size_t>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const Record& r) {
            return r.call == Call::PlayEffect && r.path == path;
        }));
}

std::size_t SilentAudio::musicPlays(std::string_view path) const {
    return static_cast<std::size_t>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const Record& r) {
            return r.call == Call::PlayMusic && r.path == path;
        }));
}

bool SilentAudio::isEffectPlaying(unsigned id) const {
    return std::any_of(m_playing.begin(), m_playing.end(),
                       [id](const PlayingEffect& effect) { return effect.id == id; });
}

} // namespace engine
