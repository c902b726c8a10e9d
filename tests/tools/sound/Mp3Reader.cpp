/*
 * Decodes a whole MP3 into memory as 32-bit float samples through libmpg123. The decoder is
 * configured, opened and asked for its format before the samples are read block by block. A
 * failure on the way returns early with `error` set and `ok` still false, and samples decoded up
 * to then stay in the result.
 */
#include "Mp3Reader.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <mpg123.h>

namespace {

// Closes the stream before freeing the handle, on every return path.
struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

} // namespace

DecodedMp3 decodeMp3(const std::filesystem::path& path) {
    DecodedMp3 decoded;
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        decoded.error = "mpg123_new failed";
        return decoded;
    }
    // Set before opening, so that both flags hold from the first frame on.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_FORCE_FLOAT, 0);
    if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK) {
        decoded.error = std::string("cannot open: ") + mpg123_strerror(handle.get());
        return decoded;
    }
    int encoding = 0;
    if (mpg123_getformat(handle.get(), &decoded.rate, &decoded.channels, &encoding) != MPG123_OK) {
        decoded.error = std::string("no format: ") + mpg123_strerror(handle.get());
        return decoded;
    }
    if (encoding != MPG123_ENC_FLOAT_32) {
        decoded.error = "decoder did not give 32-bit floats";
        return decoded;
    }
    mpg123_frameinfo info{};
    // A failure here is not an error: version and layer just stay 0.
    if (mpg123_info(handle.get(), &info) == MPG123_OK) {
        decoded.mpegVersion = info.version == MPG123_1_0 ? 1 : info.version == MPG123_2_0 ? 2 : 25;
        decoded.layer = info.layer;
    }
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle.get(), buffer.data(), buffer.size(), &done);
        const auto* floats = reinterpret_cast<const float*>(buffer.data());
        // Appended before the result is examined, since a call that ends the stream or fails may
        // still deliver data. `done` counts bytes, so a full buffer of 65536 gives 16384 samples.
        decoded.samples.insert(decoded.samples.end(), floats, floats + done / sizeof(float));
        if (result == MPG123_DONE) {
            break;
        }
        // MPG123_NEW_FORMAT only announces the output format, so reading goes on.
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            decoded.error = std::string("decoding failed: ") + mpg123_strerror(handle.get());
            return decoded;
        }
    }
    decoded.ok = true;
    return decoded;
}

std::vector<unsigned char> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
