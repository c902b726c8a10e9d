// velloran_content_check: loads the nine tables through the real loader and checks them
// against the rules the game applies. Exit status 0 when the content is sound, 1 when a
// check failed, 2 for a bad command line.
//
//   --warn-missing-layouts    a level layout file that is not there is a warning, not an error
//   --warn-missing-pictures   the same for chapter pictures
//   --search-path DIR         look files up in DIR (repeatable; replaces the default paths,
//                             the source assets/ then the build's generated assets)

#include "data/TableCheck.h"
#include "engine/platform/Files.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    TableCheck::Options options;
    std::vector<std::filesystem::path> searchPaths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--warn-missing-layouts") {
            options.layouts = TableCheck::Missing::Warning;
        } else if (argument == "--warn-missing-pictures") {
            options.pictures = TableCheck::Missing::Warning;
        } else if (argument == "--search-path" && i + 1 < argc) {
            searchPaths.emplace_back(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--warn-missing-layouts] [--warn-missing-pictures] "
                         "[--search-path DIR ...]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!searchPaths.empty()) {
        engine::Files::instance().setSearchPaths(searchPaths);
    }

    TableCheck check(options);
    const bool ok = check.run();
    for (const std::string& warning : check.warnings()) {
        std::printf("warning: %s\n", warning.c_str());
    }
    for (const std::string& error : check.errors()) {
        std::printf("error: %s\n", error.c_str());
    }
    std::printf("content check: %zu errors, %zu warnings: %s\n", check.errors().size(),
                check.warnings().size(), ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}
