// velloran_art: draws the game's pictures into the build's generated assets.
//
//   velloran_art GROUP OUTPUT_DIR --font FILE --condensed-font FILE --cjk-font FILE
//                [--tables DIR --chapter-sizes FILE]
//
// The words in pictures come from DIR/language.csv, in each of its languages.
//
// GROUP is one of cards, interface, effects, digits, tables, chapters-odd, chapters-even,
// wheels; each is a separate build step so that two cores draw in parallel. Output is the same on
// every run: no clock, no unseeded randomness.

#include "Context.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s GROUP OUTPUT_DIR --font FILE --condensed-font FILE "
                     "--cjk-font FILE [--tables DIR --chapter-sizes FILE]\n",
                     argv[0]);
        return 2;
    }
    const std::string group = argv[1];
    if (group == "sheet" && argc >= 5) {
        // velloran_art sheet ATLAS_JSON SEARCH_DIR OUT_PNG [SCALE]: a contact sheet to look at.
        art::drawSheet(argv[2], argv[3], argv[4], argc > 5 ? std::stof(argv[5]) : 2.0f);
        return 0;
    }
    art::Context context;
    context.outputDir = argv[2];
    std::string font, condensedFont, cjkFont;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--font") {
            font = argv[i + 1];
        } else if (key == "--condensed-font") {
            condensedFont = argv[i + 1];
        } else if (key == "--cjk-font") {
            cjkFont = argv[i + 1];
        } else if (key == "--tables") {
            context.tablesDir = argv[i + 1];
        } else if (key == "--chapter-sizes") {
            context.chapterSizes = argv[i + 1];
        } else {
            std::fprintf(stderr, "velloran_art: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (font.empty() || condensedFont.empty() || cjkFont.empty()) {
        std::fprintf(stderr,
                     "velloran_art: --font, --condensed-font and --cjk-font are required\n");
        return 2;
    }
    // The CJK font has no bold face: its strokes are thickened to stand beside the bold one.
    constexpr float kCjkEmbolden = 0.035f;
    const art::Typeface bold(font, cjkFont, kCjkEmbolden);
    const art::Typeface condensed(condensedFont, cjkFont);
    context.bold = &bold;
    context.condensed = &condensed;
    std::optional<art::Words> words;
    if (!context.tablesDir.empty()) {
        words.emplace(context.tablesDir / "language.csv");
        context.words = &*words;
    }

    const std::map<std::string, void (*)(const art::Context&)> groups = {
        {"cards", art::drawCards},
        {"interface", art::drawInterface},
        {"effects", art::drawEffects},
        {"digits", art::drawDigits},
        {"tables", art::drawTables},
        {"chapters-odd", art::drawOddChapters},
        {"chapters-even", art::drawEvenChapters},
        {"wheels", art::drawWheels},
    };
    const auto found = groups.find(group);
    if (found == groups.end()) {
        std::fprintf(stderr, "velloran_art: unknown group %s\n", group.c_str());
        return 2;
    }
    found->second(context);
    return 0;
}
