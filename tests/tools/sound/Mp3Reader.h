#pragma once

// Decodes an MP3 file completely with libmpg123 (gapless, so the encoder's delay and
// padding are dropped), for checking what the generator wrote.

#include <filesystem>
#include <string>
#include <vector>

struct DecodedMp3 {
    bool ok = false;
    std::string error;
    long rate = 0;
    int channels = 0;
    int mpegVersion = 0; // 1 for MPEG-1, 2 for MPEG-2, 25 for MPEG-2.5
    int layer = 0;
    std::vector<float> samples; // interleaved when channels > 1

    [[nodiscard]] double seconds() const {
        return rate > 0 && channels > 0
                   ? static_cast<double>(samples.size()) / channels / static_cast<double>(rate)
                   : 0;
    }
};

[[nodiscard]] DecodedMp3 decodeMp3(const std::filesystem::path& path);

// The whole file, for looking at its frame headers and comparing bytes.
[[nodiscard]] std::vector<unsigned char> readBytes(const std::filesystem::path& path);
