/*
 * Supports fuzz targets that feed bytes to readers which open files by name. The scratch directory
 * is made on first use and kept for the process, so writeFile() and the search path set by
 * searchScratchFirst() meet in the same place. A target writes its input under scratch() and then
 * asks the engine for it by relative name. Failed checks, including a failed write here, go
 * through require(), which ends the process.
 */
#include "FuzzSupport.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fuzz {

void require(bool holds, std::string_view promise) {
    if (!holds) {
        // A string_view need not end in NUL, so the length is passed as the precision.
        std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(promise.size()),
                     promise.data());
        std::abort();
    }
}

std::vector<std::string> fields(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::vector<std::string> out(count);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    // An input ending in NUL leaves start equal to the size, which substr accepts and turns into
    // an empty field.
    for (std::size_t i = 0; i < count && start <= input.size(); ++i) {
        // The last field takes the rest uncut: "a", NUL, "b", NUL, "c" with a count of 2 gives "a"
        // and then "b", NUL, "c".
        const std::size_t end = i + 1 == count ? std::string_view::npos : input.find('\0', start);
        out[i] =
            std::string(input.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return out;
}

namespace {

// In memory where the system offers it: the store's fsyncs on a disk would set the pace.
std::filesystem::path scratchParent() {
    if (std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

std::filesystem::path makeScratch() {
    const std::filesystem::path dir =
        scratchParent() / ("velloran-fuzz-" + std::to_string(::getpid()));
    // Abort skips exit handlers, so an earlier process with the same id may have left its files
    // here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch(), ignored);
    });
    return dir;
}

} // namespace

const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = makeScratch();
    return dir;
}

void searchScratchFirst() {
    // The static's initialiser runs once, so calling this for each input does not set the paths
    // again.
    static const bool done = [] {
        std::vector<std::filesystem::path> paths = engine::Files::defaultSearchPaths();
        paths.insert(paths.begin(), scratch());
        engine::Files::instance().setSearchPaths(paths);
        return true;
    }();
    (void)done;
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    // Truncation keeps the tail of a longer earlier input out of a shorter one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(out.good(), "the scratch directory takes the file");
}

void quietLog() {
    engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
}

bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            point = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            point = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            point = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            point = point << 6 | (next & 0x3F);
        }
        // The smallest value needing this length exposes overlong forms: E0 80 80 decodes to 0,
        // below 0x800.
        const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace fuzz
