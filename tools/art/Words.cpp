/*
 * Loads the language table into memory and draws one picture per language from it. The constructor
 * reads each data row into a map by id, texts() looks a row up, and addInEveryLanguage() passes
 * its three texts to the caller's drawing function and files the results under variant names. Bad
 * input ends the program, so callers get usable texts or do not return.
 */
#include "Words.h"

#include "Context.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace art {

namespace {

// "free.png" with "CH" gives "free@CH.png"; the plain name for no variant.
std::string variantName(const std::string& name, const char* variant) {
    if (*variant == '\0') {
        return name;
    }
    const std::size_t dot = name.rfind('.');
    // Without an extension the variant goes at the end: "free" becomes "free@CH".
    const std::size_t at = dot == std::string::npos ? name.size() : dot;
    return name.substr(0, at) + "@" + variant + name.substr(at);
}

} // namespace

Words::Words(const std::filesystem::path& languageCsv) : m_file(languageCsv) {
    std::ifstream in(languageCsv);
    if (!in) {
        std::fprintf(stderr, "velloran_art: cannot read %s\n", languageCsv.c_str());
        std::exit(1);
    }
    std::string line;
    // Three header rows: names, types, notes. Columns: id, des, CH, EN, TW.
    for (int row = 0; std::getline(in, line); ++row) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (row < 3 || line.empty()) {
            continue;
        }
        // A plain split at commas, with no quoting. A comma inside a text or an empty last column
        // changes the cell count and stops the program.
        std::vector<std::string> cells;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, ',')) {
            cells.push_back(cell);
        }
        if (cells.size() != 5) {
            std::fprintf(stderr, "velloran_art: %s row %d has %zu cells, not 5\n",
                         languageCsv.c_str(), row + 1, cells.size());
            std::exit(1);
        }
        // Reordered from the file's CH, EN, TW to EN, CH, TW, to match kVariants. A repeated id
        // replaces the earlier row.
        m_rows[std::stoi(cells[0])] = {cells[3], cells[2], cells[4]};
    }
}

const std::array<std::string, 3>& Words::texts(int id) const {
    const auto found = m_rows.find(id);
    if (found == m_rows.end()) {
        std::fprintf(stderr, "velloran_art: %s has no row %d for a picture's words\n",
                     m_file.c_str(), id);
        std::exit(1);
    }
    return found->second;
}

const Words& wordsOf(const Context& context) {
    if (context.words == nullptr) {
        std::fprintf(stderr, "velloran_art: pictures with words need --tables (language.csv)\n");
        std::exit(2);
    }
    return *context.words;
}

void addInEveryLanguage(Atlas& atlas, const std::string& name, const Words& words, int id,
                        const std::function<Canvas(std::string_view text)>& draw) {
    const std::array<std::string, 3>& texts = words.texts(id);
    // The index ties each text to its suffix, so both arrays must keep the same order.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        atlas.add(variantName(name, Words::kVariants[i]), draw(texts[i]));
    }
}

} // namespace art
