#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One leaderboard entry as the host writes it: "id,name,avatar,score,rank".
//
// The format has no escaping. An entry's first five fields are taken and any after them
// ignored, so a host that adds fields of its own still shows its board; an entry with fewer
// than five is skipped. Score and rank read their leading decimal digits as C does (leading
// blanks and a sign allowed, anything else gives 0); a value beyond the 32-bit range is
// clamped to it.
struct Rank_info {
    std::string id;     // kept, not displayed
    std::string name;   // display name
    std::string avatar; // path or address; its last part after "/" names the picture
    int score = 0;
    int rank = 0;
};

// The entry, or nothing (with one log line naming the fault) when it has fewer than five
// fields. Host text is logged as data, never as a format.
[[nodiscard]] std::optional<Rank_info> parseRankEntry(std::string_view entry);
// The entries of a "|"-joined list in order, malformed ones skipped; empty for "". Only the
// first `limit` entries are read; the rest of the list is dropped (one log line says so).
[[nodiscard]] std::vector<Rank_info> parseRankEntries(std::string_view entries,
                                                      std::size_t limit = SIZE_MAX);
// The C reading of a number's leading digits, clamped to int.
[[nodiscard]] int leadingInt(std::string_view text);
// The picture file name of an avatar reference: its last part after "/" followed by
// ".png"; empty when that part is empty or not a plain file name.
[[nodiscard]] std::string avatarFileName(std::string_view avatar);
