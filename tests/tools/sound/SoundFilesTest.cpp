// The sounds the build writes: one for every file the game plays, each a real MP3 that
// decodes, of a length that suits where it plays, clear of full scale, soft-edged and
// matched in loudness; the loops join their ends without a click.

#include "Mp3Reader.h"
#include "SoundLevels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Expected {
    const char* file;
    double minSeconds;
    double maxSeconds;
    bool loops = false;
    // How the game plays it: this many copies, each `spacing` seconds after the one before
    // (one per stock card at once, one per dealt card, five coins in a flight, two cards
    // uncovered by one collect).
    int copies = 1;
    double spacing = 0;
};

// Every sound the game plays, with the lengths its uses allow: taps and ticks are brief
// (the wheel ticks every 0.05 s), card sounds short, jingles a few seconds, the win jingle
// and the music loops of seconds to tens of seconds.
const Expected kSounds[] = {
    {"sound/btntouch.mp3", 0.03, 0.4},
    {"sound/ev_button_click.mp3", 0.03, 0.4},
    {"sound/spin.mp3", 0.02, 0.12},
    {"sound/dialog.mp3", 0.1, 2.0},
    {"sound/coin.mp3", 0.1, 1.2, false, 5, 0.06},
    {"sound/coin1.mp3", 0.5, 3.0},
    {"sound/gamestart.mp3", 0.05, 0.6, false, 40, 0.05},
    {"sound/startpoker.mp3", 0.05, 0.6, false, 32, 0},
    {"sound/openpoker.mp3", 0.05, 0.8},
    {"sound/openpokerown.mp3", 0.05, 0.8, false, 2, 0},
    {"sound/collectpoker.mp3", 0.05, 1.0},
    {"sound/errorpoker.mp3", 0.1, 1.0},
    {"sound/misspoker.mp3", 0.1, 1.5},
    {"sound/wildpoker.mp3", 0.3, 2.5},
    {"sound/buypoker.mp3", 0.1, 1.5},
    {"sound/remainpokercoin.mp3", 0.1, 1.0, false, 5, 0.4},
    {"sound/receivetaskaward.mp3", 0.3, 2.5},
    {"sound/getreward.mp3", 0.5, 3.0},
    {"sound/win_star1.mp3", 0.2, 2.0},
    {"sound/win_star2.mp3", 0.2, 2.0},
    {"sound/win_star3.mp3", 0.2, 2.5},
    {"sound/gameover.mp3", 0.5, 3.5},
    {"sound/gamewin.mp3", 2.0, 30.0, true},
    {"sound/background.mp3", 5.0, 60.0, true},
};

fs::path generated(const char* file) {
    return fs::path(VELLORAN_GENERATED_DIR) / file;
}

double decibels(double amplitude) {
    return 20 * std::log10(std::max(amplitude, 1e-9));
}

struct Loaded {
    DecodedMp3 mp3;
    SoundLevels levels;
    // Of the copies mixed as the game plays them.
    SoundLevels heard;
};

std::vector<float> played(const Expected& sound, const DecodedMp3& mp3) {
    const std::size_t step =
        static_cast<std::size_t>(sound.spacing * static_cast<double>(mp3.rate));
    std::vector<float> mix(mp3.samples.size() + step * (sound.copies - 1));
    for (int copy = 0; copy < sound.copies; ++copy) {
        for (std::size_t i = 0; i < mp3.samples.size(); ++i) {
            mix[copy * step + i] += mp3.samples[i];
        }
    }
    return mix;
}

// Decodes each file once for all the tests below.
const std::map<std::string, Loaded>& loaded() {
    static const std::map<std::string, Loaded> all = [] {
        std::map<std::string, Loaded> result;
        for (const Expected& sound : kSounds) {
            Loaded entry{decodeMp3(generated(sound.file)), {}, {}};
            entry.levels = soundLevels(entry.mp3.samples, entry.mp3.rate);
            entry.heard = soundLevels(played(sound, entry.mp3), entry.mp3.rate);
            result.emplace(sound.file, std::move(entry));
        }
        return result;
    }();
    return all;
}

// An MPEG-1 Layer III frame header with the tag frame LAME writes first, which carries the
// encoder delay and padding that gapless decoders cut.
bool startsWithTaggedFrame(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 200 || bytes[0] != 0xFF || (bytes[1] & 0xFE) != 0xFA) {
        return false;
    }
    const auto contains = [&](const char* word) {
        const auto end = bytes.begin() + 200;
        return std::search(bytes.begin(), end, word, word + std::strlen(word)) != end;
    };
    return (contains("Info") || contains("Xing")) && contains("LAME");
}

TEST(SoundFiles, EveryGameSoundIsAnMp3OfSensibleLengthBelowFullScale) {
    std::set<std::string> expected, written;
    for (const Expected& sound : kSounds) {
        expected.insert(fs::path(sound.file).filename().string());
    }
    for (const auto& entry : fs::directory_iterator(generated("sound"))) {
        written.insert(entry.path().filename().string());
    }
    EXPECT_EQ(written, expected) << "the build writes exactly the game's sounds";

    for (const Expected& sound : kSounds) {
        SCOPED_TRACE(sound.file);
        ASSERT_TRUE(fs::is_regular_file(generated(sound.file)));
        EXPECT_TRUE(startsWithTaggedFrame(readBytes(generated(sound.file))));

        const Loaded& entry = loaded().at(sound.file);
        ASSERT_TRUE(entry.mp3.ok) << entry.mp3.error;
        EXPECT_EQ(entry.mp3.mpegVersion, 1);
        EXPECT_EQ(entry.mp3.layer, 3);
        EXPECT_GE(entry.mp3.rate, 32000);
        EXPECT_EQ(entry.mp3.channels, 1);
        EXPECT_GE(entry.mp3.seconds(), sound.minSeconds);
        EXPECT_LE(entry.mp3.seconds(), sound.maxSeconds);
        // Decoded peaks stay 1 dB under full scale, so nothing clips after encoding.
        EXPECT_LT(decibels(entry.levels.peak), -1.0);
        EXPECT_GT(decibels(entry.heard.loudest), -30.0) << "nearly silent";
    }
}

TEST(SoundFiles, EffectsStartAndEndSoftly) {
    for (const Expected& sound : kSounds) {
        if (sound.loops) {
            continue;
        }
        SCOPED_TRACE(sound.file);
        const DecodedMp3& mp3 = loaded().at(sound.file).mp3;
        ASSERT_TRUE(mp3.ok) << mp3.error;
        const std::size_t edge = static_cast<std::size_t>(mp3.rate / 200); // 5 ms
        ASSERT_GT(mp3.samples.size(), 2 * edge);
        EXPECT_LT(std::fabs(mp3.samples.front()), 0.02f);
        EXPECT_LT(decibels(rmsOf(mp3.samples, mp3.samples.size() - edge, edge)), -40.0)
            << "cut off while still sounding";
    }
}

// Judged as the game plays them: a sound started once per stock card is heard as the pile.
TEST(SoundFiles, EffectsMatchInLoudnessAndTheMusicSitsUnderThem) {
    std::vector<double> effects;
    for (const Expected& sound : kSounds) {
        if (!sound.loops) {
            effects.push_back(decibels(loaded().at(sound.file).heard.loudest));
        }
    }
    std::sort(effects.begin(), effects.end());
    const double median = effects[effects.size() / 2];
    for (const Expected& sound : kSounds) {
        SCOPED_TRACE(sound.file);
        const SoundLevels& heard = loaded().at(sound.file).heard;
        EXPECT_LT(decibels(heard.peak), -0.5) << "the mixer would clip";
        if (sound.loops) {
            EXPECT_LT(decibels(heard.loudest), median - 1.5);
            EXPECT_GT(decibels(heard.loudest), median - 12.0);
        } else {
            EXPECT_NEAR(decibels(heard.loudest), median, 3.0);
        }
    }
}

TEST(SoundFiles, NothingIsHarsh) {
    for (const Expected& sound : kSounds) {
        SCOPED_TRACE(sound.file);
        const SoundLevels& levels = loaded().at(sound.file).levels;
        EXPECT_LT(levels.highShare, 0.1) << "too much energy above 7 kHz";
    }
}

TEST(SoundFiles, LoopsJoinTheirEndsWithoutAClick) {
    for (const Expected& sound : kSounds) {
        if (!sound.loops) {
            continue;
        }
        SCOPED_TRACE(sound.file);
        const DecodedMp3& mp3 = loaded().at(sound.file).mp3;
        const std::vector<float>& s = mp3.samples;
        const std::size_t n = s.size();
        const std::size_t near = static_cast<std::size_t>(mp3.rate / 100); // 10 ms
        ASSERT_GT(n, 4 * near);

        // No gap at the join: the encoder's delay and padding are gone and the music
        // sounds right up to its last sample and from its first.
        const std::size_t edge = near / 5;
        EXPECT_GT(decibels(rmsOf(s, 0, edge)), -45.0);
        EXPECT_GT(decibels(rmsOf(s, n - edge, edge)), -45.0);

        // Played round, the wave bends across the join no more sharply than it does just
        // before and after it: a start that did not carry on the end would jump there.
        const auto at = [&](long i) {
            return s[static_cast<std::size_t>((i + static_cast<long>(n)) % static_cast<long>(n))];
        };
        const auto bend = [&](long i) { return std::fabs(at(i - 1) - 2 * at(i) + at(i + 1)); };
        float nearby = 0;
        for (long i = 2; i < static_cast<long>(near); ++i) {
            nearby = std::max({nearby, bend(i), bend(-i)});
        }
        EXPECT_LE(bend(-1), 2 * nearby);
        EXPECT_LE(bend(0), 2 * nearby);
    }
}

} // namespace
