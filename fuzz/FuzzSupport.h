#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the fuzz targets share: a loud stop when a promise breaks, inputs cut into fields, a
// scratch directory per process, and a silenced log.
namespace fuzz {

// Stops the run (abort, so libFuzzer keeps the input) with the promise that did not hold.
void require(bool holds, std::string_view promise);

// The input cut at NUL bytes into exactly `count` fields: missing ones are empty, and the
// last one keeps any further NULs. Seeds are written the same way (fields joined by NUL).
[[nodiscard]] std::vector<std::string> fields(const std::uint8_t* data, std::size_t size,
                                              std::size_t count);

// An empty directory of this process, removed at exit: in /dev/shm when it is writable
// and TMPDIR is not set, else in the temporary directory.
[[nodiscard]] const std::filesystem::path& scratch();

// Makes the engine's file look-ups search scratch() before the game's own paths; the first
// call does it, later calls nothing.
void searchScratchFirst();

// Writes the bytes to the file, making its folders.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

// Drops every log line: most inputs are meant to be refused, each with a line.
void quietLog();

// True when the text is well-formed UTF-8 (no overlong forms, no surrogates, at most
// U+10FFFF).
[[nodiscard]] bool isUtf8(std::string_view text);

} // namespace fuzz
