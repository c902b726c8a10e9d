#pragma once

#include <string>

// The one way the game plays music and sound effects, behind the player's sound switch
// ("SAVE_MUSIC_SWITCH", on by default), which governs both. The switch is read from the
// store on every call.
class AudioUtil {
public:
    // Created on first use and never destroyed.
    static AudioUtil* getInstance();

    [[nodiscard]] bool getMusicSwitch() const;
    void setMusicSwitch(bool on);

    // Starts the track when the switch is on and no music is playing.
    void playSoundBackground(const std::string& path, bool loop);
    // Not gated by the switch; the track's data stays loaded.
    void stopSoundBackground();
    // The effect's id, or 0 (nothing played) while the switch is off.
    unsigned playSoundEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                             float pan = 0.0f, float gain = 1.0f);
    void stopSoundEffect(unsigned effectId);
    void stopAllSoundEffect();

private:
    AudioUtil() = default;
};
