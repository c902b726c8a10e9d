/*
 * Runs the SDL sound back end against SDL's dummy driver, so no sound hardware is needed. The
 * fixture writes a short tone into a temporary directory and points the shared file search there;
 * each test then picks the driver through the environment before it opens the back end. Effects
 * are followed by their ids, where 0 means that nothing was played, and music by whether it is
 * playing.
 */
#include "engine/sdl/SdlAudio.h"

#include "DesktopTestSupport.h"
#include "engine/platform/Files.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace desktop {
namespace {

// A mono 16-bit WAV of `seconds` of a tone.
void writeTone(const std::filesystem::path& file, double seconds) {
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 36 header bytes plus two bytes per sample. For 2
    // seconds that is 44100 samples, 88200 data bytes and a size of 88236.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second, then bytes per sample frame and bits per sample; with one channel of 16
    // bits a frame is 2 bytes. These must agree with each other and with the rate.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // Goes through the signed type first, because converting a negative floating-point value
        // straight to an unsigned type is undefined.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.06))));
    }
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeTone(m_dir.path() / "tone.wav", 2.0);
        // Replaces the search paths, so "tone.wav" is found by its bare name.
        engine::Files::instance().setSearchPaths({m_dir.path()});
    }
    void TearDown() override {
        // Files is one shared instance; without this, later tests would search a directory that is
        // deleted with the fixture.
        engine::Files::instance().setSearchPaths(engine::Files::defaultSearchPaths());
        unsetenv("SDL_AUDIODRIVER");
    }

    testing::TemporaryDirectory m_dir;
};

TEST_F(SdlAudioTest, PlaysAndStopsEffectsAndMusicOnAnAudioDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = engine::SdlAudio::open();
    ASSERT_TRUE(audio) << "the dummy driver is an audio device";

    audio->preloadEffect("tone.wav");
    // Both calls name the same file, so the ids have to identify the playing sound and not the
    // file.
    unsigned first = audio->playEffect("tone.wav", true, 1, -1, 0.5f);
    unsigned second = audio->playEffect("tone.wav", false, 1, 0, 1);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio->playEffect("missing.mp3", false, 1, 0, 1), 0u)
        << "a missing file plays nothing";
    audio->stopEffect(first);
    audio->stopEffect(first); // already stopped: ignored
    audio->stopEffect(12345); // never existed: ignored
    audio->stopAllEffects();

    audio->playMusic("tone.wav", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->playMusic("missing.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying()) << "a missing track does not play";
}

// Needs the default search paths instead of the fixture's directory, and skips when the effect it
// looks for first is not there. TearDown still runs after a skip.
TEST_F(SdlAudioTest, TheGamesMp3SoundsDecode) {
    engine::Files::instance().setSearchPaths(engine::Files::defaultSearchPaths());
    if (!engine::Files::instance().exists("sound/btntouch.mp3")) {
        GTEST_SKIP() << "the sounds are not generated in this build";
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = engine::SdlAudio::open();
    ASSERT_TRUE(audio);
    EXPECT_NE(audio->playEffect("sound/btntouch.mp3", false, 1, 0, 1), 0u);
    EXPECT_NE(audio->playEffect("sound/coin.mp3", false, 1, 0.5f, 0.8f), 0u);
    audio->playMusic("sound/background.mp3", true);
    EXPECT_TRUE(audio->isMusicPlaying());
}

TEST_F(SdlAudioTest, NoAudioDeviceMeansNoBackEnd) {
    // SDL cannot start audio with a driver name it does not know, which stands for a machine
    // without a device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(engine::SdlAudio::open()) << "the caller then stays silent";
}

} // namespace
} // namespace desktop
