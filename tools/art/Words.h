#pragma once

#include "Atlas.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace art {

// The words drawn into pictures, read from the game's language table ("language.csv"): a
// picture with words is drawn once per language, the English one under its plain name and
// the Chinese ones as the variants "<stem>@CH.png" and "<stem>@TW.png", which the game shows
// as the player's language asks.
class Words {
public:
    // Reads the table; a missing or malformed file stops the program.
    explicit Words(const std::filesystem::path& languageCsv);

    // The three texts of a row, in the order of kVariants; a missing row stops the program.
    [[nodiscard]] const std::array<std::string, 3>& texts(int id) const;

    // The name suffix of each column: English is the plain picture.
    static constexpr std::array<const char*, 3> kVariants = {"", "CH", "TW"};

private:
    std::filesystem::path m_file;
    std::map<int, std::array<std::string, 3>> m_rows;
};

// The language-table rows of the words the pictures show.
namespace word {
inline constexpr int kChallenge = 218;
inline constexpr int kFree = 401;
inline constexpr int kWild = 402;
inline constexpr int kGoal = 403;
inline constexpr int kCompleted = 404;
inline constexpr int kEndGame = 405;
inline constexpr int kReady = 406;
inline constexpr int kSpin = 407;
inline constexpr int kClaim = 408;
inline constexpr int kDone = 409;
inline constexpr int kFantastic = 410;
inline constexpr int kTryAgain = 411;
} // namespace word

// Adds `name` drawn with each language's text of row `id`, as the plain frame and its
// variants.
void addInEveryLanguage(Atlas& atlas, const std::string& name, const Words& words, int id,
                        const std::function<Canvas(std::string_view text)>& draw);

} // namespace art
