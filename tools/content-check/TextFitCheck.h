#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

// Checks that every text the game shows fits its box in each language of the language table,
// measured with the engine's own fonts, as the labels lay them out on screen.
//
// For each layout of the manifest ("GameUI/..."): every text label that shows words must name
// a language-table id ("textId"), so that it speaks the player's language, and must have a box
// (a fixed text area). The layout is then built once per language column (EN, CH, TW) with
// the label showing that column's text, numbers filled in for its placeholders (the widest
// the game shows, "888"); the text fits when its wrapped lines are no taller than the box,
// none is wider than it, and no word had to be broken to get there. Labels that the code
// fills with other rows (the task items' descriptions) and the labels the code makes itself
// (the tutorial texts, the toast) are measured with those rows and boxes.
//
// Reads through the engine's resource search paths, like ManifestCheck. Used by
// velloran_content_check and the content tests.
class TextFitCheck {
public:
    struct Options {
        std::string manifest = "manifest.json";
    };

    explicit TextFitCheck(Options options);

    // Runs every check; true when no error was found.
    bool run();

    [[nodiscard]] const std::vector<std::string>& errors() const { return m_errors; }
    // How many texts were measured (labels times languages), for the report.
    [[nodiscard]] int measured() const { return m_measured; }

    // Why `text` does not fit a box at the font size, or "" when it does. A box height of 0
    // takes one line.
    [[nodiscard]] static std::string overflow(const std::string& text, float fontSize,
                                              engine::Size box);

private:
    void checkLayout(const std::string& path);
    void checkLabel(const std::string& where, const std::string& text, float fontSize,
                    engine::Size box);

    Options m_options;
    std::vector<std::string> m_errors;
    int m_measured = 0;
};
