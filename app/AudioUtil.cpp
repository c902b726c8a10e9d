/*
 * Passes music and effect requests on to the engine's audio, checking the player's saved switch
 * only where a sound would start. Stopping is not gated, so a sound begun earlier can be stopped
 * after the switch goes off. Storing the switch does not itself stop anything that is playing.
 */
#include "app/AudioUtil.h"

#include "engine/audio/Audio.h"
#include "engine/storage/Settings.h"

#include <new>

namespace {

constexpr const char* kSwitchKey = "SAVE_MUSIC_SWITCH";

} // namespace

AudioUtil* AudioUtil::getInstance() {
    // Made once, on the first call; a failed allocation leaves nullptr for good.
    static AudioUtil* instance = new (std::nothrow) AudioUtil();
    return instance;
}

bool AudioUtil::getMusicSwitch() const {
    return engine::Settings::instance().getBool(kSwitchKey, true);
}

void AudioUtil::setMusicSwitch(bool on) {
    engine::Settings::instance().setBool(kSwitchKey, on);
}

void AudioUtil::playSoundBackground(const std::string& path, bool loop) {
    engine::AudioEngine& audio = engine::Audio::instance();
    // A request made while music plays is dropped, so changing tracks needs stopSoundBackground()
    // first.
    if (getMusicSwitch() && !audio.isMusicPlaying()) {
        audio.playMusic(path, loop);
    }
}

void AudioUtil::stopSoundBackground() {
    engine::Audio::instance().stopMusic();
}

unsigned AudioUtil::playSoundEffect(const std::string& path, bool loop, float pitch, float pan,
                                    float gain) {
    if (!getMusicSwitch()) {
        return 0;
    }
    return engine::Audio::instance().playEffect(path, loop, pitch, pan, gain);
}

void AudioUtil::stopSoundEffect(unsigned effectId) {
    engine::Audio::instance().stopEffect(effectId);
}

void AudioUtil::stopAllSoundEffect() {
    engine::Audio::instance().stopAllEffects();
}
