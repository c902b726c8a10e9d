#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Resource files by relative path ("csv/section.csv", "GameUI/StartDialog.csb"), looked
// up through an ordered list of search paths (the game's assets first, then the build's
// generated assets), and the one writable directory of the app (the settings store, the
// analytics log, pictures the host writes).
//
// Relative paths are resource names, not file-system paths: a name that is absolute or
// climbs out with ".." is refused (logged once per call, treated as missing).
class Files {
public:
    static Files& instance();

    void setSearchPaths(std::vector<std::filesystem::path> paths);
    void addSearchPath(std::filesystem::path path);
    [[nodiscard]] const std::vector<std::filesystem::path>& searchPaths() const;

    // The first existing file for the name, or nothing.
    [[nodiscard]] std::optional<std::filesystem::path> fullPath(std::string_view name) const;
    [[nodiscard]] bool exists(std::string_view name) const;
    // The whole file, or nothing when it is missing or unreadable.
    [[nodiscard]] std::optional<std::string> readBytes(std::string_view name) const;

    void setWritableDirectory(std::filesystem::path directory);
    [[nodiscard]] const std::filesystem::path& writableDirectory() const;
};

} // namespace engine
