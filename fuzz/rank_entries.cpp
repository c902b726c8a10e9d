// The leaderboard entries the host sends ("id,name,avatar,score,rank", joined by "|"), as
// the rank dialog reads them from the cache.
//
// Input: the text of the top entries.
//
// Promises checked: an entry is taken exactly when it has at least five fields, with its
// first three fields as they stand and any after the fifth ignored; score and rank are the
// C reading of their leading digits clamped to int; a limit keeps the first entries only;
// an avatar's picture name is a plain file name ending in ".png", or nothing.

#include "FuzzSupport.h"
#include "platform/RankEntry.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// strtoll on the text up to its first NUL, clamped to int.
int cReading(const std::string& field) {
    const std::string terminated(field.c_str());
    const long long value = std::strtoll(terminated.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<Rank_info> entries = parseRankEntries(text);

    std::size_t next = 0;
    for (const std::string& piece : text.empty() ? std::vector<std::string>{} : split(text, '|')) {
        const std::vector<std::string> fields = split(piece, ',');
        if (fields.size() < 5) {
            continue;
        }
        fuzz::require(next < entries.size(), "every entry of five fields or more is taken");
        const Rank_info& entry = entries[next++];
        fuzz::require(entry.id == fields[0] && entry.name == fields[1] && entry.avatar == fields[2],
                      "id, name and avatar are the fields as they stand");
        fuzz::require(entry.score == cReading(fields[3]) && entry.score == leadingInt(fields[3]),
                      "the score is the C reading of its leading digits, clamped");
        fuzz::require(entry.rank == cReading(fields[4]), "the rank reads as the score does");

        const std::string picture = avatarFileName(entry.avatar);
        if (!picture.empty()) {
            const std::string stem = picture.substr(0, picture.size() - 4);
            fuzz::require(picture.size() > 4 && picture.ends_with(".png"),
                          "a picture name ends in .png");
            fuzz::require(stem != "." && stem != ".." &&
                              stem.find_first_of(std::string("/\\\0", 3)) == std::string::npos,
                          "a picture name is a plain file name");
        }
    }
    fuzz::require(next == entries.size(), "only entries of five fields or more are taken");

    const std::size_t limit = size % 7;
    const std::vector<Rank_info> first = parseRankEntries(text, limit);
    fuzz::require(first.size() <= limit && first.size() <= entries.size(),
                  "a limit keeps at most that many entries");
    for (std::size_t i = 0; i < first.size(); ++i) {
        fuzz::require(first[i].id == entries[i].id && first[i].name == entries[i].name,
                      "a limit keeps the first entries");
    }
    return 0;
}
