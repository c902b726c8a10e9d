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
//
// A missing file is not logged here: callers probe for alternatives ("x.csv", then
// "x.dat") and report what they could not find in their own words. Main thread only.
class Files {
public:
    static Files& instance();

    // The search paths in effect until setSearchPaths(): VELLORAN_ASSET_DIR, then
    // VELLORAN_GENERATED_DIR.
    [[nodiscard]] static std::vector<std::filesystem::path> defaultSearchPaths();

    void setSearchPaths(std::vector<std::filesystem::path> paths);
    void addSearchPath(std::filesystem::path path);
    [[nodiscard]] const std::vector<std::filesystem::path>& searchPaths() const;

    // The first existing file for the name, or nothing.
    [[nodiscard]] std::optional<std::filesystem::path> fullPath(std::string_view name) const;
    [[nodiscard]] bool exists(std::string_view name) const;
    // The whole file, or nothing when it is missing or unreadable.
    [[nodiscard]] std::optional<std::string> readBytes(std::string_view name) const;

    // Creates the directory (and its parents) if missing; a directory that cannot be
    // created is logged and still kept, so that the writes into it fail visibly.
    void setWritableDirectory(std::filesystem::path directory);
    // Until set: $XDG_DATA_HOME/velloran, else $HOME/.local/share/velloran, else a
    // "velloran" folder in the temporary directory; created on first use.
    [[nodiscard]] const std::filesystem::path& writableDirectory() const;

    // True for names this class accepts: not empty, relative, no ".." part, no NUL.
    [[nodiscard]] static bool isValidName(std::string_view name);

private:
    Files();

    std::vector<std::filesystem::path> m_searchPaths;
    mutable std::filesystem::path m_writableDirectory;
};

} // namespace engine
