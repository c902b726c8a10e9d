// velloran_content_check: loads the nine tables through the real loader and checks them
// against the rules the game applies, then walks the manifest of everything the game looks
// up by name (assets/manifest.json) and fails on anything missing, and measures every text
// the game shows against its box in each language (TextFitCheck). Exit status 0 when the
// content is sound, 1 when a check failed, 2 for a bad command line.
//
//   --warn-missing-layouts    a level layout file that is not there is a warning, not an error
//   --warn-missing-pictures   the same for chapter pictures
//   --skip-media              check layouts and levels of the manifest, but not its frames,
//                             pictures, animations and sounds (before they are generated);
//                             implies --warn-missing-pictures
//   --manifest NAME           the manifest's resource name (default "manifest.json")
//   --search-path DIR         look files up in DIR (repeatable; replaces the default paths,
//                             the source assets/ then the build's generated assets)

#include "engine/platform/Files.h"
#include "tools/content-check/ManifestCheck.h"
#include "tools/content-check/TableCheck.h"
#include "tools/content-check/TextFitCheck.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    TableCheck::Options options;
    ManifestCheck::Options manifest;
    std::vector<std::filesystem::path> searchPaths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--warn-missing-layouts") {
            options.layouts = TableCheck::Missing::Warning;
        } else if (argument == "--warn-missing-pictures") {
            options.pictures = TableCheck::Missing::Warning;
        } else if (argument == "--skip-media") {
            manifest.media = false;
            options.pictures = TableCheck::Missing::Warning;
        } else if (argument == "--manifest" && i + 1 < argc) {
            manifest.manifest = argv[++i];
        } else if (argument == "--search-path" && i + 1 < argc) {
            searchPaths.emplace_back(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--warn-missing-layouts] [--warn-missing-pictures] "
                         "[--skip-media] [--manifest NAME] [--search-path DIR ...]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!searchPaths.empty()) {
        engine::Files::instance().setSearchPaths(searchPaths);
    }

    TableCheck check(options);
    const bool tablesOk = check.run();
    for (const std::string& warning : check.warnings()) {
        std::printf("warning: %s\n", warning.c_str());
    }
    for (const std::string& error : check.errors()) {
        std::printf("error: %s\n", error.c_str());
    }
    std::printf("table check: %zu errors, %zu warnings: %s\n", check.errors().size(),
                check.warnings().size(), tablesOk ? "passed" : "FAILED");

    ManifestCheck content(manifest);
    const bool contentOk = content.run();
    for (const std::string& error : content.errors()) {
        std::printf("error: %s\n", error.c_str());
    }
    std::printf("manifest check%s: %zu errors: %s\n", manifest.media ? "" : " (no media)",
                content.errors().size(), contentOk ? "passed" : "FAILED");

    TextFitCheck fit({manifest.manifest});
    const bool fitOk = fit.run();
    for (const std::string& error : fit.errors()) {
        std::printf("error: %s\n", error.c_str());
    }
    std::printf("text fit check: %d texts measured, %zu errors: %s\n", fit.measured(),
                fit.errors().size(), fitOk ? "passed" : "FAILED");
    return tablesOk && contentOk && fitOk ? 0 : 1;
}
