/*
 * Turns the host's leaderboard text into Rank_info values, and avatar references into picture file
 * names. A list is cut at "|", each piece goes through parseRankEntry, and leadingInt reads its
 * two numbers. A malformed entry costs only itself, and the results own copies of their text.
 */
#include "platform/RankEntry.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <climits>

namespace {

// Empty parts are kept, so "a,,b" gives three parts and "" gives one empty part. The parts are
// views into text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

int leadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so the multiplication cannot overflow long long. The cap is
        // one above INT_MAX so that "-2147483648" still comes out exact.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1; // further digits cannot bring it back
        }
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

std::optional<Rank_info> parseRankEntry(std::string_view entry) {
    const std::vector<std::string_view> fields = split(entry, ',');
    if (fields.size() < 5) {
        engine::logError("RankEntry", "leaderboard entry with " + std::to_string(fields.size()) +
                                          " field(s) instead of 5 skipped: \"" +
                                          std::string(entry) + "\"");
        return std::nullopt;
    }
    return Rank_info{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                     leadingInt(fields[3]), leadingInt(fields[4])};
}

std::vector<Rank_info> parseRankEntries(std::string_view entries, std::size_t limit) {
    std::vector<Rank_info> parsed;
    std::size_t start = 0;
    // start may equal the size: after a trailing "|" one empty entry is still read, then logged
    // and skipped. read counts skipped entries as well, so limit also bounds their log lines.
    for (std::size_t read = 0; !entries.empty() && start <= entries.size(); ++read) {
        if (read == limit) {
            engine::logError("RankEntry", "leaderboard list longer than " + std::to_string(limit) +
                                              " entries; the rest is not shown");
            break;
        }
        // The last entry has no "|" after it; without min, end + 1 would wrap npos to 0 and the
        // list would be read over again.
        const std::size_t end = std::min(entries.find('|', start), entries.size());
        if (std::optional<Rank_info> info = parseRankEntry(entries.substr(start, end - start))) {
            parsed.push_back(std::move(*info));
        }
        start = end + 1;
    }
    return parsed;
}

std::string avatarFileName(std::string_view avatar) {
    const std::size_t slash = avatar.rfind('/');
    const std::string_view last =
        slash == std::string_view::npos ? avatar : avatar.substr(slash + 1);
    // "photos/abc" gives "abc.png", while "photos/" leaves an empty last part and gives "".
    if (last.empty() || last == "." || last == ".." || last.find('\\') != std::string_view::npos ||
        last.find('\0') != std::string_view::npos) {
        return {};
    }
    return std::string(last) + ".png";
}
