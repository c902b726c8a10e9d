/*
 * Encodes samples to an MP3 held in memory and puts finished bytes on disk. The encoder runs in a
 * fixed order: settings, lame_init_params, encode, flush, then the tag frame, which is copied over
 * the start of the stream. Failures are reported through the error string, with an empty vector or
 * false as the result.
 */
#include "Mp3.h"

#include <algorithm>
#include <cstdio>
#include <lame/lame.h>
#include <memory>
#include <string>
#include <system_error>

namespace sound {

namespace {

// Closes the encoder on every way out of encodeMp3, early error returns included.
struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameDeleter>;

} // namespace

std::vector<unsigned char> encodeMp3(const Samples& samples, std::string& error) {
    Lame lame(lame_init());
    if (!lame) {
        error = "lame_init failed";
        return {};
    }
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_VBR(lame.get(), vbr_default);
    lame_set_VBR_quality(lame.get(), 2.0f);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) {
        error = "lame_init_params rejected the settings";
        return {};
    }

    // The worst case LAME documents: 1.25 × samples + 7200 bytes.
    std::vector<unsigned char> bytes(samples.size() * 5 / 4 + 7200);
    // The mono signal is passed as both left and right channel. A negative result is an error
    // code, otherwise it is the number of bytes written.
    const int written = lame_encode_buffer_ieee_float(lame.get(), samples.data(), samples.data(),
                                                      static_cast<int>(samples.size()),
                                                      bytes.data(), static_cast<int>(bytes.size()));
    if (written < 0) {
        error = "lame_encode_buffer_ieee_float failed (" + std::to_string(written) + ")";
        return {};
    }
    // Flushing drains the samples LAME still buffers, so its output goes straight after the bytes
    // already written, into the room that is left.
    const int flushed = lame_encode_flush(lame.get(), bytes.data() + written,
                                          static_cast<int>(bytes.size()) - written);
    if (flushed < 0) {
        error = "lame_encode_flush failed (" + std::to_string(flushed) + ")";
        return {};
    }
    bytes.resize(static_cast<std::size_t>(written + flushed));

    // The stream begins with an empty frame kept for the tag, which only now is known.
    unsigned char tag[2880];
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    // LAME returns the size it needs when the buffer is too small, so a result above sizeof tag
    // means nothing was copied.
    if (tagSize == 0 || tagSize > sizeof tag || tagSize > bytes.size()) {
        error = "no LAME tag frame";
        return {};
    }
    // Overwrites the placeholder in place, so the stream keeps its length.
    std::copy(tag, tag + tagSize, bytes.begin());
    return bytes;
}

bool writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes,
               std::string& error) {
    std::error_code code;
    // The temporary file sits beside the target, which keeps the rename within one directory.
    const std::filesystem::path temporary = path.string() + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot write " + temporary.string();
        return false;
    }
    const bool complete = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered data may only fail to reach the disk on closing, so fclose is checked too; it comes
    // first in the condition so that the file is closed even after a short write.
    if (std::fclose(file) != 0 || !complete) {
        error = "cannot write " + temporary.string();
        std::filesystem::remove(temporary, code);
        return false;
    }
    std::filesystem::rename(temporary, path, code);
    if (code) {
        error = "cannot rename " + temporary.string() + ": " + code.message();
        return false;
    }
    return true;
}

} // namespace sound
