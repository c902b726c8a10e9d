#pragma once

// MP3 encoding through LAME: mono, at the generator's sample rate, variable bit rate, with
// the LAME tag that lets decoders drop the encoder's delay and padding (so loops stay
// gapless), and no ID3 tag, so that equal samples give equal bytes.

#include "Signal.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sound {

// Empty when LAME refuses; `error` then says why.
[[nodiscard]] std::vector<unsigned char> encodeMp3(const Samples& samples, std::string& error);

// Writes through a temporary file and a rename, so that a reader never sees half a file.
[[nodiscard]] bool writeFile(const std::filesystem::path& path,
                             const std::vector<unsigned char>& bytes, std::string& error);

} // namespace sound
