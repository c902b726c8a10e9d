// The task descriptions: a language-table text filled with the task's numbers.
//
// Input: three 32-bit numbers (little-endian), then the text.
//
// Promises checked: "%d" takes the next number, "%N$d" the N-th (1 to 3) and "%%" is a
// percent sign, anything else stays as written; the result is the filled text cut to at most 99
// bytes, and a cut never splits a character: a text that is UTF-8 stays UTF-8, losing less than one
// character beyond the limit.

#include "FuzzSupport.h"
#include "dialogs/TaskText.h"

#include <cstdlib>
#include <cstring>

namespace {

// The length of a by-place "%N$d" at `at` (N from 1, its digits read while N stays below
// 100), or 0.
std::size_t placeLength(std::string_view pattern, std::size_t at) {
    if (pattern[at] != '%') {
        return 0;
    }
    std::size_t i = at + 1;
    int place = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' && place < 100) {
        place = place * 10 + (pattern[i] - '0');
        ++i;
    }
    if (i == at + 1 || place < 1 || pattern.substr(i, 2) != "$d") {
        return 0;
    }
    return i + 2 - at;
}

std::string filled(std::string_view pattern, const int (&values)[3]) {
    std::string out;
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern.substr(i, 2) == "%%") {
            out += '%';
            i += 2;
        } else if (pattern.substr(i, 2) == "%d" && next < 3) {
            out += std::to_string(values[next++]);
            i += 2;
        } else if (const std::size_t length = placeLength(pattern, i); length > 0) {
            const int place = std::atoi(std::string(pattern.substr(i + 1, length - 3)).c_str());
            if (place <= 3) {
                out += std::to_string(values[place - 1]);
            } else {
                out += pattern.substr(i, length);
            }
            i += length;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int values[3] = {0, 0, 0};
    const std::size_t head = std::min(size, sizeof values);
    std::memcpy(values, data, head);
    const std::string_view pattern(reinterpret_cast<const char*>(data) + head, size - head);

    const std::string shown = tasktext::fill(pattern, {values[0], values[1], values[2]});
    const std::string whole = filled(pattern, values);
    fuzz::require(shown.size() <= tasktext::kMaxBytes, "at most 99 bytes are shown");
    fuzz::require(whole.compare(0, shown.size(), shown) == 0, "what is shown is the filled text");
    if (whole.size() <= tasktext::kMaxBytes) {
        fuzz::require(shown == whole, "a text that fits is shown whole");
    } else if (fuzz::isUtf8(whole)) {
        fuzz::require(fuzz::isUtf8(shown), "a cut never splits a character");
        fuzz::require(shown.size() + 4 > tasktext::kMaxBytes,
                      "the cut drops at most the character on the limit");
    }
    return 0;
}
