#pragma once

#include "Text.h"
#include "Words.h"

#include <filesystem>
#include <string>

namespace art {

// What every group of pictures needs: where to write and the fonts to set text with.
struct Context {
    std::filesystem::path outputDir;     // the build's generated assets
    std::filesystem::path tablesDir;     // the game's CSV tables (for the map pictures)
    std::filesystem::path chapterSizes;  // chapter picture sizes (CSV)
    const Typeface* bold = nullptr;      // titles, labels; Chinese from the CJK font
    const Typeface* condensed = nullptr; // card ranks, digits
    const Words* words = nullptr;        // the language table, for the words in pictures
};

// The language table; stops the program when no --tables folder was given.
[[nodiscard]] const Words& wordsOf(const Context& context);

// Each group writes its atlases or files below the context's output folder.
void drawCards(const Context& context);
void drawInterface(const Context& context);
void drawEffects(const Context& context);
void drawDigits(const Context& context);
void drawTables(const Context& context);
// The map pictures are the largest: odd and even chapters draw as two steps.
void drawOddChapters(const Context& context);
void drawEvenChapters(const Context& context);
void drawWheels(const Context& context);

} // namespace art

namespace art {
// A contact sheet of one atlas (not part of the build; for looking at the art).
void drawSheet(const std::filesystem::path& atlasJson, const std::filesystem::path& searchDir,
               const std::filesystem::path& outFile, float scale);
} // namespace art
