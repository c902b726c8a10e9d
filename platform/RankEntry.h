#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One leaderboard entry as the host writes it: "id,name,avatar,score,rank".
//
// The format has no escaping, so an entry is taken only when it has exactly five fields: a
// "," inside a name would otherwise shift the avatar, score and rank into the wrong fields.
// Score and rank read their leading decimal digits as C does (leading blanks and a sign
// allowed, anything else gives 0); a value beyond the 32-bit range is clamped to it.
struct Rank_info {
    std::string id;     // kept, not displayed
    std::string name;   // display name
    std::string avatar; // path or address; its last part after "/" names the picture
    int score = 0;
    int rank = 0;
};

// The entry, or nothing (with one log line naming the fault) when it does not have five
// fields. Host text is logged as data, never as a format.
[[nodiscard]] std::optional<Rank_info> parseRankEntry(std::string_view entry);
// The entries of a "|"-joined list in order, malformed ones skipped; empty for "".
[[nodiscard]] std::vector<Rank_info> parseRankEntries(std::string_view entries);
// The C reading of a number's leading digits, clamped to int.
[[nodiscard]] int leadingInt(std::string_view text);
// The picture file name of an avatar reference: its last part after "/" followed by
// ".png"; empty when that part is empty or not a plain file name.
[[nodiscard]] std::string avatarFileName(std::string_view avatar);
