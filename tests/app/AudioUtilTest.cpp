/*
 * Checks how one stored on/off switch governs the sound helper, against an audio backend that
 * records what it is asked to do. Starting music or an effect consults the switch, while the stop
 * calls work whatever its value. Turning the switch off does not stop a looping effect by itself,
 * so a caller that wants silence must also call the stop methods.
 */
#include "app/AudioUtil.h"

#include "tests/app/ShellFixture.h"

namespace {

using Call = engine::SilentAudio::Call;

class AudioUtilTest : public ShellTest {
protected:
    AudioUtil& sound() { return *AudioUtil::getInstance(); }
};

TEST_F(AudioUtilTest, OnFirstStartMusicAndEffectsPlay) {
    EXPECT_TRUE(sound().getMusicSwitch());
    const unsigned id = sound().playSoundEffect("sound/coin.mp3");
    EXPECT_NE(id, 0u);
    EXPECT_EQ(audio->effectPlays("sound/coin.mp3"), 1u);

    sound().playSoundBackground("sound/background.mp3", true);
    EXPECT_EQ(audio->currentMusic(), "sound/background.mp3");
    EXPECT_TRUE(audio->isMusicLooping());
    // A second start while it plays does not restart it.
    sound().playSoundBackground("sound/background.mp3", true);
    EXPECT_EQ(audio->musicPlays("sound/background.mp3"), 1u);
}

TEST_F(AudioUtilTest, TheSwitchOffSilencesNewSoundsButStopStillWorks) {
    sound().playSoundBackground("sound/background.mp3", true);
    const unsigned looping = sound().playSoundEffect("sound/gamewin.mp3", true);
    ASSERT_NE(looping, 0u);

    sound().setMusicSwitch(false);
    EXPECT_FALSE(sound().getMusicSwitch());
    // Without this the music start above would still be counted, and the later expectation of 0
    // background plays would fail.
    audio->clearCalls();
    EXPECT_EQ(sound().playSoundEffect("sound/coin.mp3"), 0u);
    EXPECT_EQ(audio->effectPlays("sound/coin.mp3"), 0u);
    // A looping effect that was already playing keeps playing until stopped.
    EXPECT_TRUE(audio->isEffectPlaying(looping));

    sound().stopSoundBackground();
    EXPECT_FALSE(audio->isMusicPlaying());
    sound().playSoundBackground("sound/background.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->musicPlays("sound/background.mp3"), 0u);

    // The switch is still off here, and the stop must reach the backend all the same.
    sound().stopSoundEffect(looping);
    EXPECT_FALSE(audio->isEffectPlaying(looping));
}

TEST_F(AudioUtilTest, TheSwitchIsStoredAndReadAfresh) {
    sound().setMusicSwitch(false);
    // The default passed is true, so a switch that had not been written would read true and fail.
    EXPECT_FALSE(engine::Settings::instance().getBool("SAVE_MUSIC_SWITCH", true));
    reopenStore();
    EXPECT_FALSE(sound().getMusicSwitch());

    // Written behind the helper's back, the store still decides.
    engine::Settings::instance().setBool("SAVE_MUSIC_SWITCH", true);
    EXPECT_NE(sound().playSoundEffect("sound/btntouch.mp3"), 0u);
}

TEST_F(AudioUtilTest, FlippingTheSwitchOnStartsTheMusicAtOnceAndOffStopsIt) {
    sound().setMusicSwitch(false);
    // What the pause dialog's sound button does.
    auto flip = [this] {
        sound().setMusicSwitch(!sound().getMusicSwitch());
        if (sound().getMusicSwitch()) {
            sound().playSoundBackground("sound/background.mp3", true);
        } else {
            sound().stopSoundBackground();
        }
    };
    flip();
    EXPECT_TRUE(audio->isMusicPlaying());
    flip();
    EXPECT_FALSE(audio->isMusicPlaying());

    // The two flips have left the switch off, so both requests are refused with id 0, the value
    // that stands for no sound.
    const unsigned a = sound().playSoundEffect("sound/spin.mp3", true);
    const unsigned b = sound().playSoundEffect("sound/coin.mp3", true);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 0u);
    flip();
    const unsigned c = sound().playSoundEffect("sound/spin.mp3", true, 1.0f, 0.5f, 0.25f);
    ASSERT_NE(c, 0u);
    // back() is the newest recorded call, so nothing may be played between the start and these
    // checks. Pan 0.5 and gain 0.25 differ, so swapped arguments would show.
    EXPECT_EQ(audio->calls().back().pan, 0.5f);
    EXPECT_EQ(audio->calls().back().gain, 0.25f);
    sound().stopAllSoundEffect();
    EXPECT_TRUE(audio->playingEffects().empty());
}

} // namespace
