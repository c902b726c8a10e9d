/*
 * Turns resource names into files on disk and keeps the app's writable directory. Each lookup
 * first checks the name, then tries the search paths in order; exists and readBytes both go
 * through fullPath, so they refuse the same names and find the same file. The writable directory
 * is separate from the search paths and is settled on the first request unless it was set before.
 */
#include "engine/platform/Files.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kTag = "Files";

// Refuses with one line that says why; the name is quoted so that odd characters show.
bool checkName(std::string_view name) {
    if (Files::isValidName(name)) {
        return true;
    }
    // The logged name ends at its first NUL; without one, find gives npos and the whole name is
    // shown.
    log(LogLevel::Error, kTag,
        "refused resource name \"" + std::string(name.substr(0, name.find('\0'))) +
            "\": names are relative paths inside the search paths, without \"..\"");
    return false;
}

bool makeDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error || !std::filesystem::is_directory(directory, error)) {
        log(LogLevel::Error, kTag,
            "cannot create writable directory " + directory.string() + ": " + error.message());
        return false;
    }
    return true;
}

std::filesystem::path defaultWritableDirectory() {
    // An unset, empty or relative value falls through to the next choice, because the first
    // character must be '/'.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::filesystem::path(data) / "velloran";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::filesystem::path(home) / ".local/share/velloran";
    }
    std::error_code error;
    return std::filesystem::temp_directory_path(error) / "velloran";
}

} // namespace

Files& Files::instance() {
    static Files files;
    return files;
}

Files::Files() : m_searchPaths(defaultSearchPaths()) {}

std::vector<std::filesystem::path> Files::defaultSearchPaths() {
    return {VELLORAN_ASSET_DIR, VELLORAN_GENERATED_DIR};
}

void Files::setSearchPaths(std::vector<std::filesystem::path> paths) {
    m_searchPaths = std::move(paths);
}

// The new path is searched last, so a file of the same name in an earlier path still wins.
void Files::addSearchPath(std::filesystem::path path) {
    m_searchPaths.push_back(std::move(path));
}

const std::vector<std::filesystem::path>& Files::searchPaths() const {
    return m_searchPaths;
}

bool Files::isValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // Compares whole parts between slashes: "a/../b" is refused at its second part, while "a..b"
    // is a single part and passes. After the last part start is size + 1, which ends the loop.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Files::fullPath(std::string_view name) const {
    if (!checkName(name)) {
        return std::nullopt;
    }
    for (const auto& directory : m_searchPaths) {
        // The name must have passed checkName: joining an absolute path with operator/ would
        // discard the directory.
        std::filesystem::path candidate = directory / name;
        std::error_code error;
        // With an error code this does not throw; a path that cannot be examined counts as no
        // match and the search goes on. A directory of that name is passed over too.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool Files::exists(std::string_view name) const {
    return fullPath(name).has_value();
}

std::optional<std::string> Files::readBytes(std::string_view name) const {
    std::optional<std::filesystem::path> path = fullPath(name);
    if (!path) {
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit and is logged here. An empty file is a success and
    // gives an empty string, not nullopt.
    if (!in && !in.eof()) {
        log(LogLevel::Error, kTag, "cannot read " + path->string());
        return std::nullopt;
    }
    return bytes;
}

void Files::setWritableDirectory(std::filesystem::path directory) {
    m_writableDirectory = std::move(directory);
    makeDirectory(m_writableDirectory);
}

const std::filesystem::path& Files::writableDirectory() const {
    // An empty path means not set yet. The default is stored even if creating it fails, so later
    // calls return it without trying again.
    if (m_writableDirectory.empty()) {
        m_writableDirectory = defaultWritableDirectory();
        makeDirectory(m_writableDirectory);
    }
    return m_writableDirectory;
}

} // namespace engine
