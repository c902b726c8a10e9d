/*
 * Fills integers into a text and, apart from that, works out what such a text asks for. Both fill
 * and scan walk the bytes once and hand each '%' to tokenAt, so they agree on what a placeholder
 * is. In-order placeholders run on a counter of their own, which by-place ones neither read nor
 * advance.
 */
#include "data/TextFill.h"

#include <algorithm>
#include <optional>

namespace textfill {

namespace {

// One placeholder at pattern[at] ('%'): how many bytes it spans, and which number it reads
// (0-based), or nothing for "%%" (a literal '%').
struct Token {
    std::size_t length = 0;
    std::optional<int> place; // by place ("%2$d"); nothing for an in-order "%d"
    bool literal = false;     // "%%"
};

// The placeholder at `at`, or nothing when the '%' starts none.
std::optional<Token> tokenAt(std::string_view pattern, std::size_t at) {
    if (at + 1 >= pattern.size()) {
        return std::nullopt;
    }
    if (pattern[at + 1] == '%') {
        return Token{2, std::nullopt, true};
    }
    if (pattern[at + 1] == 'd') {
        return Token{2, std::nullopt, false};
    }
    std::size_t i = at + 1;
    int place = 0;
    // The bound on place ends the loop long before an int could overflow; 999 is the highest place
    // it can reach.
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' && place < 100) {
        place = place * 10 + (pattern[i] - '0');
        ++i;
    }
    // Place 0 is refused because place - 1 would become -1, a huge index once converted to size_t.
    if (i == at + 1 || place < 1 || i + 1 >= pattern.size() || pattern[i] != '$' ||
        pattern[i + 1] != 'd') {
        return std::nullopt;
    }
    // For "%2$d" i rests on the '$', 2 bytes after at, so the length is 4 and the place 1.
    return Token{i + 2 - at, place - 1, false};
}

} // namespace

std::string fill(std::string_view pattern, std::initializer_list<int> values) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::optional<Token> token = pattern[i] == '%' ? tokenAt(pattern, i) : std::nullopt;
        if (!token) {
            out += pattern[i];
            continue;
        }
        if (token->literal) {
            out += '%';
        } else {
            const std::size_t index =
                token->place ? static_cast<std::size_t>(*token->place) : next++;
            if (index >= values.size()) {
                out.append(pattern.substr(i, token->length)); // nothing to fill in: as written
            } else {
                out += std::to_string(values.begin()[index]);
            }
        }
        // One less than the length, as the loop's ++i adds the last byte.
        i += token->length - 1;
    }
    return out;
}

Placeholders scan(std::string_view pattern) {
    Placeholders found;
    int inOrder = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            continue;
        }
        const std::optional<Token> token = tokenAt(pattern, i);
        if (!token) {
            // Only the '%' is passed over, so in "%5%d" the "%d" still counts.
            found.malformed = true;
            continue;
        }
        if (!token->literal) {
            ++found.count;
            // "%d %3$d" needs 3 numbers although it has only two placeholders.
            found.numbersNeeded =
                std::max(found.numbersNeeded, token->place ? *token->place + 1 : ++inOrder);
        }
        i += token->length - 1;
    }
    return found;
}

} // namespace textfill
