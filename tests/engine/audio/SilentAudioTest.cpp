/*
 * Checks the silent audio back end, which plays nothing but keeps two things: a list of the calls
 * made, and the state of what would be sounding. The first test makes a fixed sequence of calls,
 * checks the state along the way and compares the list at the end. Its later checks use positions
 * in that list, so a call added or moved must be matched there. The second test covers the
 * fallback when the back end is set to null.
 */
#include "engine/audio/SilentAudio.h"

#include "engine/audio/Audio.h"

#include <gtest/gtest.h>
#include <set>

using engine::Audio;
using engine::SilentAudio;
using Call = engine::SilentAudio::Call;

TEST(SilentAudio, RecordsEveryCallAndKnowsWhatWouldBePlaying) {
    SilentAudio& audio = SilentAudio::install();
    EXPECT_EQ(&Audio::instance(), &audio);

    audio.preloadMusic("sound/background.mp3");
    audio.preloadEffect("sound/btntouch.mp3");
    // Preloading the same path twice lists it once in preloaded, yet both calls appear in the
    // record.
    audio.preloadEffect("sound/btntouch.mp3");
    EXPECT_EQ(audio.preloaded(),
              (std::vector<std::string>{"sound/background.mp3", "sound/btntouch.mp3"}));

    audio.playMusic("sound/background.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.isMusicLooping());

    // A one-shot effect is over at once; a looping one plays until stopped by its id.
    unsigned tap = audio.playEffect("sound/btntouch.mp3", false, 1.0f, 0.0f, 1.0f);
    // Pitch, pan and gain all differ here, so arguments stored in the wrong order would show up in
    // the record below.
    unsigned win = audio.playEffect("sound/gamewin.mp3", true, 1.5f, -0.5f, 0.25f);
    unsigned coin = audio.playEffect("sound/coin.mp3", true, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(tap, 0u);
    EXPECT_EQ(std::set<unsigned>({tap, win, coin}).size(), 3u) << "ids are distinct";
    EXPECT_FALSE(audio.isEffectPlaying(tap));
    EXPECT_TRUE(audio.isEffectPlaying(win));
    audio.stopEffect(win);
    // An unknown id changes no state but is still recorded, which is why the order below has two
    // StopEffect entries.
    audio.stopEffect(9999); // never played: ignored
    EXPECT_FALSE(audio.isEffectPlaying(win));
    EXPECT_TRUE(audio.isEffectPlaying(coin));
    audio.stopAllEffects();
    EXPECT_TRUE(audio.playingEffects().empty());
    EXPECT_TRUE(audio.isMusicPlaying()) << "stopping effects leaves the music";

    // Replacing a track adds no StopMusic of its own: the record holds just this PlayMusic and
    // then the explicit stop.
    audio.playMusic("sound/other.mp3", false);
    EXPECT_EQ(audio.currentMusic(), "sound/other.mp3") << "a new track replaces the old";
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());

    const std::vector<SilentAudio::Record>& calls = audio.calls();
    const Call order[] = {Call::PreloadMusic,   Call::PreloadEffect, Call::PreloadEffect,
                          Call::PlayMusic,      Call::PlayEffect,    Call::PlayEffect,
                          Call::PlayEffect,     Call::StopEffect,    Call::StopEffect,
                          Call::StopAllEffects, Call::PlayMusic,     Call::StopMusic};
    // Must hold before the loop, which indexes calls up to the length of order.
    ASSERT_EQ(calls.size(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(calls[i].call, order[i]) << "call " << i;
    }
    // Three preloads and the first music take 0 to 3 and the tap effect 4, so 5 is the "gamewin"
    // effect and 7 is the stop that carries its id.
    const SilentAudio::Record& played = calls[5];
    EXPECT_EQ(played.path, "sound/gamewin.mp3");
    EXPECT_TRUE(played.loop);
    EXPECT_FLOAT_EQ(played.pitch, 1.5f);
    EXPECT_FLOAT_EQ(played.pan, -0.5f);
    EXPECT_FLOAT_EQ(played.gain, 0.25f);
    EXPECT_EQ(played.id, win);
    EXPECT_EQ(calls[7].id, win);
    // Counts plays only: this path was preloaded twice but played once.
    EXPECT_EQ(audio.effectPlays("sound/btntouch.mp3"), 1u);
    EXPECT_EQ(audio.musicPlays("sound/background.mp3"), 1u);
}

TEST(SilentAudio, ABackEndReplacedByNothingStartsAFreshRecording) {
    SilentAudio& first = SilentAudio::install();
    (void)first.playEffect("sound/btntouch.mp3", false, 1, 0, 1);
    Audio::setEngine(nullptr);
    auto* fresh = dynamic_cast<SilentAudio*>(&Audio::instance());
    ASSERT_NE(fresh, nullptr) << "headless runs fall back to the silent back end";
    EXPECT_TRUE(fresh->calls().empty());
    // The first recording has already handed out an id, so getting 1 here shows that numbering
    // starts again with the new back end.
    EXPECT_EQ(fresh->playEffect("sound/btntouch.mp3", false, 1, 0, 1), 1u);
}
