// velloran_sound: synthesises the game's sound effects and music into MP3 files.
//
//   velloran_sound OUTPUT_DIR [--levels]
//
// Writes OUTPUT_DIR/NAME.mp3 for every sound of the catalogue, rendering them in parallel.
// --levels prints each sound's length, peak and loudness. The same build writes the same
// bytes every time: no clock, fixed seeds, no ID3 tag.

#include "Catalogue.h"
#include "Mp3.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace {

// What one rendering task hands back to main; an empty error means success.
struct Result {
    sound::Level level;
    std::size_t bytes = 0;
    std::string error;
};

// Runs as one task per sound. Levelling comes before finishEffect because the trimming threshold
// is absolute, and the measurement comes last so that the reported figures describe the samples
// being encoded.
Result make(const sound::Sound& entry, const std::filesystem::path& outputDir) {
    Result result;
    sound::Samples samples = entry.render();
    const float loudness = entry.loops ? sound::kLoopLoudness : sound::kEffectLoudness;
    // Dividing both targets by the stack leaves headroom for overlapping copies: at a stack of 2,
    // two copies summed in step still peak within kPeakCeiling.
    sound::normalise(samples, loudness / entry.stack, sound::kPeakCeiling / entry.stack);
    // Loops skip this, since trimming would change their length and the fades would leave a dip at
    // the loop point.
    if (!entry.loops) {
        sound::finishEffect(samples);
    }
    result.level = sound::measure(samples);
    const std::vector<unsigned char> mp3 = sound::encodeMp3(samples, result.error);
    if (mp3.empty()) {
        return result;
    }
    result.bytes = mp3.size();
    const std::filesystem::path path = outputDir / (std::string(entry.name) + ".mp3");
    // A message from writeFile takes precedence; the general one only fills in when there is none.
    if (!sound::writeFile(path, mp3, result.error) && result.error.empty()) {
        result.error = "cannot write " + path.string();
    }
    return result;
}

// The lower bound keeps silence finite: 0 prints as -180 dB rather than minus infinity, and 0.5 as
// about -6.
double decibels(float amplitude) {
    return 20 * std::log10(std::max(amplitude, 1e-9f));
}

} // namespace

int main(int argc, char** argv) {
    const bool levels = argc == 3 && std::strcmp(argv[2], "--levels") == 0;
    if (argc != 2 && !levels) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [--levels]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path outputDir = argv[1];
    std::error_code code;
    std::filesystem::create_directories(outputDir, code);
    // This check decides, not the error code, so a folder that already exists is accepted.
    if (!std::filesystem::is_directory(outputDir)) {
        std::fprintf(stderr, "velloran_sound: cannot make the folder %s\n", argv[1]);
        return 1;
    }
    // The tasks hold references into this vector, so it must not change or go away while they run.
    const std::vector<sound::Sound> sounds = sound::catalogue();

    std::vector<std::future<Result>> pending;
    pending.reserve(sounds.size());
    for (const sound::Sound& entry : sounds) {
        pending.push_back(std::async(std::launch::async, make, std::cref(entry), outputDir));
    }
    int failures = 0;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        // Results are collected in catalogue order, whichever task finishes first, so the printed
        // order is stable. A failed sound is counted and the rest still get reported.
        const Result result = pending[i].get();
        const std::string name(sounds[i].name);
        if (!result.error.empty()) {
            std::fprintf(stderr, "velloran_sound: %s: %s\n", name.c_str(), result.error.c_str());
            ++failures;
        } else if (levels) {
            std::printf("%-18s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS  loudest %6.1f dBFS  %7zu "
                        "bytes\n",
                        name.c_str(), result.level.seconds, decibels(result.level.peak),
                        decibels(result.level.rms), decibels(result.level.loudest), result.bytes);
        }
    }
    return failures == 0 ? 0 : 1;
}
